// Pixel editing in the main window: the "Edit terran" frame, entering, Apply and Cancel, the tools on
// the canvas, undo and redo of strokes, the palette grid and the pen width.

#include "canvas/canvas_renderer.h"
#include "form1_fixture.h"
#include "pixel_edit/colour_swatch.h"
#include "pixel_edit/palette_grid.h"
#include "pixel_edit/pen_width_sample.h"
#include "terrain_list/terrain_list_view.h"
#include "tile_painter/tile_painter.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

using kp::PromptAnswer;

// Drives pixel editing as a user would, through the frame's buttons and hand-made mouse events on
// the canvas and the palette grid. Results are read at three levels: the edit buffer while the
// mode is on, the canvas image as displayed, and the document's tiles and terrains, which drawing
// leaves alone until Apply.
class Form1PixelEdit : public kptest::Form1Test {
protected:
    // The path is kept so that a test can read the file again and see that it was not written.
    void open() {
        m_path = fixtureFile();
        start({QStringLiteral("kpstudio"), QString::fromStdString(m_path)});
    }
    kp::EditorState& state() { return m_form->session().work(); }
    kp::EditTerranFrame& frame() { return *kptest::frmEditTerran(*m_form); }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Only asks for the mode: without a terrain the click is refused, and the button springs back.
    void enter() { click(frame().ChEdit); }

    // A mouse event with exactly the given buttons, as the window system would send it.
    static void mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                      QPoint at) {
        // button is the one that caused the event and held the ones down after it, so a press
        // names its button in both, a release no longer has it in held, and a move has no causing
        // button. sendEvent returns when the handler is done, so a test can look at the result at
        // once.
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    void clickCanvas(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        mouse(kptest::picEdit(*m_form), QEvent::MouseButtonPress, button, button, at);
        mouse(kptest::picEdit(*m_form), QEvent::MouseButtonRelease, button, Qt::NoButton, at);
    }
    // A drag with the left button from a through the points of path, released at the last one.
    void drag(QPoint from, const std::vector<QPoint>& path) {
        // The path needs at least one point, as the release takes its position from the last one.
        // The whole sequence counts as a single stroke for undo.
        mouse(kptest::picEdit(*m_form), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
        for (const QPoint at : path)
            mouse(kptest::picEdit(*m_form), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at);
        mouse(kptest::picEdit(*m_form), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, path.back());
    }
    void pickDrawColour(int entry) {
        // Cells are 4 pixels wide, 16 to a row. Entry 20 starts at (16, 4), and the step of one
        // pixel puts the click at (17, 5), inside the cell and off its edge.
        const QPoint at = kp::paletteGridCell(entry) + QPoint(1, 1);
        mouse(frame().picPal, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        mouse(frame().picPal, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
    }
    // Reads the picture being edited, without the grid and the figures that the canvas draws over
    // it. It has content only while the mode is on.
    QRgb bufferPixel(QPoint at) const { return m_form->state().pixelEdit.buffer.pixel(at); }
    // Refers into the live document, so a reference that is kept shows later changes and does not
    // outlive a replaced terrain list.
    const kp::Terrain& terrain(int k) const { return m_form->state().doc.terrains[std::size_t(k)]; }

    std::string m_path;
};

TEST_F(Form1PixelEdit, TheFrameHoldsItsControlsInPlace) {
    start();
    kp::EditTerranFrame& f = frame();
    EXPECT_EQ(f.objectName(), "frmEditTerran");
    EXPECT_EQ(f.title(), "Edit terran");
    // Positions are relative to the parent widget, which is why picCol stands at (0, 0): it lies
    // inside picFCol. An empty caption means that the button carries an icon.
    const struct {
        const char* name;
        QRect place;
        const char* tooltip;
        const char* caption;
    } controls[] = {
        {"ChEdit", {8, 20, 25, 25}, "编辑", ""},
        {"cmdApply", {8, 46, 52, 20}, "", "Apply"},
        {"cmdCancel", {8, 67, 52, 20}, "", "Cancel"},
        {"OpSelCol", {66, 20, 25, 25}, "Get color", ""},
        {"OpPen", {90, 20, 25, 25}, "Pencil", ""},
        {"OpBrush", {114, 20, 25, 25}, "Brush", ""},
        {"OpEraser", {138, 20, 25, 25}, "Eraser", ""},
        {"OpLine", {66, 44, 25, 25}, "Line", ""},
        {"OpRect", {90, 44, 25, 25}, "Rectangle", ""},
        {"OpCircle", {114, 44, 25, 25}, "Oval", ""},
        {"OpFiller", {138, 44, 25, 25}, "Flood fill", ""},
        {"ChDrawFull", {66, 68, 49, 20}, "Fill shapes", "Fill"},
        {"picPal",
         {170, 20, 64, 64},
         "Left-click to select draw color, right-click to select 2nd color.",
         ""},
        {"picFCol", {242, 44, 36, 36}, "Secondary color", ""},
        {"picCol", {0, 0, 24, 24}, "Draw color", ""},
        {"lblPWidth", {286, 20, 80, 16}, "", ""},
        {"HSPenWidth", {286, 40, 120, 17}, "", ""},
    };
    for (const auto& c : controls) {
        // The search goes through nested children too, so picCol is found although it is not a
        // direct child of the frame.
        auto* w = f.findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->geometry(), c.place) << c.name;
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(c.tooltip)) << c.name;
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            EXPECT_EQ(b->text(), QString::fromUtf8(c.caption)) << c.name;
            // A button has a caption or an icon, never both and never neither: "Apply" must have a
            // null icon, OpPen must not.
            EXPECT_EQ(b->icon().isNull(), *c.caption != 0) << c.name;
        }
    }
    EXPECT_EQ(f.picCol->parentWidget(), f.picFCol);
    EXPECT_EQ(f.lblPWidth->text(), "Pen width");
    // For an even size QRect::center() rounds down: a width of 100 starting at 390 gives 439.
    // Adding one yields the true middle, (440, 50).
    EXPECT_EQ(f.lnDW->geometry().center() + QPoint(1, 1), QPoint(440, 50));
    EXPECT_EQ(f.picPal->ShpSPal()->pos(), QPoint(0, 0));
    EXPECT_EQ(f.picPal->ShpSFPal()->pos(), QPoint(0, 0));

    // Start-up states: only the toggle, "Fill" and the palette controls work while the mode is off.
    EXPECT_TRUE(f.ChEdit->isEnabled());
    EXPECT_FALSE(f.ChEdit->isChecked());
    EXPECT_FALSE(f.cmdApply->isEnabled());
    EXPECT_FALSE(f.cmdCancel->isEnabled());
    for (int k = 0; k < kp::kToolCount; ++k)
        EXPECT_FALSE(f.toolButton(kp::ToolKind(k))->isEnabled()) << k;
    // The colour picker is already chosen while disabled, so it is the active tool when the mode
    // is first entered.
    EXPECT_TRUE(f.OpSelCol->isChecked());
    EXPECT_TRUE(f.ChDrawFull->isEnabled());
    EXPECT_FALSE(f.ChDrawFull->isChecked());
    EXPECT_EQ(f.HSPenWidth->minimum(), 1);
    EXPECT_EQ(f.HSPenWidth->maximum(), 100);
    EXPECT_EQ(f.HSPenWidth->singleStep(), 1);
    EXPECT_EQ(f.HSPenWidth->pageStep(), 10);
    EXPECT_EQ(f.HSPenWidth->value(), 1);
}

TEST_F(Form1PixelEdit, EnteringWithNoTerrainOnlyBeeps) {
    start();
    enter();
    EXPECT_FALSE(state().pixelEditing);
    // The click itself checks the toggle, so the refusal has to uncheck it again.
    EXPECT_FALSE(frame().ChEdit->isChecked());
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].kind, "beep");
    EXPECT_FALSE(frame().cmdApply->isEnabled());
}

TEST_F(Form1PixelEdit, EnteringLocksTheEditorAndShowsTheLayerAsAPicture) {
    open();
    kp::Form1& f = *m_form;
    state().selection.current = 9; // past the end: entering settles on the last terrain
    // The layer is chosen before entering, because the mode buttons are disabled from then until
    // Apply or Cancel.
    click(kptest::OpEditTop(f));
    enter();
    EXPECT_TRUE(state().pixelEditing);
    EXPECT_EQ(state().selection.current, 2);
    EXPECT_EQ(state().pixelEdit.terrain, 2);
    EXPECT_EQ(state().pixelEdit.layer, kp::EditedLayer::Top);
    EXPECT_TRUE(frame().ChEdit->isChecked());
    EXPECT_FALSE(frame().ChEdit->isEnabled());
    EXPECT_TRUE(frame().cmdApply->isEnabled());
    EXPECT_TRUE(frame().cmdCancel->isEnabled());
    for (int k = 0; k < kp::kToolCount; ++k)
        EXPECT_TRUE(frame().toolButton(kp::ToolKind(k))->isEnabled()) << k;
    // Choosing another terrain or layer would leave the edit buffer belonging to something else,
    // so these controls stay locked while the mode is on.
    EXPECT_FALSE(kptest::picList(f)->isEnabled());
    for (QPushButton* mode : {kptest::OpEditGround(f), kptest::OpEditTop(f), kptest::OpEditAttr(f), kptest::OpEditBlock(f)})
        EXPECT_FALSE(mode->isEnabled());
    EXPECT_EQ(kptest::picEdit(f)->cursor().shape(), Qt::UpArrowCursor);
    // Terrain 2 has no top tiles: a picture of the empty colour, 20 x 2 cells.
    EXPECT_EQ(state().pixelEdit.buffer.image().size(), QSize(640, 64));
    EXPECT_EQ(kptest::picEdit(f)->image().pixel(100, 40), kp::kEmptyColor);

    // Ground layer of terrain 0, drawn alone and opaque; the grid still shows over it.
    m_prompts->answers = {PromptAnswer::Ok};
    click(frame().cmdCancel);
    // Must stand between leaving and entering: the button works again only after Cancel, and the
    // layer is taken over on entry.
    click(kptest::OpEditGround(f));
    state().selection.current = 0;
    kptest::ckShowGrid(f)->click();
    enter();
    const kp::Terrain& t = terrain(0);
    // One point in each of four cells, (0, 0), (1, 0), (2, 2) and (3, 1), none with a coordinate
    // divisible by 32, so the grid lines do not cover them.
    for (const QPoint at : {QPoint(3, 5), QPoint(40, 10), QPoint(70, 80), QPoint(100, 50)}) {
        const kp::TileRef ref = t.ground[t.cellIndex(at.x() / 32, at.y() / 32)];
        // A tile stores its palette indices row by row. The point (70, 80) is at column 6, row 16
        // of its cell, hence byte 16 * 32 + 6 = 518.
        const QRgb want = kptest::fixtureColour(
            m_contents.tiles[std::size_t(ref)][std::size_t(at.y() % 32 * 32 + at.x() % 32)]);
        EXPECT_EQ(kptest::picEdit(f)->image().pixel(at), want) << at.x() << "," << at.y();
    }
    EXPECT_EQ(kptest::picEdit(f)->image().pixel(40, 40), kp::kEmptyColor) << "the cell without a ground tile";
    // x = 32 is the left edge of the second column, where the grid line covers the picture.
    EXPECT_EQ(kptest::picEdit(f)->image().pixel(32, 7), kp::kGridColor);
}

TEST_F(Form1PixelEdit, EveryGuardedCommandRefusesWhileTheModeIsOn) {
    open();
    kp::Form1& f = *m_form;
    enter();
    // Together with the prepared answers and the save path this gives a command that did not
    // refuse all it needs to go through, so a missing guard would show as a changed document or a
    // written file.
    kptest::setModified(*m_form, true);
    m_prompts->answers = {PromptAnswer::Yes, PromptAnswer::Yes};
    m_prompts->saveAnswers = {m_dir.filePath("saved.kp")};
    // auto makes copies here, not references, so the comparison in the loop is against the state
    // before the first command.
    const auto tiles = state().doc.tiles;
    const auto terrains = state().doc.terrains;
    const auto bytes = kptest::fileBytes(QString::fromStdString(m_path));
    for (QPushButton* b : {kptest::cmdNew(f), kptest::cmdOpen(f), kptest::cmdSave(f), kptest::cmdSaveAs(f), kptest::cmdTop(f), kptest::cmdUpper(f), kptest::cmdLower(f),
                           kptest::cmdBottom(f), kptest::cmdCopy(f), kptest::cmdDel(f)}) {
        m_prompts->shown.clear();
        click(b);
        // Exactly one prompt: the refusal has to come before any question about saving or any file
        // dialog.
        ASSERT_EQ(m_prompts->shown.size(), 1) << b->objectName().toStdString();
        EXPECT_EQ(m_prompts->shown[0].message.text, "You mush apply your drawing operations first.");
        EXPECT_EQ(m_prompts->shown[0].message.title, "Apply changes");
        EXPECT_TRUE(state().pixelEditing);
        EXPECT_EQ(state().doc.tiles, tiles);
        EXPECT_EQ(state().doc.terrains, terrains);
    }
    EXPECT_EQ(kptest::fileBytes(QString::fromStdString(m_path)), bytes);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("saved.kp")));
}

TEST_F(Form1PixelEdit, ApplyWithoutDrawingKeepsEveryTileAndLeavesTheMode) {
    open();
    kp::Form1& f = *m_form;
    const auto tiles = state().doc.tiles;
    const auto terrains = state().doc.terrains;
    enter();
    // Apply marks the document modified even though nothing was drawn, but each cell must find its
    // old tile again, so neither the tiles nor their numbers move.
    click(frame().cmdApply);
    EXPECT_FALSE(state().pixelEditing);
    EXPECT_TRUE(state().doc.modified);
    EXPECT_EQ(state().doc.tiles, tiles);
    EXPECT_EQ(state().doc.terrains, terrains);
    // The buffer lives only as long as the mode does.
    EXPECT_TRUE(state().pixelEdit.buffer.isNull());
    EXPECT_TRUE(frame().ChEdit->isEnabled());
    EXPECT_FALSE(frame().ChEdit->isChecked());
    EXPECT_FALSE(frame().cmdApply->isEnabled());
    EXPECT_FALSE(frame().OpPen->isEnabled());
    EXPECT_TRUE(kptest::picList(f)->isEnabled());
    EXPECT_TRUE(kptest::OpEditBlock(f)->isEnabled());
    EXPECT_EQ(kptest::picEdit(f)->cursor().shape(), Qt::ArrowCursor);
    expectCanvasShows(terrain(0), 0, 0);
}

TEST_F(Form1PixelEdit, CancelAsksThenStaysOrDiscards) {
    open();
    const auto tiles = state().doc.tiles;
    const auto terrains = state().doc.terrains;
    enter();
    pickDrawColour(7);
    click(frame().OpPen);
    clickCanvas({5, 6});
    // The mark is set by the stroke itself, not by Apply.
    EXPECT_TRUE(state().doc.modified);
    EXPECT_EQ(bufferPixel({5, 6}), kptest::fixtureColour(7));

    // Used in order: the first click on Cancel is taken back, the second confirmed.
    m_prompts->answers = {PromptAnswer::Cancel, PromptAnswer::Ok};
    click(frame().cmdCancel);
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].message.text, "Are you sure to discard changes?");
    EXPECT_EQ(m_prompts->shown[0].message.buttons, kp::PromptButtons::OkCancel);
    // Taking it back must leave the mode and the drawing as they were, not merely the document.
    EXPECT_TRUE(state().pixelEditing);
    EXPECT_EQ(bufferPixel({5, 6}), kptest::fixtureColour(7));

    click(frame().cmdCancel);
    EXPECT_FALSE(state().pixelEditing);
    EXPECT_EQ(state().doc.tiles, tiles);
    EXPECT_EQ(state().doc.terrains, terrains);
    EXPECT_TRUE(state().doc.modified) << "drawing set it; Cancel leaves it";
    EXPECT_FALSE(frame().cmdCancel->isEnabled());
    expectCanvasShows(terrain(0), 0, 0);
}

TEST_F(Form1PixelEdit, PencilAndFloodFillThroughTheCanvasBecomeNewTilesOnApply) {
    open();
    enter();
    // Entering alone does not count as a change; the first stroke does.
    EXPECT_FALSE(state().doc.modified);
    pickDrawColour(7);
    click(frame().OpPen);
    clickCanvas({5, 6});
    // The empty cell (1, 1) is one area of the empty colour; fill it through the canvas.
    pickDrawColour(9);
    click(frame().OpFiller);
    clickCanvas({40, 50});
    EXPECT_TRUE(kptest::picEdit(*m_form)->isEnabled());
    // The far corner of cell (1, 1), which spans 32 to 63 in both directions. The two checks after
    // it look one pixel beyond its right and left edges.
    EXPECT_EQ(kptest::picEdit(*m_form)->image().pixel(63, 63), kptest::fixtureColour(9));
    EXPECT_NE(bufferPixel({64, 40}), kptest::fixtureColour(9)) << "the fill stays in its area";
    EXPECT_NE(bufferPixel({31, 40}), kptest::fixtureColour(9));
    click(frame().cmdApply);

    kp::Tile pencilled = m_contents.tiles[0];
    // The pencil dot at (5, 6) is byte 6 * 32 + 5 = 197, holding palette index 7.
    pencilled[6 * 32 + 5] = 7;
    kp::Tile filled;
    filled.fill(9);
    const kp::Terrain& t = terrain(0);
    // Six tiles from the fixture and two new ones, appended in cell order: cell 0 gets tile 6, and
    // cell (1, 1), at index 1 * 4 + 1 = 5, gets tile 7.
    ASSERT_EQ(state().doc.tileCount(), 8);
    EXPECT_EQ(t.ground[0], 6);
    EXPECT_EQ(t.ground[5], 7);
    EXPECT_EQ(state().doc.tiles[6], pencilled);
    EXPECT_EQ(state().doc.tiles[7], filled);
    // Changing a shared tile in place would have altered terrain 1 as well; the edited cell gets a
    // new tile for that reason.
    EXPECT_EQ(terrain(1).ground, m_contents.terrains[1].ground) << "tile 0 stays for the other cells";
}

TEST_F(Form1PixelEdit, AFloodFillCrossesCellsAndEveryTouchedCellGetsATile) {
    open();
    click(kptest::OpEditTop(*m_form));
    enter();
    pickDrawColour(9);
    click(frame().OpFiller);
    // The top layer of terrain 0 is empty but for two tiles whose see-through bands reach their edges.
    clickCanvas({5, 5});
    click(frame().cmdApply);

    // Tile 4 is no longer used and goes; tile 5 stays for terrain 1 and becomes 4.
    const kp::KpDocument& doc = state().doc;
    // Of the six old tiles five remain, numbered 0 to 4, and each of the 4 x 3 cells adds one.
    ASSERT_EQ(doc.tileCount(), 5 + 12);
    EXPECT_EQ(terrain(1).top[0], 4);
    kp::Tile filled;
    filled.fill(9);
    for (int cell = 0; cell < 12; ++cell) {
        const kp::TileRef ref = terrain(0).top[std::size_t(cell)];
        // The new tiles follow the kept ones in cell order, so cell 11 names tile 16.
        ASSERT_EQ(ref, 5 + cell) << cell;
        kp::Tile want = filled;
        // The two cells that held tiles 4 and 5. There the fill replaces bytes 0 and 200 with 9
        // and leaves the other bytes standing; the condition is the whole of the "or", not just
        // its second half.
        if (cell == 1 || cell == 6) {
            want = m_contents.tiles[cell == 1 ? 4 : 5];
            for (auto& b : want)
                b = b == 0 || b == 200 ? 9 : b;
        }
        EXPECT_EQ(doc.tiles[std::size_t(ref)], want) << cell;
    }
}

TEST_F(Form1PixelEdit, ApplyOrCancelDuringAFillEndItSafely) {
    open();
    click(kptest::OpEditTop(*m_form));
    state().pixelEdit.fillYieldInterval = std::chrono::milliseconds(0); // yield as often as it can
    const auto tiles = state().doc.tiles;
    const auto terrains = state().doc.terrains;
    // Cancel goes first because it leaves the document as it was, so the Apply round starts from
    // the same tiles. The top layer stays chosen for both rounds.
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "apply" : "cancel");
        enter();
        pickDrawColour(9);
        click(frame().OpFiller);
        // Answers the question that Cancel asks; Apply does not need it.
        m_prompts->answers = {PromptAnswer::Ok};
        // Runs at the fill's first turn of the event loop.
        QTimer::singleShot(0, m_form.get(),
                           [this, apply] { click(apply ? frame().cmdApply : frame().cmdCancel); });
        // Returns only once the fill has ended. The release that follows the press then arrives
        // with the mode already off and must do no harm.
        clickCanvas({5, 5});
        EXPECT_FALSE(state().pixelEditing);
        EXPECT_TRUE(kptest::picEdit(*m_form)->isEnabled());
        const kp::KpDocument& doc = state().doc;
        if (apply) {
            // What the fill had reached was applied; every reference names a tile.
            EXPECT_GT(doc.tileCount(), 5);
            // A complete fill gives 5 + 12 = 17 tiles, as in the test above; fewer means that some
            // cells were never reached.
            EXPECT_LT(doc.tileCount(), 5 + 12) << "the fill was stopped part way";
            for (const kp::Terrain& t : doc.terrains)
                for (const auto* layer : {&t.ground, &t.top})
                    for (const kp::TileRef ref : *layer)
                        EXPECT_LT(ref, doc.tileCount());
        } else {
            EXPECT_EQ(doc.terrains, terrains);
        }
    }
    // The next editing period starts from the document, with nothing left of the stopped fill.
    state().doc.tiles = tiles;
    state().doc.terrains = terrains;
    enter();
    EXPECT_EQ(bufferPixel({5, 5}), kp::kEmptyColor);
    // The last pixel of the 4 x 3 cell terrain, far from where the fill began.
    EXPECT_EQ(bufferPixel({127, 95}), kp::kEmptyColor);
}

TEST_F(Form1PixelEdit, StrokesAreUndoneAndRedoneAndApplyGivesTheSameDocument) {
    open();
    const auto tiles = state().doc.tiles;
    const auto terrains = state().doc.terrains;
    // Filled in the first round and compared in the second, so the plain round has to run first.
    kp::KpDocument plain; // the document after the same strokes with no undo or redo
    for (const bool undoRedo : {false, true}) {
        SCOPED_TRACE(undoRedo ? "with undo and redo" : "plain");
        state().doc.tiles = tiles;
        // Apply has changed the document by the second round; putting tiles and terrains back
        // gives both rounds the same start.
        state().doc.terrains = terrains;
        enter();
        EXPECT_FALSE(m_form->tools().pixelMode().undoStroke()) << "a fresh period has nothing to undo";
        // copy() takes a picture of its own, which later strokes in the buffer do not touch.
        const QImage original = state().pixelEdit.buffer.image().copy();
        pickDrawColour(7);
        click(frame().OpBrush);
        frame().HSPenWidth->setValue(5);
        // A press, two moves and a release, which undo must take back in one step, not point by
        // point.
        drag({10, 10}, {{30, 20}, {90, 70}});
        const QImage brushed = state().pixelEdit.buffer.image().copy();
        pickDrawColour(9);
        click(frame().OpRect);
        drag({20, 50}, {{60, 80}});
        const QImage drawn = state().pixelEdit.buffer.image().copy();
        // Without these two checks a stroke that drew nothing would let the undo comparisons below
        // pass.
        ASSERT_NE(brushed, original);
        ASSERT_NE(drawn, brushed);

        if (undoRedo) {
            EXPECT_TRUE(m_form->tools().pixelMode().undoStroke());
            EXPECT_EQ(state().pixelEdit.buffer.image(), brushed);
            EXPECT_TRUE(m_form->tools().pixelMode().undoStroke());
            EXPECT_EQ(state().pixelEdit.buffer.image(), original);
            // (30, 20) is a point of the brush drag and lies above the rectangle, which starts at
            // y = 50, so it shows the brush stroke alone, both here and after the redo.
            EXPECT_EQ(kptest::picEdit(*m_form)->image().pixel(30, 20), original.pixel(30, 20))
                << "the canvas is redrawn";
            // Two strokes, two steps: a third undo has to report that nothing is left, and
            // likewise a third redo.
            EXPECT_FALSE(m_form->tools().pixelMode().undoStroke());
            EXPECT_TRUE(m_form->tools().pixelMode().redoStroke());
            EXPECT_TRUE(m_form->tools().pixelMode().redoStroke());
            EXPECT_FALSE(m_form->tools().pixelMode().redoStroke());
            EXPECT_EQ(state().pixelEdit.buffer.image(), drawn);
            EXPECT_EQ(kptest::picEdit(*m_form)->image().pixel(30, 20), kptest::fixtureColour(7));
        }
        click(frame().cmdApply);
        ASSERT_FALSE(state().pixelEditing);
        EXPECT_FALSE(m_form->tools().pixelMode().undoStroke()) << "leaving the mode drops the history";
        if (!undoRedo) {
            // Taken after Apply, so it holds finished tiles. The comparisons below are skipped in
            // this round, as they would compare the document with itself.
            plain = state().doc;
            continue;
        }
        EXPECT_EQ(state().doc.tiles, plain.tiles);
        EXPECT_EQ(state().doc.terrains, plain.terrains);
    }
    // Entering again starts with an empty history.
    enter();
    EXPECT_FALSE(m_form->tools().pixelMode().undoStroke());
    EXPECT_FALSE(m_form->tools().pixelMode().redoStroke());
}

TEST_F(Form1PixelEdit, AFloodFillIsOneStepHoweverOftenItGivesWay) {
    open();
    click(kptest::OpEditTop(*m_form));
    // With no interval the fill turns to the event loop at each chance, which is what could split
    // it into several undo steps.
    state().pixelEdit.fillYieldInterval = std::chrono::milliseconds(0); // yield as often as it can
    enter();
    pickDrawColour(7);
    click(frame().OpPen);
    // Gives the history an earlier step, so that one undo can be shown to remove the fill and
    // nothing more.
    clickCanvas({100, 40});
    const QImage before = state().pixelEdit.buffer.image().copy();
    pickDrawColour(9);
    click(frame().OpFiller);
    // At the fill's first turn of the event loop: the button comes up, and undo is asked for.
    bool undoneWhileFilling = true;
    QTimer::singleShot(0, m_form.get(), [this, &undoneWhileFilling] {
        // The release arrives while the fill is still running and must not close the step early;
        // the undo asked for right after it has to be refused.
        mouse(kptest::picEdit(*m_form), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {5, 5});
        undoneWhileFilling = m_form->tools().pixelMode().undoStroke();
    });
    // Only the press is sent here, as the timer sends the release. The call returns after the fill
    // has finished.
    mouse(kptest::picEdit(*m_form), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {5, 5});
    EXPECT_FALSE(undoneWhileFilling);
    const QImage filled = state().pixelEdit.buffer.image().copy();
    ASSERT_EQ(bufferPixel({127, 95}), kptest::fixtureColour(9)) << "the fill reached the far corner";

    EXPECT_TRUE(m_form->tools().pixelMode().undoStroke());
    EXPECT_EQ(state().pixelEdit.buffer.image(), before);
    EXPECT_TRUE(m_form->tools().pixelMode().undoStroke()) << "the pencil dot before the fill";
    EXPECT_FALSE(m_form->tools().pixelMode().undoStroke());
    EXPECT_TRUE(m_form->tools().pixelMode().redoStroke());
    EXPECT_TRUE(m_form->tools().pixelMode().redoStroke());
    // Redo brings back the completed fill, including what was painted after the button came up.
    EXPECT_EQ(state().pixelEdit.buffer.image(), filled);
}

TEST_F(Form1PixelEdit, ApplyThatWouldOverflowTheTileBankWarnsAndKeepsTheDrawing) {
    open();
    // Terrain 2 (20 x 2 cells) is made to name tiles 6 ... 32767 in its layers besides tiles 0 ... 5.
    kp::KpDocument& doc = state().doc;
    // Fills the bank to its limit of 32768 with copies of tile 0, leaving no number for a new
    // tile.
    doc.tiles.resize(kp::kMaxTileCount, m_contents.tiles[0]);
    kp::Terrain& big = doc.terrains[2];
    // 200 * 82 = 16400 cells in each layer, enough for the highest index used below, 32767 / 2 =
    // 16383.
    big = kp::Terrain::blank(200, 82);
    // Odd numbers go to the ground layer, even ones to the top layer: 6 lands in top[3], 7 in
    // ground[3]. Each tile has to be named somewhere, because Apply drops unused tiles and would
    // otherwise find room.
    for (int i = 6; i < kp::kMaxTileCount; ++i)
        (i % 2 ? big.ground : big.top)[std::size_t(i / 2)] = kp::TileRef(i);
    // Copied after the bank was filled, so that a refused Apply is compared with the full
    // document.
    const auto tiles = doc.tiles;
    const auto terrains = doc.terrains;
    enter();
    pickDrawColour(7);
    click(frame().OpPen);
    clickCanvas({40, 45}); // the empty cell of terrain 0 needs a tile of its own

    click(frame().cmdApply);
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].message.title, "Apply changes");
    EXPECT_TRUE(m_prompts->shown[0].message.text.contains("32768"));
    // A refused Apply must not cost the user the drawing: the mode, the button and the buffer
    // stay, and the document is not half changed.
    EXPECT_TRUE(state().pixelEditing);
    EXPECT_TRUE(frame().cmdApply->isEnabled());
    EXPECT_EQ(bufferPixel({40, 45}), kptest::fixtureColour(7));
    EXPECT_EQ(doc.tiles, tiles);
    EXPECT_EQ(doc.terrains, terrains);

    // Erasing the new pixel again makes room: Apply goes through.
    click(frame().OpEraser);
    clickCanvas({40, 45});
    click(frame().cmdApply);
    EXPECT_FALSE(state().pixelEditing);
    // The cell is wholly empty again and needs no tile, so a bank that is exactly full is still
    // accepted.
    EXPECT_EQ(doc.tileCount(), kp::kMaxTileCount);
}

TEST_F(Form1PixelEdit, GetColorPicksFromThePictureAndAMiddleDragOnlyMarksModified) {
    open();
    enter();
    // Clears the mark so that the middle click alone can be seen to set it. No tool was chosen, so
    // the colour picker is active from the start.
    kptest::setModified(*m_form, false);
    clickCanvas({40, 40}, Qt::MiddleButton);
    EXPECT_TRUE(state().doc.modified);
    EXPECT_EQ(state().pixelEdit.colours.drawIndex, 0);
    EXPECT_EQ(state().pixelEdit.colours.secondaryIndex, 0);

    // Byte 3 of tile 0 is index 4; right picks the secondary colour only.
    clickCanvas({3, 0}, Qt::RightButton);
    EXPECT_EQ(state().pixelEdit.colours.secondaryIndex, m_contents.tiles[0][3]);
    EXPECT_EQ(state().pixelEdit.colours.drawIndex, 0);
    // The secondary marker moves with the index: entry 4 is the fifth cell of the first row, at
    // (16, 0).
    EXPECT_EQ(frame().picPal->ShpSFPal()->pos(), kp::paletteGridCell(m_contents.tiles[0][3]));
    // Right of the terrain: no palette entry is white, so index 0.
    clickCanvas({300, 10}, Qt::RightButton);
    EXPECT_EQ(state().pixelEdit.colours.secondaryIndex, 0);
}

TEST_F(Form1PixelEdit, ThePaletteGridPicksWithALoneButtonAndClampsAtItsEdges) {
    open();
    kp::EditTerranFrame& f = frame();
    QWidget* grid = f.picPal;
    // A reference, so each check reads the selection as the last event left it. The mode is never
    // entered: the grid works without it.
    const kp::ColourSelection& colours = state().pixelEdit.colours;
    mouse(grid, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {4, 0});
    EXPECT_EQ(colours.drawIndex, 1);
    // Outside the 64 x 64 grid the position is held to its edge: (300, 200) counts as column 15,
    // row 15, hence 15 * 16 + 15 = 255.
    mouse(grid, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {300, 200});
    EXPECT_EQ(colours.drawIndex, 255);
    EXPECT_EQ(f.picPal->ShpSPal()->pos(), QPoint(60, 60));
    EXPECT_EQ(f.picCol->colour(), kptest::fixtureColour(255));
    // The release picks as well, at its own position: column 0, row 63 / 4 = 15, hence 240.
    mouse(grid, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {3, 63});
    EXPECT_EQ(colours.drawIndex, 240);

    // 9 / 4 = 2 in both directions, so the entry is 2 * 16 + 2 = 34, and only the secondary colour
    // takes it.
    mouse(grid, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {9, 9});
    EXPECT_EQ(colours.secondaryIndex, 34);
    EXPECT_EQ(colours.drawIndex, 240);
    // With two buttons down a move changes neither colour, as it would not be clear which one is
    // meant.
    mouse(grid, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton | Qt::RightButton, {0, 0});
    EXPECT_EQ(colours.secondaryIndex, 34);
    EXPECT_EQ(colours.drawIndex, 240);
    // A release goes by the button let go, even with the left one still down. x = -8 is held to
    // column 0 and y = 5 is row 1, which gives entry 16.
    mouse(grid, QEvent::MouseButtonRelease, Qt::RightButton, Qt::LeftButton, {-8, 5});
    EXPECT_EQ(colours.secondaryIndex, 16);
    EXPECT_EQ(f.picPal->ShpSFPal()->pos(), QPoint(0, 4));
    EXPECT_EQ(f.picFCol->colour(), kptest::fixtureColour(16));
    // Inside the cell at column 5, row 3: entry 3 * 16 + 5 = 53.
    EXPECT_EQ(f.picPal->picture().pixel(4 * 5 + 2, 4 * 3 + 1), kptest::fixtureColour(53));
}

TEST_F(Form1PixelEdit, OpeningAnotherPaletteRedrawsTheGridAndKeepsTheIndices) {
    open();
    pickDrawColour(20);
    // The same file with another palette.
    std::vector<std::uint8_t> bytes = kptest::withFixturePalette(kptest::brixFile(m_contents));
    // Changes one byte in each four-byte entry, so entry 20 gets 255 - 20 = 235 and the other
    // channels stay as they were.
    for (int i = 0; i < 256; ++i)
        bytes[60 + 4 * std::size_t(i)] = std::uint8_t(255 - i); // blue
    const std::string other = kptest::writeFixture(m_dir, "other.kp", bytes);
    // Opens the file by its path, without the dialog.
    m_form->OpenKPAction(QString::fromStdString(other));
    EXPECT_EQ(state().pixelEdit.colours.drawIndex, 20);
    const QRgb twenty = kp::paletteColour(state().doc.palette(), 20);
    // Makes sure that the new palette really differs at this entry; otherwise the two checks below
    // could pass without any redraw.
    EXPECT_NE(twenty, kptest::fixtureColour(20));
    EXPECT_EQ(frame().picPal->picture().pixel(kp::paletteGridCell(20)), twenty);
    EXPECT_EQ(frame().picCol->colour(), twenty);
}

TEST_F(Form1PixelEdit, PenWidthSetsTheSampleDotAndTheShapeBorderAtOnce) {
    start();
    kp::EditTerranFrame& f = frame();
    f.HSPenWidth->setValue(100);
    EXPECT_EQ(state().pixelEdit.colours.penWidth, 100);
    EXPECT_EQ(f.lnDW->thickness(), 100);
    // The canvas figure for shapes has to take the width along with the sample, so that the next
    // shape is previewed with the right border.
    EXPECT_EQ(kptest::picEdit(*m_form)->figures().ShpDraw.borderThickness, 100);
    // While the thumb is dragged.
    f.HSPenWidth->setSliderDown(true);
    // With the slider down this acts like a drag of the thumb: the width has to follow before the
    // thumb is let go.
    f.HSPenWidth->setSliderPosition(37);
    EXPECT_EQ(f.lnDW->thickness(), 37);
    EXPECT_EQ(state().pixelEdit.colours.penWidth, 37);
}

TEST_F(Form1PixelEdit, TheHoverDotFollowsTheBrushAlsoAfterTheModeEnds) {
    open();
    enter();
    click(frame().OpBrush);
    frame().HSPenWidth->setValue(6);
    click(frame().cmdApply);
    // Another view after the mode has ended; the dot still follows the brush chosen before.
    click(kptest::OpEditBlock(*m_form));
    mouse(kptest::picEdit(*m_form), QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {50, 60});
    const kp::LineFigure& dot = kptest::picEdit(*m_form)->figures().lnDraw;
    EXPECT_TRUE(dot.visible);
    // Both ends are at the pointer: the dot is a line without length, and its size comes from the
    // thickness alone.
    EXPECT_EQ(dot.from, QPoint(50, 60));
    EXPECT_EQ(dot.to, QPoint(50, 60));
    // One more than the pen width of 6.
    EXPECT_EQ(dot.thickness, 7);
}

} // namespace
