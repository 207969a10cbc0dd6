// Copy, cut and paste of cells in the main window, driven through key and mouse events as a person
// gives them, with the clipboard of this process.

#include "clipboard/cell_clip.h"
#include "document/kp_writer.h"
#include "form1_fixture.h"
#include "palettes/builtin_palettes.h"
#include "support/cell_points.h"
#include "terrain_list/terrain_list_view.h"

#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace {

using kptest::centre;

// Holds what the clipboard tests share: a fresh window on the fixture document, an emptied
// clipboard, and shorthands for hovering, entering block mode and reading the selection. The tests
// copy or cut with keys, paste with a floating copy that waits for a click or with Ctrl+Shift+V
// into a new terrain, then compare document bytes, cells and undo steps. The fixture's first
// terrain is 4 cells wide and 3 high, which the cell numbers below rely on.
class Form1Clipboard : public kptest::Form1Test {
protected:
    // The clipboard belongs to the process and outlives each window, so a clip left by one test
    // would otherwise be there for the next one to paste.
    void SetUp() override {
        Form1Test::SetUp();
        QGuiApplication::clipboard()->clear();
        startOnFixture();
    }
    // Gives a reference into the live document, so a test that needs the cells as they were must
    // copy the terrain before it sends the keys. An index out of range throws.
    const kp::Terrain& terrain(int t = 0) { return state().doc.terrains.at(std::size_t(t)); }

    // No button is held, so the canvas gets a hover and not a drag.
    void moveTo(QPoint pos) { mouse(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton); }
    void blockMode() { QTest::mouseClick(kptest::OpEditBlock(*m_form), Qt::LeftButton); }
    // Turns the mask into ascending cell numbers, counted row by row: cell (2, 1) of a terrain 4
    // wide is 1 * 4 + 2 = 6. With no mask set the list is empty, the same as for a mask with
    // nothing flagged.
    std::vector<int> selected() {
        std::vector<int> cells;
        const auto& mask = state().blocks.mask();
        if (mask)
            for (std::size_t i = 0; i < mask->flags().size(); ++i)
                if (mask->flags()[i])
                    cells.push_back(int(i));
        return cells;
    }
};

TEST_F(Form1Clipboard, CopyThenPasteFloatsUnderThePointerAndAClickPlacesIt) {
    blockMode();
    selectCells({0, 0}, {1, 0});
    keys(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1})) << "the keys kept the selection";
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(kp::kCellClipMimeType));

    const kp::Terrain source = terrain();
    const std::vector<std::uint8_t> before = bytes();
    keys(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(m_form->tools().paste().paste());
    moveTo(centre(2, 1));
    EXPECT_EQ(m_form->tools().paste().paste()->cell, QPoint(2, 1));
    // The copy shows where it would land, with its red outline.
    EXPECT_EQ(kptest::picEdit(*m_form)->image().pixel(64, 32), kp::kFloatingPasteOutline);
    EXPECT_EQ(bytes(), before) << "nothing changes before the click";
    click(centre(2, 1));
    EXPECT_FALSE(m_form->tools().paste().paste());

    kp::Terrain expected = source;
    // The clip is two cells wide and one high. Its left cell lands on (2, 1), which is number 6,
    // so cells 0 and 1 go to 6 and 7, and all three layers travel together.
    for (int c : {0, 1}) {
        expected.ground[std::size_t(6 + c)] = source.ground[std::size_t(c)];
        expected.top[std::size_t(6 + c)] = source.top[std::size_t(c)];
        expected.attributes[std::size_t(6 + c)] = source.attributes[std::size_t(c)];
    }
    EXPECT_EQ(terrain(), expected);
    // The pasted cells refer to tiles the document already has, so none are added.
    EXPECT_EQ(state().doc.tileCount(), 6);
    EXPECT_TRUE(state().doc.modified);
    EXPECT_EQ(selected(), (std::vector<int>{6, 7}));
    expectOneStep(before, "paste");
}

TEST_F(Form1Clipboard, EscapeAndRightClickCancelAndEscapeThenClearsTheSelection) {
    blockMode();
    selectCells({0, 0}, {0, 0});
    keys(Qt::Key_C, Qt::ControlModifier);
    const std::vector<std::uint8_t> before = bytes();
    keys(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(m_form->tools().paste().paste());
    // The first Escape ends just the paste and must leave cell 0 selected. It takes a further
    // Escape, sent below with no paste floating, to clear the selection.
    keys(Qt::Key_Escape);
    EXPECT_FALSE(m_form->tools().paste().paste());
    EXPECT_EQ(selected(), (std::vector<int>{0}));
    keys(Qt::Key_V, Qt::ControlModifier);
    // The click is on a cell outside the selection, so a paste placed by mistake would show in the
    // bytes, and a new selection in the cell list.
    click(centre(3, 2), Qt::RightButton);
    EXPECT_FALSE(m_form->tools().paste().paste());
    EXPECT_EQ(selected(), (std::vector<int>{0}));
    EXPECT_EQ(bytes(), before);
    keys(Qt::Key_Escape);
    EXPECT_TRUE(selected().empty());
    // With nothing selected a copy beeps and leaves the clipboard alone.
    m_prompts->shown.clear();
    keys(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].kind, QStringLiteral("beep"));
}

TEST_F(Form1Clipboard, CutClearsSelectAllAndDeleteClearEverything) {
    blockMode();
    selectCells({1, 0}, {2, 1});
    const kp::Terrain source = terrain();
    std::vector<std::uint8_t> before = bytes();
    keys(Qt::Key_X, Qt::ControlModifier);
    // Columns 1 to 2 of rows 0 and 1 are cells 1, 2, 4 + 1 = 5 and 4 + 2 = 6. Cut empties their
    // ground and top but leaves the attributes.
    for (std::size_t i : {1u, 2u, 5u, 6u}) {
        EXPECT_EQ(terrain().ground[i], kp::kNoTile);
        EXPECT_EQ(terrain().top[i], kp::kNoTile);
        EXPECT_EQ(terrain().attributes[i], source.attributes[i]);
    }
    expectOneStep(before, "cut");
    kp::CellClip clip;
    // The decoder is handed a pointer into this array, so the array needs a name to stay alive
    // through the call.
    const QByteArray copied = QGuiApplication::clipboard()->mimeData()->data(kp::kCellClipMimeType);
    ASSERT_TRUE(kp::decodeCellClip(
                    {reinterpret_cast<const std::uint8_t*>(copied.data()), std::size_t(copied.size())}, clip)
                    .ok());
    EXPECT_EQ(clip.width, 2);
    EXPECT_EQ(clip.height, 2);

    keys(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selected().size(), 12u);
    before = bytes();
    keys(Qt::Key_Delete);
    EXPECT_TRUE(
        std::all_of(terrain().ground.begin(), terrain().ground.end(), [](kp::TileRef r) { return r < 0; }));
    expectOneStep(before, "delete");
}

TEST_F(Form1Clipboard, PasteAsNewTerrainFromAnyModeAndPicturesFromOtherPrograms) {
    blockMode();
    selectCells({0, 0}, {1, 1});
    keys(Qt::Key_C, Qt::ControlModifier);
    // Leaves block mode on purpose: the paste has to work from here and switch back to block mode
    // by itself.
    QTest::mouseClick(kptest::OpEditGround(*m_form), Qt::LeftButton);
    std::vector<std::uint8_t> before = bytes();
    keys(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(state().doc.terrainCount(), 4);
    EXPECT_EQ(state().selection.current, 3);
    EXPECT_EQ(state().editMode, kp::EditMode::Block);
    EXPECT_EQ(terrain(3).width, 2);
    EXPECT_EQ(terrain(3).ground[0], terrain(0).ground[0]);
    // Index 1 is in the first row of both terrains, so the numbers agree. From the second row on
    // they part: cell (0, 1) is 2 in the new terrain and 4 in the source.
    EXPECT_EQ(terrain(3).top[1], terrain(0).top[1]);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2, 3}));
    expectOneStep(before, "paste as new terrain");

    // A picture another program put there: 40 x 10 pixels, two cells, the palette kept.
    QImage picture(40, 10, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 0));
    QGuiApplication::clipboard()->setImage(picture);
    const kp::Palette palette = state().doc.palette();
    before = bytes();
    // Sizes round up to whole 32 pixel cells: 40 pixels need two across and 10 pixels need one
    // down.
    keys(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(state().doc.terrainCount(), 5);
    EXPECT_EQ(terrain(4).width, 2);
    EXPECT_EQ(terrain(4).height, 1);
    EXPECT_EQ(state().doc.palette(), palette);
    expectOneStep(before, "picture pasted");

    // 8161 is 255 * 32 + 1, so the picture would need 256 cells across. It must be refused with
    // one message and no new terrain.
    QGuiApplication::clipboard()->setImage(QImage(8161, 2, QImage::Format_RGB32));
    m_prompts->shown.clear();
    keys(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].message.title, QStringLiteral("Paste"));
    EXPECT_EQ(state().doc.terrainCount(), 5);

    auto* damaged = new QMimeData;
    // The length is given because the data ends in a zero byte, which would otherwise be taken for
    // the end of the string. The clipboard takes ownership of the object in the next call.
    damaged->setData(QString::fromLatin1(kp::kCellClipMimeType), QByteArray("KPCC\2\0", 6));
    QGuiApplication::clipboard()->setMimeData(damaged);
    m_prompts->shown.clear();
    keys(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].message.title, QStringLiteral("Paste"));
    EXPECT_FALSE(m_form->tools().paste().paste());
}

TEST_F(Form1Clipboard, APictureIntoAnEmptyDocumentTakesTheStandardPalette) {
    QTest::mouseClick(kptest::cmdNew(*m_form), Qt::LeftButton);
    ASSERT_EQ(state().doc.terrainCount(), 0);
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(qRgb(255, 255, 255));
    QGuiApplication::clipboard()->setImage(picture);
    // Plain Ctrl+V has no terrain to float over here, so the picture becomes the first terrain
    // straight away.
    keys(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(state().doc.terrainCount(), 1);
    EXPECT_EQ(state().doc.terrainType, kp::kOstrel);
    EXPECT_EQ(state().doc.bitmapInfo.header, kp::BitmapInfo::editorHeader());
    EXPECT_EQ(state().doc.palette(), kp::LoadBuiltInPalette(kp::BuiltInPalette::Std));
    EXPECT_EQ(state().doc.tileCount(), 1);
}

TEST_F(Form1Clipboard, TheFloatingPasteIsZoomedWithTheCanvas) {
    blockMode();
    selectCells({0, 0}, {0, 0});
    keys(Qt::Key_C, Qt::ControlModifier);
    m_form->views().setZoom(2);
    keys(Qt::Key_V, Qt::ControlModifier);
    moveTo(centre(1, 1, 2));
    ASSERT_TRUE(m_form->tools().paste().paste());
    EXPECT_EQ(m_form->tools().paste().paste()->cell, QPoint(1, 1));
    const QImage& canvas = kptest::picEdit(*m_form)->image();
    // At zoom 2 a cell is 64 pixels wide, so cell (1, 1) covers 64 to 127 both ways. The outline
    // is on its first and last pixel, and 128 already belongs to the next cell.
    EXPECT_EQ(canvas.pixel(64, 64), kp::kFloatingPasteOutline);
    EXPECT_EQ(canvas.pixel(127, 127), kp::kFloatingPasteOutline);
    EXPECT_NE(canvas.pixel(128, 128), kp::kFloatingPasteOutline);
    click(centre(1, 1, 2));
    EXPECT_EQ(terrain().ground[5], terrain().ground[0]);
}

TEST_F(Form1Clipboard, TheKeysLeaveTheSelectionAloneWhereverTheFocusIs) {
    blockMode();
    selectCells({0, 0}, {1, 1});
    const std::vector<int> chosen{0, 1, 4, 5};
    // The casts give both entries one type, which the braced list needs. The second round cuts and
    // deletes cells the first has already emptied, which is fine as the selection is what is
    // checked.
    for (QWidget* focus : {static_cast<QWidget*>(kptest::picList(*m_form)), static_cast<QWidget*>(kptest::picEdit(*m_form))}) {
        focus->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        keys(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(selected(), chosen) << "Ctrl+C";
        keys(Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(selected(), chosen) << "Ctrl+X";
        keys(Qt::Key_Delete);
        EXPECT_EQ(selected(), chosen) << "Delete";
        EXPECT_EQ(state().selection.current, 0);
    }
    keys(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selected().size(), 12u);
}

TEST_F(Form1Clipboard, PastingPastTheTileLimitWarnsAndChangesNothing) {
    // 32767 distinct tiles, each named once; a picture of two new tiles would make 32769.
    kp::KpDocument& doc = state().doc;
    doc.tiles.clear();
    kp::Tile t{};
    for (int k = 0; k < 32767; ++k) {
        // The low and high byte of the counter make each tile different: 300 gives 44 and 1.
        t[0] = std::uint8_t(k);
        t[1] = std::uint8_t(k >> 8);
        doc.tiles.push_back(t);
    }
    // 255 * 129 is 32895 cells, enough for 32767 tiles with 128 cells left blank.
    kp::Terrain big = kp::Terrain::blank(255, 129);
    for (int k = 0; k < 32767; ++k)
        big.ground[std::size_t(k)] = kp::TileRef(k);
    doc.terrains = {big};
    state().selection = {};
    const std::vector<std::uint8_t> before = bytes();

    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    // Pixel 40 lies in the right-hand tile, which covers 32 to 63, so the two halves differ and
    // count as two tiles.
    picture.setPixel(40, 3, qRgb(0, 0, 0));
    QGuiApplication::clipboard()->setImage(picture);
    m_prompts->shown.clear();
    keys(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].message.title, QStringLiteral("Paste"));
    EXPECT_EQ(m_prompts->shown[0].message.icon, kp::PromptIcon::Warning);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(state().doc.terrainCount(), 1);
    // No step was recorded: undo goes back past it to the file as opened.
    EXPECT_FALSE(m_form->history().canUndo());
}

} // namespace
