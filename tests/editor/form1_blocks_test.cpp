// Block mode and attribute mode in the main window, driven through the frames and the canvas.

#include "canvas/attribute_strip_view.h"
#include "form1_fixture.h"
#include "import_export/bmp_export.h"
#include "support/cell_points.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

using kp::SelectionTool;
using kptest::Form1Test;

using kptest::centre;

// Drives block and attribute editing in the main window through real button clicks and mouse
// events on the canvas, then reads back the session state, the prompts and the files written. The
// usual path is to start the form, enter a mode, select cells by dragging, and click a command
// that works on the current terrain. Cells are 32 pixels wide and high and are numbered row by
// row, so in the 4 x 3 terrain column 2 of row 1 is cell 1 * 4 + 2 = 6. Selections are compared as
// text with one character per cell, "#" for selected, and a slash between rows.
class Form1BlocksTest : public Form1Test {
protected:
    // The first argument stands for the program name and the second is the file to open at start.
    // The mode is given as the name of its button, so the same helper serves block and attribute
    // mode.
    void openInMode(const char* mode) {
        start({QStringLiteral("kpstudio"), QString::fromStdString(fixtureFile())});
        kptest::control<QPushButton>(*m_form, mode)->click();
    }

    // Press at one place, move to the other, release there.
    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
        // Follows Qt's convention: a press names the button and reports it as held, a move names
        // no button but still reports it held, and a release names it with nothing held any more.
        mouse(QEvent::MouseButtonPress, from, button, button);
        mouse(QEvent::MouseMove, to, Qt::NoButton, button);
        mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }

    // Takes a pointer to a member of the frame, so a misspelt tool fails to compile instead of
    // failing at run time.
    void chooseTool(QPushButton* kp::BlockEditFrame::*tool) { (kptest::frmBlockEdit(*m_form)->*tool)->click(); }

    // Gives a reference into the live document, so it shows later edits. A test that compares
    // before and after must copy the result into a value first.
    kp::Terrain& terrain(int k) { return m_form->session().work().doc.terrains[std::size_t(k)]; }
};

TEST_F(Form1BlocksTest, TheFramesHoldTheirControlsInPlace) {
    start();
    // The frames' places are checked at this fixed window size.
    m_form->resize(864, 498);
    kp::BlockEditFrame& f = *kptest::frmBlockEdit(*m_form);
    EXPECT_EQ(f.title(), "Edit Blocks");
    EXPECT_EQ(f.lblType->geometry(), QRect(8, 18, 100, 16));
    EXPECT_EQ(f.CbTerranType->geometry(), QRect(8, 36, 100, 24));
    struct Control {
        const char* name;
        const char* tip;
        QRect place;
    };
    // The rows are looked up by object name below, so this table also pins the names, which other
    // tests and helpers may search for.
    const Control controls[] = {
        {"OpSelRect", "选择方块", {116, 20, 25, 25}},
        {"OpSelBlock", "逐方块选取", {140, 20, 25, 25}},
        {"OpSelOrRect", "并集框选", {164, 20, 25, 25}},
        {"OpSelXorRect", "异或(Xor)框选", {116, 44, 25, 25}},
        {"OpSelMinusRect", "从选区中除去", {140, 44, 25, 25}},
        {"OpSelAndRect", "框选已选部分", {164, 44, 25, 25}},
        {"cmdDelBlock", "删除选中的方块", {196, 20, 25, 25}},
        {"cmdExchg", "交换上空曾和地面层", {196, 44, 25, 25}},
        {"cmdToBlockset", "转存为新地形块", {228, 20, 25, 25}},
        {"cmdToBMP", "把选中部分地面层保存为BMP位图", {252, 20, 25, 25}},
        {"cmdTopToBMP", "把选中部分上空层保存为BMP位图", {276, 20, 25, 25}},
        {"CkClipBorder", "操作的时候去掉边框", {228, 44, 110, 25}},
        {"cmdShareTiles", "Share equal tiles", {300, 20, 25, 25}},
        {"cmdFromBMP", "Replace the selected cells' ground layer from a picture", {324, 20, 25, 25}},
        {"cmdTopFromBMP", "Replace the selected cells' top layer from a picture", {348, 20, 25, 25}},
    };
    for (const Control& c : controls) {
        auto* b = f.findChild<QPushButton*>(QString::fromLatin1(c.name));
        // Stops the test on a missing button, since the pointer is used right after.
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(c.tip)) << c.name;
        EXPECT_EQ(b->geometry(), c.place) << c.name;
        EXPECT_FALSE(b->icon().isNull()) << c.name;
    }
    EXPECT_EQ(f.cmdUnsel->text(), "Deselect");
    EXPECT_EQ(f.cmdUnsel->geometry(), QRect(116, 68, 73, 20));
    EXPECT_EQ(f.CkClipBorder->text(), "Cut off border");
    EXPECT_TRUE(f.CkClipBorder->isCheckable());
    EXPECT_TRUE(f.CkClipBorder->isChecked());
    EXPECT_TRUE(f.OpSelRect->isChecked());
    EXPECT_EQ(f.cmdShareTiles, f.findChild<QPushButton*>(QStringLiteral("cmdShareTiles")));

    kp::AttrFrame& a = *kptest::frmAttr(*m_form);
    EXPECT_EQ(a.title(), "Attributes");
    EXPECT_EQ(a.picCtr->geometry(), QRect(8, 18, 486, 49));
    EXPECT_EQ(a.HSA1->geometry(), QRect(0, 32, 486, 17));
    // The strip is 1152 pixels wide, 36 attributes of 32 pixels, and 486 of them fit in view. The
    // largest scroll value is therefore 666, which brings the strip's right end exactly to the
    // edge of the view.
    EXPECT_EQ(a.HSA1->maximum(), 1152 - 486);
    EXPECT_EQ(a.HSA1->pageStep(), 486);
    EXPECT_EQ(a.HSA1->singleStep(), 32);
    EXPECT_EQ(a.pAttr->geometry(), QRect(0, 0, 1152, 32));
    EXPECT_EQ(a.ShpSel->geometry(), QRect(0, 0, 32, 32));
}

TEST_F(Form1BlocksTest, ToolButtonsChooseTheTool) {
    start();
    // The plain rectangle comes last because its button is already checked at the start; this way
    // its click has to switch back from another tool.
    const std::pair<QPushButton * kp::BlockEditFrame::*, SelectionTool> tools[] = {
        {&kp::BlockEditFrame::OpSelBlock, SelectionTool::Block},
        {&kp::BlockEditFrame::OpSelOrRect, SelectionTool::OrRect},
        {&kp::BlockEditFrame::OpSelXorRect, SelectionTool::XorRect},
        {&kp::BlockEditFrame::OpSelMinusRect, SelectionTool::MinusRect},
        {&kp::BlockEditFrame::OpSelAndRect, SelectionTool::AndRect},
        {&kp::BlockEditFrame::OpSelRect, SelectionTool::Rect}};
    for (auto [button, tool] : tools) {
        chooseTool(button);
        EXPECT_EQ(m_form->state().blocks.tool(), tool);
    }
}

TEST_F(Form1BlocksTest, DragSelectsThenTheCellCommandsChangeOnlyThoseCells) {
    openInMode("OpEditBlock");
    // A copy, since the two commands below run on the live terrain with nothing selected and must
    // leave it equal to this.
    const kp::Terrain unchanged = terrain(0);
    kptest::frmBlockEdit(*m_form)->cmdDelBlock->click();
    kptest::frmBlockEdit(*m_form)->cmdExchg->click();
    EXPECT_EQ(terrain(0), unchanged);
    EXPECT_FALSE(m_form->state().doc.modified) << "nothing selected, nothing changed";

    // Dragged from lower right to upper left, so the corners must be put in order. Columns 1 to 2
    // and rows 0 to 1 give cells 1, 2, 5 and 6, the numbers used in the loops below.
    drag(centre(2, 1), centre(1, 0));
    EXPECT_EQ(selection(), ".##./.##./....");
    const kp::Terrain before = terrain(0);
    const QRgb plain = kptest::picEdit(*m_form)->image().pixel(centre(1, 0));
    EXPECT_EQ(qBlue(plain), 255) << "tinted";
    EXPECT_FALSE(m_form->state().doc.modified);

    kptest::frmBlockEdit(*m_form)->cmdExchg->click();
    EXPECT_TRUE(m_form->state().doc.modified);
    for (std::size_t n : {1u, 2u, 5u, 6u}) {
        EXPECT_EQ(terrain(0).ground[n], before.top[n]) << n;
        EXPECT_EQ(terrain(0).top[n], before.ground[n]) << n;
    }
    // Cell 0 lies outside the selection and must keep its ground tile.
    EXPECT_EQ(terrain(0).ground[0], before.ground[0]);
    // Exchanging the layers twice must give back the starting terrain, which also proves that
    // nothing else was touched.
    kptest::frmBlockEdit(*m_form)->cmdExchg->click();
    EXPECT_EQ(terrain(0), before);

    kptest::frmBlockEdit(*m_form)->cmdDelBlock->click();
    // Starts from a full copy and clears just the two tile layers of the selected cells, so the
    // comparison also requires the attributes to survive the deletion.
    kp::Terrain want = before;
    for (std::size_t n : {1u, 2u, 5u, 6u})
        want.ground[n] = want.top[n] = kp::kNoTile;
    EXPECT_EQ(terrain(0), want);
    EXPECT_EQ(selection(), ".##./.##./....") << "the selection stays";
    EXPECT_EQ(kptest::picEdit(*m_form)->image().pixel(centre(1, 0)), qRgb(88, 0, 255)) << "background, tinted";

    kptest::frmBlockEdit(*m_form)->cmdUnsel->click();
    EXPECT_EQ(selection(), "..../..../....");
}

TEST_F(Form1BlocksTest, NoToolOrCommandReachesPastTheCurrentTerrain) {
    openInMode("OpEditBlock");
    // Setting the index alone tells the form nothing, so the views are updated by hand on the next
    // line before the drag.
    m_form->session().work().selection.current = 2; // the 20 x 2 terrain, as a click in the list makes it
    m_form->views().editModeUpdate();
    // The drag ends at pixel (620, 40), which is column 620 / 32 = 19 and row 40 / 32 = 1, the
    // last cell of this terrain. A selection still sized for the 4 x 3 terrain couldn't reach it.
    drag(centre(10, 0), QPoint(620, 40));
    EXPECT_EQ(selection(), "..........##########/..........##########");

    // Deleting terrain 2 leaves no terrain current; the commands then find nothing selected.
    m_prompts->answers = {kp::PromptAnswer::Yes};
    m_form->listCommands().run(kp::ListCommand::Delete);
    // Taken after the deletion, so the comparison below covers just the two commands and the drag
    // made with no current terrain.
    auto terrains = m_form->state().doc.terrains;
    kptest::frmBlockEdit(*m_form)->cmdDelBlock->click();
    kptest::frmBlockEdit(*m_form)->cmdExchg->click();
    drag(centre(10, 0), centre(15, 1));
    EXPECT_EQ(m_form->state().doc.terrains, terrains);
    EXPECT_EQ(selection(), "none");

    // Terrain 0 (4 x 3) becomes current through a list move: the selection is sized to it.
    m_form->session().work().selection.current = 1;
    m_form->listCommands().run(kp::ListCommand::Top);
    m_form->listCommands().run(kp::ListCommand::Copy);
    // Ends far outside the terrain, so a selection left at an old size, or one not held to the
    // terrain's edges, would show in the checks below.
    drag(centre(1, 1), QPoint(600, 300), Qt::LeftButton);
    const kp::Terrain& current = terrain(m_form->session().work().selection.current);
    const auto& mask = m_form->state().blocks.mask();
    ASSERT_TRUE(mask);
    // The limits are the last valid indexes, not sizes: a terrain 4 cells wide has a last column
    // of 3.
    EXPECT_EQ(mask->maxColumn(), current.width - 1);
    EXPECT_EQ(mask->maxRow(), current.height - 1);

    // Opening a file while in block mode: the 20 x 2 terrain is current again, with nothing selected.
    m_form->session().work().selection.current = 2;
    m_form->OpenKPAction(QString::fromStdString(fixtureFile()));
    terrains = m_form->state().doc.terrains;
    // If the selection of the earlier file had survived the opening, this click would delete
    // cells.
    kptest::frmBlockEdit(*m_form)->cmdDelBlock->click();
    EXPECT_EQ(m_form->state().doc.terrains, terrains);
    EXPECT_EQ(selection(), "..................../....................");
}

TEST_F(Form1BlocksTest, NewTerrainFromSelectionCopiesTheSelectedCells) {
    openInMode("OpEditBlock");
    // With nothing selected the command must warn and add no terrain, so the count stays at three
    // and the document stays unmodified.
    kptest::frmBlockEdit(*m_form)->cmdToBlockset->click();
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].message.text, "Please select a block.");
    EXPECT_EQ(m_prompts->shown[0].message.title, "No blocks are selected.");
    EXPECT_EQ(m_prompts->shown[0].message.icon, kp::PromptIcon::Warning);
    EXPECT_EQ(m_form->state().doc.terrainCount(), 3);
    EXPECT_FALSE(m_form->state().doc.modified);

    // This tool gathers single cells, so three presses without movement build the L shape of cells
    // 5, 6 and 9.
    chooseTool(&kp::BlockEditFrame::OpSelBlock);
    for (QPoint cell : {QPoint(1, 1), QPoint(2, 1), QPoint(1, 2)})
        drag(centre(cell.x(), cell.y()), centre(cell.x(), cell.y()));
    const kp::Terrain source = terrain(0);
    kptest::frmBlockEdit(*m_form)->cmdToBlockset->click();
    // The box is checked from the start, so the first new terrain is clipped and the second, made
    // after this click, is whole.
    kptest::frmBlockEdit(*m_form)->CkClipBorder->click();
    kptest::frmBlockEdit(*m_form)->cmdToBlockset->click();
    ASSERT_EQ(m_form->state().doc.terrainCount(), 5);
    EXPECT_TRUE(m_form->state().doc.modified);
    // The new terrains go to the end of the list as numbers 3 and 4, and the source stays current
    // with its selection intact.
    EXPECT_EQ(m_form->session().work().selection.current, 0);
    EXPECT_EQ(terrain(0), source);
    EXPECT_EQ(selection(), "..../.##./.#..");

    // The selected cells span columns 1 to 2 and rows 1 to 2, which gives 2 x 2. The fourth place
    // is cell 10 of the source, which was not selected and so comes out empty.
    const kp::Terrain& clipped = terrain(3);
    ASSERT_EQ(clipped.width, 2);
    ASSERT_EQ(clipped.height, 2);
    EXPECT_EQ(clipped.ground,
              (std::vector<kp::TileRef>{source.ground[5], source.ground[6], source.ground[9], -1}));
    EXPECT_EQ(clipped.top[1], source.top[6]);
    const kp::Terrain& whole = terrain(4);
    ASSERT_EQ(whole.width, 4);
    ASSERT_EQ(whole.height, 3);
    // Without clipping the new terrain keeps the source's size and cell positions; unselected
    // cells get no tiles and attribute 0.
    for (std::size_t n = 0; n < whole.cellCount(); ++n) {
        const bool kept = n == 5 || n == 6 || n == 9;
        EXPECT_EQ(whole.ground[n], kept ? source.ground[n] : kp::kNoTile) << n;
        EXPECT_EQ(whole.top[n], kept ? source.top[n] : kp::kNoTile) << n;
        EXPECT_EQ(whole.attributes[n], kept ? source.attributes[n] : 0) << n;
    }
}

TEST_F(Form1BlocksTest, ExportsWriteTheLayerThroughTheSaveDialog) {
    // Started without a file, so the missing tiles are reported before the missing selection is.
    start();
    kptest::OpEditBlock(*m_form)->click();
    kptest::frmBlockEdit(*m_form)->cmdToBMP->click();
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].message.text, "Error: No tiles!");
    EXPECT_EQ(m_prompts->shown[0].message.title, "Could not save selections to a BMP");
    EXPECT_EQ(m_prompts->shown[0].message.icon, kp::PromptIcon::Error);

    m_form->OpenKPAction(QString::fromStdString(fixtureFile()));
    kptest::OpEditBlock(*m_form)->click();
    m_prompts->shown.clear();
    kptest::frmBlockEdit(*m_form)->cmdTopToBMP->click();
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].message.text, "Error: You should select at least 1 block.");
    EXPECT_EQ(m_prompts->shown[0].message.title, "No blocks are selected.");
    EXPECT_EQ(m_prompts->shown[0].message.icon, kp::PromptIcon::Warning);

    chooseTool(&kp::BlockEditFrame::OpSelBlock);
    // The two cells sit at opposite corners of a 3 x 3 area, so the clipped picture is 96 x 96
    // although just two cells are selected.
    drag(centre(1, 0), centre(1, 0));
    drag(centre(3, 2), centre(3, 2));
    const auto flags = m_form->state().blocks.mask()->flags();
    const QString ground = m_dir.filePath(QStringLiteral("ground.bmp"));
    const QString top = m_dir.filePath(QStringLiteral("top.bmp"));
    m_prompts->shown.clear();
    // One answer for each export. The second is padded with spaces, which must be trimmed before
    // the file is written.
    m_prompts->saveAnswers = {ground, QStringLiteral("  ") + top + QStringLiteral(" ")};
    kptest::frmBlockEdit(*m_form)->cmdToBMP->click();
    // Turns clipping off, so the second export takes the full 4 x 3 terrain, 128 x 96 pixels.
    kptest::frmBlockEdit(*m_form)->CkClipBorder->click();
    kptest::frmBlockEdit(*m_form)->cmdTopToBMP->click();
    ASSERT_EQ(m_prompts->shown.size(), 2) << "two dialogs, no message";
    const kp::FileDialogRequest& dialog = m_prompts->shown[0].dialog;
    EXPECT_EQ(dialog.title, "Save selected blocks to BMP");
    EXPECT_EQ(dialog.filter, "256-color bitmap(BMP) (*.bmp);;PNG picture (*.png)");
    EXPECT_EQ(dialog.defaultSuffix, "BMP");
    const kp::KpDocument& doc = m_form->state().doc;
    EXPECT_EQ(kptest::fileBytes(ground),
              kp::layerBmpBytes(doc, terrain(0), flags, kp::BmpLayer::Ground, true));
    EXPECT_EQ(kptest::fileBytes(top), kp::layerBmpBytes(doc, terrain(0), flags, kp::BmpLayer::Top, false));
    // An uncompressed 256-color bitmap starts with 14 + 40 bytes of headers and 256 * 4 bytes of
    // palette, 1078 in all. Then comes one byte for each pixel: 12288 here, without padding
    // because 128 divides by 4.
    EXPECT_EQ(kptest::fileBytes(top).size(), 1078u + 128 * 96);
    const QImage read(ground);
    ASSERT_EQ(read.size(), QSize(96, 96)) << "a picture reader takes it";
    EXPECT_EQ(read.format(), QImage::Format_Indexed8);
    // Clipping makes column 1 the picture's first column, so pixel (5, 3) belongs to cell 1 and is
    // byte 3 * 32 + 5 = 101 of its tile.
    EXPECT_EQ(read.pixelIndex(5, 3), doc.tiles[std::size_t(terrain(0).ground[1])][3 * 32 + 5]);
    EXPECT_FALSE(doc.modified);

    // A name ending in .png writes the same indices and palette as a PNG.
    const QString png = m_dir.filePath(QStringLiteral("ground.PNG"));
    m_prompts->saveAnswers = {png};
    kptest::frmBlockEdit(*m_form)->cmdToBMP->click();
    EXPECT_EQ(kptest::fileBytes(png), kp::layerPngBytes(doc, terrain(0), flags, kp::BmpLayer::Ground, false));
    const QImage readPng(png, "PNG");
    ASSERT_EQ(readPng.size(), QSize(128, 96));
    EXPECT_EQ(readPng.format(), QImage::Format_Indexed8);
    // Clipping is still off, so cell 1 starts 32 pixels from the left and the same tile pixel is
    // now at x = 37.
    EXPECT_EQ(readPng.pixelIndex(32 + 5, 3), doc.tiles[std::size_t(terrain(0).ground[1])][3 * 32 + 5]);

    m_prompts->shown.clear();
    m_prompts->saveAnswers = {m_dir.filePath(QStringLiteral("missing/x.bmp"))};
    kptest::frmBlockEdit(*m_form)->cmdToBMP->click();
    // The dialog and the failure message, and then it ends: unlike saving the document, a failed
    // export doesn't open the dialog again.
    ASSERT_EQ(m_prompts->shown.size(), 2);
    EXPECT_EQ(m_prompts->shown[1].message.text, "Failed to save here. Please select another destination.");
    EXPECT_EQ(m_prompts->shown[1].message.title, "Save selected blocks to BMP");
}

TEST_F(Form1BlocksTest, ReplaceFromPictureBringsAnEditedExportBackAsOneStep) {
    start();
    kptest::OpEditBlock(*m_form)->click();
    kptest::frmBlockEdit(*m_form)->cmdFromBMP->click();
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].message.text, "Error: No tiles!");
    EXPECT_EQ(m_prompts->shown[0].message.title, "Could not save selections to a BMP");

    m_form->OpenKPAction(QString::fromStdString(fixtureFile()));
    kptest::OpEditBlock(*m_form)->click();
    m_prompts->shown.clear();
    kptest::frmBlockEdit(*m_form)->cmdTopFromBMP->click();
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].message.text, "Error: You should select at least 1 block.");
    EXPECT_EQ(m_prompts->shown[0].message.title, "No blocks are selected.");

    // Selects cells 1, 2, 5 and 6. With clipping still on, the exported picture is 64 x 64.
    drag(centre(1, 0), centre(2, 1));
    const QString exported = m_dir.filePath(QStringLiteral("ground.bmp"));
    m_prompts->saveAnswers = {exported};
    kptest::frmBlockEdit(*m_form)->cmdToBMP->click();
    // A copy of the whole document, needed because the undo check compares both the tiles and the
    // terrains.
    const kp::KpDocument before = m_form->state().doc;

    // The picture exactly as exported changes nothing and records no step.
    m_prompts->shown.clear();
    m_prompts->openAnswers = {{exported}};
    kptest::frmBlockEdit(*m_form)->cmdFromBMP->click();
    ASSERT_EQ(m_prompts->shown.size(), 1) << "the dialog alone";
    const kp::FileDialogRequest& dialog = m_prompts->shown[0].dialog;
    EXPECT_EQ(dialog.title, "Replace from picture");
    EXPECT_TRUE(dialog.filter.startsWith("Picture files (*.bmp *.png")) << dialog.filter.toStdString();
    EXPECT_FALSE(dialog.multipleFiles);
    EXPECT_EQ(m_form->state().doc.terrains, before.terrains);
    EXPECT_FALSE(m_form->state().doc.modified);
    // An import that changes nothing must not leave an empty undo step, or the user's next undo
    // would seem to do nothing.
    EXPECT_FALSE(m_form->history().canUndo());

    // Cell (2, 0) of the terrain, at picture cell (1, 0), repainted as a copy of the cell at (1, 0).
    QImage edited(exported);
    ASSERT_EQ(edited.size(), QSize(64, 64));
    // The image is indexed, so setPixel takes a palette index here. Columns 0 to 31 are copied to
    // 32 to 63, which leaves the palette and the lower two cells as they were.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            edited.setPixel(32 + x, y, edited.pixelIndex(x, y));
    const QString changed = m_dir.filePath(QStringLiteral("changed.png"));
    ASSERT_TRUE(edited.save(changed));
    m_prompts->shown.clear();
    m_prompts->openAnswers = {{changed}};
    kptest::frmBlockEdit(*m_form)->cmdFromBMP->click();
    EXPECT_EQ(m_prompts->shown.size(), 1);
    const kp::KpDocument& doc = m_form->state().doc;
    // Compares the tiles' contents, not their numbers, so it holds whether the two cells share one
    // tile or use two equal ones.
    EXPECT_EQ(doc.tiles[std::size_t(terrain(0).ground[2])], doc.tiles[std::size_t(terrain(0).ground[1])]);
    // The ground command must leave the top layer alone, even in the repainted cell.
    EXPECT_EQ(terrain(0).top, before.terrains[0].top);
    EXPECT_TRUE(doc.modified);
    // A single undo has to bring back the cells as well as the tile list, and the history must
    // then be empty.
    m_form->undo();
    EXPECT_EQ(m_form->state().doc.terrains, before.terrains);
    EXPECT_EQ(m_form->state().doc.tiles, before.tiles);
    EXPECT_FALSE(m_form->history().canUndo()) << "one step";

    // A picture of another size is refused with both sizes.
    m_prompts->shown.clear();
    m_prompts->openAnswers = {{changed}};
    // With clipping off, the expected picture is the whole 4 x 3 terrain, 128 x 96 pixels, so the
    // 64 x 64 picture that was accepted before no longer fits.
    kptest::frmBlockEdit(*m_form)->CkClipBorder->click();
    kptest::frmBlockEdit(*m_form)->cmdTopFromBMP->click();
    ASSERT_EQ(m_prompts->shown.size(), 2);
    EXPECT_EQ(m_prompts->shown[1].message.text,
              QStringLiteral("The picture is 64 x 64 pixels, but the cells it replaces take %1 x %2 pixels.")
                  .arg(32 * terrain(0).width)
                  .arg(32 * terrain(0).height));
    EXPECT_EQ(m_prompts->shown[1].message.title, "Replace from picture");
    EXPECT_EQ(m_prompts->shown[1].message.icon, kp::PromptIcon::Warning);
    EXPECT_EQ(m_form->state().doc.terrains, before.terrains);

    // While pixels are being edited the guard refuses before any dialog.
    m_form->session().work().pixelEditing = true;
    m_prompts->shown.clear();
    kptest::frmBlockEdit(*m_form)->cmdFromBMP->click();
    // No open answer is queued, but a dialog would still be recorded, so a count of one proves
    // that none was opened.
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].message.text, "You mush apply your drawing operations first.");
    m_form->session().work().pixelEditing = false;
}

TEST_F(Form1BlocksTest, ShareTilesSaysHowManyTilesWentAway) {
    // The fixture's tiles are all different; in the copy, ground tile 3 equals 1 and top tile 5 equals 4.
    kptest::FileSpec equal = kptest::fixtureSpec();
    equal.tiles[3] = equal.tiles[1];
    equal.tiles[5] = equal.tiles[4];
    // Six tiles with two equal pairs shrink to four. The row without equal tiles makes sure that
    // the command reports this and leaves the document unmodified.
    const struct {
        const char* name;
        kptest::FileSpec contents;
        std::size_t tilesAfter;
        const char* text;
    } cases[] = {
        {"no equal tiles", kptest::fixtureSpec(), 6, "No equal tiles found."},
        {"two equal tiles", equal, 4, "2 tiles were removed."},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept in step with the file about to be opened, because it holds the tiles the canvas is
        // compared with at the end.
        m_contents = c.contents;
        const std::string path =
            kptest::writeFixture(m_dir, "share.kp", kptest::withFixturePalette(kptest::brixFile(c.contents)));
        m_form->OpenKPAction(QString::fromStdString(path));
        kptest::OpEditBlock(*m_form)->click();
        drag(centre(2, 1), centre(1, 0));
        // Copied before the command runs, because sharing tiles renumbers the cells in place.
        const kp::Terrain before = terrain(0);
        m_prompts->shown.clear();

        kptest::frmBlockEdit(*m_form)->cmdShareTiles->click();

        ASSERT_EQ(m_prompts->shown.size(), 1);
        EXPECT_EQ(m_prompts->shown[0].kind, "ask");
        EXPECT_EQ(m_prompts->shown[0].message.text, c.text);
        EXPECT_EQ(m_prompts->shown[0].message.title, "Share equal tiles");
        EXPECT_EQ(m_prompts->shown[0].message.icon, kp::PromptIcon::Information);
        const kp::KpDocument& doc = m_form->state().doc;
        EXPECT_EQ(doc.tiles.size(), c.tilesAfter);
        // The document counts as modified exactly when tiles were removed: 4 of 6 left means
        // modified, 6 of 6 means untouched.
        EXPECT_EQ(doc.modified, c.tilesAfter != c.contents.tiles.size());
        EXPECT_EQ(selection(), ".##./.##./....") << "the selection stays";
        for (auto layer : {&kp::Terrain::ground, &kp::Terrain::top})
            for (std::size_t n = 0; n < before.cellCount(); ++n) {
                // Removing tiles shifts the numbers, so the old number is looked up in the file's
                // tiles and the new one in the shortened list. Both must lead to the same picture.
                const kp::TileRef was = (before.*layer)[n], is = (terrain(0).*layer)[n];
                // Stops at a cell that turned empty or filled, so the empty marker isn't used as
                // an index into the tiles below.
                ASSERT_EQ(was == kp::kNoTile, is == kp::kNoTile) << n;
                if (was != kp::kNoTile) {
                    EXPECT_EQ(doc.tiles[std::size_t(is)], c.contents.tiles[std::size_t(was)]) << n;
                }
            }
        // Without the selection's tint, the canvas shows the same picture through the renumbered cells.
        kptest::frmBlockEdit(*m_form)->cmdUnsel->click();
        // The cells now carry the new numbers, so the expected tiles must be the shortened list;
        // the file's own list would give wrong pictures.
        m_contents.tiles.assign(doc.tiles.begin(), doc.tiles.end());
        expectCanvasShows(terrain(0), 0, 0);
    }
}

TEST_F(Form1BlocksTest, ShareTilesWaitsForPixelEditingToBeApplied) {
    kptest::FileSpec equal = kptest::fixtureSpec();
    // One equal pair gives the command something to remove, so an unchanged tile list really shows
    // that the guard stopped it.
    equal.tiles[3] = equal.tiles[1];
    const std::string path =
        kptest::writeFixture(m_dir, "share.kp", kptest::withFixturePalette(kptest::brixFile(equal)));
    start({QStringLiteral("kpstudio"), QString::fromStdString(path)});
    m_form->session().work().pixelEditing = true;
    // Both lines make copies, not references, so a change in the live document can't slip into the
    // expected values.
    const auto tiles = m_form->state().doc.tiles;
    const auto terrains = m_form->state().doc.terrains;

    kptest::frmBlockEdit(*m_form)->cmdShareTiles->click();

    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].message.text, "You mush apply your drawing operations first.");
    EXPECT_EQ(m_prompts->shown[0].message.title, "Apply changes");
    EXPECT_EQ(m_form->state().doc.tiles, tiles);
    EXPECT_EQ(m_form->state().doc.terrains, terrains);
    EXPECT_FALSE(m_form->state().doc.modified);
}

TEST_F(Form1BlocksTest, AttributesArePickedOnTheStripAndPaintedOnTheCanvas) {
    openInMode("OpEditAttr");
    kp::AttrFrame& a = *kptest::frmAttr(*m_form);
    // The strip shows one attribute per 32 pixels: 100 / 32 gives attribute 3, and the marker
    // moves to 3 * 32 = 96.
    QTest::mouseClick(a.pAttr, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    EXPECT_EQ(m_form->state().attribute, 3);
    EXPECT_EQ(a.ShpSel->pos(), QPoint(96, 0));
    // Five steps left from attribute 3 are two more than there is room for, so the value must stop
    // at 0.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(a.pAttr, Qt::Key_Left);
    EXPECT_EQ(m_form->state().attribute, 0);
    // The right button picks too. 1140 / 32 gives 35, the last attribute, so the Right key that
    // follows must have no effect.
    QTest::mouseClick(a.pAttr, Qt::RightButton, Qt::NoModifier, QPoint(1140, 10));
    QTest::keyClick(a.pAttr, Qt::Key_Right);
    EXPECT_EQ(m_form->state().attribute, 35);
    EXPECT_EQ(a.ShpSel->pos(), QPoint(35 * 32, 0));
    a.HSA1->setValue(64);
    EXPECT_EQ(a.pAttr->pos(), QPoint(-64, 0));
    // The click is given in the strip's own coordinates, so scrolling doesn't shift it: 170 / 32
    // is attribute 5.
    QTest::mouseClick(a.pAttr, Qt::LeftButton, Qt::NoModifier, QPoint(170, 10));
    EXPECT_EQ(m_form->state().attribute, 5);

    EXPECT_FALSE(kptest::ckShowAttr(*m_form)->isChecked());
    // A press and release without movement paints the one cell, number 1 * 4 + 1 = 5.
    drag(centre(1, 1), centre(1, 1));
    EXPECT_EQ(terrain(0).attributes[5], 5);
    EXPECT_TRUE(kptest::ckShowAttr(*m_form)->isChecked()) << "painting shows the layer";
    EXPECT_TRUE(m_form->state().doc.modified);

    drag(centre(0, 2), QPoint(600, 300)); // beyond the right and bottom edges
    // A drag that leaves the terrain is held to its last column and row, so cell 2 * 4 + 3 = 11
    // gets painted.
    EXPECT_EQ(terrain(0).attributes[11], 5);
    // The right button writes attribute 0 and not the one picked on the strip.
    drag(centre(2, 0), centre(2, 0), Qt::RightButton);
    EXPECT_EQ(terrain(0).attributes[2], 0);

    // Cell (1, 1) already holds attribute 5, so the flag is cleared first to show that painting
    // the same value sets it again.
    kptest::setModified(*m_form, false);
    drag(centre(1, 1), centre(1, 1));
    EXPECT_TRUE(m_form->state().doc.modified) << "also when the value stays";
}

} // namespace
