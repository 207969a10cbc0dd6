// Flips, turns and the terrain's size in the main window, driven through keys, buttons and the canvas
// as a person gives them.

#include "document/kp_writer.h"
#include "document/terrain_resize.h"
#include "document/terrain_transform.h"
#include "form1_fixture.h"
#include "support/cell_points.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

using kp::CellTransform;
using kptest::centre;

// Each test begins with the main window open and active on the fixture file, whose first terrain
// is 4 x 3 cells. The helpers read the session's live working state, so a test captures its
// "before" values ahead of the input it sends.
class Form1Transform : public kptest::Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        start({QStringLiteral("kpstudio"), QString::fromStdString(fixtureFile())});
        m_form->resize(864, 498);
        m_form->activateWindow();
        // Window activation arrives asynchronously, so the set-up waits for it. A failed assertion
        // here also keeps the test body from running against an inactive window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }
    kp::EditorState& state() { return m_form->session().work(); }
    // This is a reference into the live document, not a snapshot. A test that needs the old cells
    // after an edit has to copy the terrain first; an index out of range throws.
    const kp::Terrain& terrain(int t = 0) { return state().doc.terrains.at(std::size_t(t)); }

    void blockMode() { QTest::mouseClick(kptest::OpEditBlock(*m_form), Qt::LeftButton); }
    // The canvas shows the current terrain as the document now holds it (new tiles included).
    void expectCanvasShowsTerrain() {
        // A transform can add tiles the fixture never had, so the expected picture needs the
        // document's present list. Only the tiles are replaced: m_contents.terrains still
        // describes the fixture as it was written.
        m_contents.tiles.assign(state().doc.tiles.begin(), state().doc.tiles.end());
        expectCanvasShows(terrain(), 0, 0);
    }
    // The document as the plain transform leaves it, for comparing with what the window did.
    std::vector<std::uint8_t> transformedBytes(CellTransform t, int index = 0) const {
        // The transform runs on a copy, so the open document stays as it is. Call this before the
        // input under test, because it starts from whatever the document holds at that moment.
        kp::KpDocument doc = m_form->state().doc;
        EXPECT_EQ(kp::transformTerrain(doc, index, t).status, kp::TransformStatus::Done);
        std::vector<std::uint8_t> out;
        EXPECT_TRUE(kp::encodeKp(doc, out).ok());
        return out;
    }
};

TEST_F(Form1Transform, TheButtonsSitWhereTheFrameHadRoom) {
    kp::BlockEditFrame& f = *kptest::frmBlockEdit(*m_form);
    struct Control {
        // A pointer to member lets one table drive the checks for differently named buttons;
        // f.*c.member below picks the actual button from the frame.
        QPushButton* kp::BlockEditFrame::*member;
        const char* name;
        const char* tip;
        QRect place;
    };
    const Control added[] = {
        {&kp::BlockEditFrame::cmdFlipH, "cmdFlipH", "Flip horizontally (X)", {348, 44, 25, 25}},
        {&kp::BlockEditFrame::cmdFlipV, "cmdFlipV", "Flip vertically (Y)", {372, 44, 25, 25}},
        {&kp::BlockEditFrame::cmdRotateCW, "cmdRotateCW", "Rotate clockwise (Z)", {396, 44, 25, 25}},
        {&kp::BlockEditFrame::cmdRotateCCW,
         "cmdRotateCCW",
         "Rotate counter-clockwise (Shift+Z)",
         {420, 44, 25, 25}},
        {&kp::BlockEditFrame::cmdTerrainSize,
         "cmdTerrainSize",
         "Terrain size... (Ctrl+R)",
         {196, 68, 97, 20}},
    };
    const QRect frame(QPoint(0, 0), f.size());
    EXPECT_EQ(f.size(), QSize(502, 89));
    for (const Control& c : added) {
        QPushButton* b = f.*c.member;
        ASSERT_NE(b, nullptr) << c.name;
        // The member and the object name must lead to the same widget, because other code can look
        // the button up by name.
        EXPECT_EQ(b, f.findChild<QPushButton*>(QString::fromLatin1(c.name)));
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(c.tip)) << c.name;
        EXPECT_EQ(b->geometry(), c.place) << c.name;
        EXPECT_TRUE(frame.contains(b->geometry())) << c.name;
        if (b != f.cmdTerrainSize) {
            EXPECT_FALSE(b->icon().isNull()) << c.name;
        }
        // Neighbours share at most the one-pixel edge the frame's buttons always share.
        for (QWidget* other : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // isVisibleTo asks whether the widget would show if the frame did, so the check
            // doesn't depend on the frame being on screen. Hidden siblings may lie in the same
            // place.
            if (other == b || !other->isVisibleTo(&f))
                continue;
            // Shrinking both rectangles by a pixel on each side forgives a shared edge. The
            // buttons at x 348 and 372, each 25 wide, both cover column 372; shrunk, they span 349
            // to 371 and 373 to 395 and no longer meet.
            EXPECT_FALSE(
                b->geometry().adjusted(1, 1, -1, -1).intersects(other->geometry().adjusted(1, 1, -1, -1)))
                << c.name << " and " << other->objectName().toStdString();
        }
    }
    EXPECT_EQ(f.cmdTerrainSize->text(), QStringLiteral("Terrain size..."));
}

TEST_F(Form1Transform, WithNothingSelectedTheKeysAndButtonsTurnTheWholeTerrainAsOneStep) {
    blockMode();
    struct Press {
        const char* name;
        std::function<void()> press;
        CellTransform transform;
    };
    const Press presses[] = {
        {"X", [&] { keys(Qt::Key_X); }, CellTransform::FlipHorizontal},
        {"Y", [&] { keys(Qt::Key_Y); }, CellTransform::FlipVertical},
        {"Z", [&] { keys(Qt::Key_Z); }, CellTransform::RotateClockwise},
        {"Shift+Z", [&] { keys(Qt::Key_Z, Qt::ShiftModifier); }, CellTransform::RotateCounterClockwise},
        {"cmdFlipH", [&] { kptest::frmBlockEdit(*m_form)->cmdFlipH->click(); }, CellTransform::FlipHorizontal},
        {"cmdFlipV", [&] { kptest::frmBlockEdit(*m_form)->cmdFlipV->click(); }, CellTransform::FlipVertical},
        {"cmdRotateCW", [&] { kptest::frmBlockEdit(*m_form)->cmdRotateCW->click(); }, CellTransform::RotateClockwise},
        {"cmdRotateCCW", [&] { kptest::frmBlockEdit(*m_form)->cmdRotateCCW->click(); },
         CellTransform::RotateCounterClockwise},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        const std::vector<std::uint8_t> before = bytes();
        // This has to be worked out before the press, since it transforms the current document.
        // Both it and "before" are taken afresh in each pass, so no case relies on what the last
        // one left.
        const std::vector<std::uint8_t> expected = transformedBytes(p.transform);
        p.press();
        EXPECT_EQ(bytes(), expected);
        // A whole terrain is turned in place; nothing is left floating for a click to put down.
        EXPECT_FALSE(m_form->tools().paste().paste());
        // The selection, the scroll range and the canvas follow the terrain's new size.
        const kp::Terrain& t = terrain();
        // maskRows joins the rows with a slash, so the length is width times height plus height -
        // 1 separators. A 4 x 3 terrain gives 14 characters and, after a quarter turn to 3 x 4,
        // 15.
        EXPECT_EQ(kptest::maskRows(state().blocks.mask()).size(), std::size_t(t.width + 1) * t.height - 1);
        expectCanvasShowsTerrain();
        expectOneStep(before, p.name);
    }
    EXPECT_TRUE(m_prompts->shown.isEmpty());
}

TEST_F(Form1Transform, OutsideBlockModeTheKeysChangeNothing) {
    const std::vector<std::uint8_t> before = bytes();
    for (const int key : {Qt::Key_X, Qt::Key_Y, Qt::Key_Z})
        keys(key);
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(state().doc.modified);
}

TEST_F(Form1Transform, SelectedCellsFloatTurnedUntilAClickPlacesThemAsOneStep) {
    blockMode();
    selectCells({0, 0}, {1, 0});
    // A copy, because terrain() will show the changed cells once the click has placed them.
    const kp::Terrain source = terrain();
    const std::vector<std::uint8_t> before = bytes();
    keys(Qt::Key_Z);
    ASSERT_TRUE(m_form->tools().paste().paste());
    // Two cells side by side, 2 x 1, become 1 x 2 after a quarter turn.
    EXPECT_EQ(m_form->tools().paste().paste()->clip.width, 1);
    EXPECT_EQ(m_form->tools().paste().paste()->clip.height, 2);
    EXPECT_EQ(bytes(), before) << "nothing changes before the click";
    // The canvas shows their place emptied (the background) while the copy floats elsewhere, and the
    // cells beside them as they were.
    mouse(QEvent::MouseMove, centre(3, 1), Qt::NoButton, Qt::NoButton);
    const QImage& canvas = kptest::picEdit(*m_form)->image();
    // With 32-pixel cells, the first two points lie in cell 0 and the last two in cell 1, the pair
    // that was lifted. The copy floats in column 3, from x 96 on, and covers none of the points
    // tested here or below.
    for (const QPoint p : {QPoint(1, 1), QPoint(30, 17), QPoint(40, 2), QPoint(62, 30)})
        EXPECT_EQ(canvas.pixel(p), qRgb(88, 0, 0)) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(70, 5), QPoint(10, 40), QPoint(50, 60)})
        EXPECT_EQ(canvas.pixel(p),
                  kptest::expectedCellPixel(m_contents, terrain(), p.x(), p.y(), qRgb(88, 0, 0)))
            << p.x() << "," << p.y();
    // Esc puts everything back.
    keys(Qt::Key_Escape);
    EXPECT_FALSE(m_form->tools().paste().paste());
    EXPECT_EQ(bytes(), before);

    selectCells({0, 0}, {1, 0});
    keys(Qt::Key_Z);
    // Clockwise puts the left cell, 0, above the right cell, 1. The vertical flip then swaps them,
    // which is why cell 1 is expected in row 1 and cell 0 in row 2.
    keys(Qt::Key_Y); // the floating cells turn again: a quarter clockwise, then upside down
    mouse(QEvent::MouseMove, centre(3, 1), Qt::NoButton, Qt::NoButton);
    click(centre(3, 1));
    EXPECT_FALSE(m_form->tools().paste().paste());
    const kp::Terrain& t = terrain();
    // Their old place is emptied; the two cells stand in column 3, rows 1 and 2, the right one on top.
    for (const int cell : {0, 1}) {
        EXPECT_EQ(t.ground[std::size_t(cell)], kp::kNoTile);
        EXPECT_EQ(t.top[std::size_t(cell)], kp::kNoTile);
        // Lifting empties both tile layers but leaves the attributes behind, so after placing they
        // stand at the old cells and at the new ones.
        EXPECT_EQ(t.attributes[std::size_t(cell)], source.attributes[std::size_t(cell)]);
    }
    EXPECT_EQ(t.attributes[t.cellIndex(3, 1)], source.attributes[1]);
    EXPECT_EQ(t.attributes[t.cellIndex(3, 2)], source.attributes[0]);
    // Cell 1 had a tile on top; turned, its picture is the old one a quarter turn clockwise, flipped.
    const kp::TileRef top = t.top[t.cellIndex(3, 1)];
    ASSERT_NE(top, kp::kNoTile);
    const kp::Tile& old = m_contents.tiles[std::size_t(source.top[1])];
    // Pictures are compared rather than tile numbers, since the turned tile may have a different
    // index. The order matters: rotate first and flip second, as the keys were pressed.
    EXPECT_EQ(state().doc.tiles[std::size_t(top)],
              kp::transformTile(kp::transformTile(old, CellTransform::RotateClockwise, true),
                                CellTransform::FlipVertical, true));
    // The selection moves with the cells, to column 3 of rows 1 and 2.
    EXPECT_EQ(kptest::maskRows(state().blocks.mask()), "..../...#/...#");
    expectOneStep(before, "lift and place");
}

TEST_F(Form1Transform, CtrlRResizesTheCurrentTerrainAsOneStep) {
    // The answer must be in place before the key press, because the scripted prompt replies during
    // it.
    m_prompts->sizeAnswers = {kp::TerrainSize{30, 2, kp::ResizeAnchor::East}};
    const std::vector<std::uint8_t> before = bytes();
    keys(Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].kind, QStringLiteral("size"));
    EXPECT_EQ(m_prompts->shown[0].size, (kp::TerrainSize{4, 3, kp::ResizeAnchor::NorthWest}));
    EXPECT_EQ(terrain().width, 30);
    EXPECT_EQ(terrain().height, 2);
    // The old cells stand at the east edge; the canvas can now scroll across the wider terrain.
    EXPECT_EQ(terrain().ground[26], m_contents.terrains[0].ground[0]);
    // 30 cells of 32 pixels are 960 pixels wide, more than the whole 864-pixel window.
    EXPECT_GT(kptest::picEdit(*m_form)->HSe1()->maximum(), 0);
    expectCanvasShowsTerrain();
    expectOneStep(before, "resize");

    // The button does the same; a cancelled dialog changes nothing.
    m_prompts->shown.clear();
    blockMode();
    const std::vector<std::uint8_t> after = bytes();
    kptest::frmBlockEdit(*m_form)->cmdTerrainSize->click();
    ASSERT_EQ(m_prompts->shown.size(), 1);
    // The dialog opens with the terrain's present size, but its anchor starts at north-west again,
    // not at the east chosen last time.
    EXPECT_EQ(m_prompts->shown[0].size, (kp::TerrainSize{30, 2, kp::ResizeAnchor::NorthWest}));
    EXPECT_EQ(bytes(), after);
}

TEST_F(Form1Transform, ResizeWaitsForPixelEditingToBeApplied) {
    kptest::frmEditTerran(*m_form)->ChEdit->click();
    // Without pixel editing on, the refusal below would not be what is tested, so the test stops
    // here if the click did not start it.
    ASSERT_TRUE(state().pixelEditing);
    keys(Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(m_prompts->shown.size(), 1);
    // The single prompt is this message, so the size dialog never opened, and the width below is
    // still the fixture's 4.
    EXPECT_EQ(m_prompts->shown[0].message.text,
              QStringLiteral("You mush apply your drawing operations first."));
    EXPECT_EQ(terrain().width, 4);
}

} // namespace
