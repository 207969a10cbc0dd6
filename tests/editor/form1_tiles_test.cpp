// The Tiles window in the main window: opening it, its commands on the current terrain's cells and on
// the bank (replacing a tile's uses, merging similar tiles), painting with the chosen tile or several in
// block mode, each as one undo step, and the window following the document.

#include "canvas/odd_cell_marks.h"
#include "document/kp_writer.h"
#include "form1_fixture.h"
#include "support/cell_points.h"
#include "tile_bank/similar_tiles_view.h"
#include "tile_bank/tile_grid_view.h"
#include "tile_bank/tiles_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <memory>
#include <set>

namespace {

using kptest::centre;

// Adds the Tiles window's helpers to the main window fixture. Most tests change the document
// through the window, then compare whole files: expected() builds the bytes from a description and
// saved() reads what Ctrl+S wrote, so an unintended change anywhere in the file shows up as well.
// The accessors look things up in m_form, so open() has to come first.
class Form1Tiles : public kptest::Form1Test {
protected:
    void open() { startOnFixture(); }
    kp::TilesWindow& tiles() { return *kptest::frmTiles(*m_form); }
    kp::Terrain& terrain(int k) { return state().doc.terrains[std::size_t(k)]; }

    void keys(int key, Qt::KeyboardModifiers modifiers = {}) {
        // Keys go where a user's would, to the focused widget, which may sit in the Tiles window.
        // This is how a second F3 reaches its shortcut from the number box; the main window stands
        // in when nothing has the focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_form.get();
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }
    // F3, then the tile's number typed into the focused number box and Enter.
    void openWithTile(int tile) {
        // F3 toggles, so this helper needs the window closed; on an open one it would hide it and
        // the wait below would fail. A failed ASSERT leaves just the helper, and the calling test
        // runs on.
        keys(Qt::Key_F3);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&tiles()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == tiles().spTile; }));
        QTest::keyClicks(tiles().spTile, QString::number(tile));
        QTest::keyClick(tiles().spTile, Qt::Key_Return);
        ASSERT_EQ(tiles().chosenTile(), tile);
    }
    void clickTile(int tile, Qt::KeyboardModifiers modifiers = {}) {
        // The slot's rectangle is in the grid's own coordinates, as mouseClick expects.
        QTest::mouseClick(tiles().picTiles, Qt::LeftButton, modifiers,
                          tiles().picTiles->slotOf(tile).center());
    }
    // A tile's context menu item, as the window makes it for a right click on the tile.
    void chooseFromTileMenu(int tile, int item) {
        // The caller owns the menu. It is never popped up, as the action is triggered directly, so
        // no nested event loop can block the test. Item 0 starts replacing the tile's uses, item 1
        // lists similar tiles.
        const std::unique_ptr<QMenu> menu(tiles().tileMenu(tile));
        ASSERT_GT(menu->actions().size(), item);
        menu->actions()[item]->trigger();
    }
    // Opens another file in the window, written from contents (which become the fixture's contents).
    void openOther(const kptest::FileSpec& contents) {
        m_contents = contents;
        const std::string path = kptest::writeFixture(m_dir, "other.kp", expected(contents));
        // Answers are queued before the click because opening runs inside it and takes them from
        // there.
        m_prompts->openAnswers = {{QString::fromStdString(path)}};
        m_prompts->answers = {kp::PromptAnswer::No};
        click(kptest::cmdOpen(*m_form));
        ASSERT_EQ(state().doc.filePath, path);
    }
    void click(QAbstractButton* button, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(button, Qt::LeftButton, modifiers);
    }

    // What Save writes: the file's bytes after Ctrl+S.
    std::vector<std::uint8_t> saved() {
        // Writes over the file the document was opened from and clears the modified flag, but
        // leaves the undo history usable: tests go on to undo past the save.
        keys(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(state().doc.modified);
        return kptest::fileBytes(QString::fromStdString(state().doc.filePath.string()));
    }
    std::vector<std::uint8_t> expected(const kptest::FileSpec& contents) const {
        // The fixture palette belongs to the expected bytes because the fixture files are written
        // with it; without it a comparison of whole files would fail.
        return kptest::withFixturePalette(kptest::brixFile(contents));
    }
    // The window's counts are those of a fresh count of the document as it is.
    void expectWindowFollows() {
        // Compares with a count made from scratch, so a window that updated its numbers wrongly,
        // or not at all, fails here. The highest number is one less than the tile count, and 0 for
        // an empty bank, where max(0, -1) applies.
        EXPECT_EQ(tiles().uses(), kp::countTileUses(state().doc));
        EXPECT_EQ(tiles().spTile->maximum(), std::max(0, state().doc.tileCount() - 1));
    }
};

TEST_F(Form1Tiles, TheButtonAndF3OpenAndCloseTheToolWindow) {
    open();
    QPushButton* button = kptest::frmBlockEdit(*m_form)->cmdTiles;
    EXPECT_EQ(button->objectName(), "cmdTiles");
    EXPECT_EQ(button->geometry(), QRect(372, 20, 25, 25));
    EXPECT_EQ(button->toolTip(), "Tiles");
    EXPECT_FALSE(button->icon().pixmap(20, 20).isNull());
    // The window is a child of the main window for ownership, yet a window of its own on the
    // screen.
    EXPECT_EQ(tiles().parentWidget(), m_form.get());
    EXPECT_TRUE(tiles().isWindow());
    EXPECT_FALSE(tiles().isVisible());

    keys(Qt::Key_F3);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tiles()));
    EXPECT_EQ(tiles().size(), QSize(520, 440));
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == tiles().spTile; }));
    EXPECT_EQ(tiles().lblTileSummary->text(), "6 of 32,768 tiles, 0 unused, 0 equal to a lower one");
    // While an import or merge runs the main window is disabled, and the Tiles window with it.
    m_form->setEnabled(false);
    EXPECT_FALSE(tiles().cmdFillCells->isEnabled());
    m_form->setEnabled(true);
    EXPECT_TRUE(tiles().cmdFillCells->isEnabled());
    keys(Qt::Key_F3);
    EXPECT_FALSE(tiles().isVisible());

    // Block mode brings up the frame that holds the button, so that it can be clicked.
    kptest::OpEditBlock(*m_form)->click();
    click(button);
    EXPECT_TRUE(tiles().isVisible());
    click(button);
    EXPECT_FALSE(tiles().isVisible());
}

TEST_F(Form1Tiles, FillingSelectedCellsIsOneStepAndSaved) {
    open();
    const std::vector<std::uint8_t> original = bytes();
    kptest::OpEditBlock(*m_form)->click();
    drag({centre(1, 0), centre(2, 1)});
    openWithTile(5);
    tiles().OpTileTop->click();
    click(tiles().cmdFillCells);
    EXPECT_EQ(m_form->history().stepCount(), 1u);
    // Tile 5 had two uses in the top layer, one of them in cell 6, which the fill covers again.
    // The count therefore goes from 2 to 5, not to 6.
    EXPECT_EQ(tiles().uses().top[5], 5); // the four filled cells and one in terrain 1
    expectWindowFollows();

    kptest::FileSpec want = m_contents;
    // Cells are numbered row by row, row * 4 + column in this terrain: (1, 0) and (2, 0) are 1 and
    // 2, (1, 1) and (2, 1) are 5 and 6.
    for (std::size_t n : {1u, 2u, 5u, 6u})
        want.terrains[0].top[n] = 5;
    EXPECT_EQ(saved(), expected(want));

    m_form->undo();
    EXPECT_EQ(bytes(), original);
    expectWindowFollows();
    EXPECT_EQ(tiles().chosenTile(), 5);
}

TEST_F(Form1Tiles, FillingWithoutASelectionSaysSoAndChangesNothing) {
    open();
    keys(Qt::Key_F3);
    const std::vector<std::uint8_t> original = bytes();
    // The first pass runs outside block mode, the second in it with nothing selected; both must
    // end in the same message and add no undo step.
    for (bool blockMode : {false, true}) {
        if (blockMode)
            kptest::OpEditBlock(*m_form)->click(); // an empty selection
        m_prompts->shown.clear();
        click(tiles().cmdFillCells);
        ASSERT_EQ(m_prompts->shown.size(), 1);
        EXPECT_EQ(m_prompts->shown[0].message.text, "Please select a block.");
        EXPECT_EQ(m_prompts->shown[0].message.title, "No blocks are selected.");
        EXPECT_EQ(bytes(), original);
        EXPECT_EQ(m_form->history().stepCount(), 0u);
    }
}

TEST_F(Form1Tiles, SelectingUsesChoosesBlockModeAndShiftAddsThenDeletingThemIsSaved) {
    open();
    openWithTile(0);
    EXPECT_NE(state().editMode, kp::EditMode::Block);
    click(tiles().cmdSelectUses);
    EXPECT_EQ(state().editMode, kp::EditMode::Block);
    EXPECT_TRUE(kptest::OpEditBlock(*m_form)->isChecked());
    EXPECT_TRUE(kptest::frmBlockEdit(*m_form)->isVisible());
    // The text shows the terrain row by row, # for a selected cell and / between rows. Ground tile
    // 0 fills the first column.
    EXPECT_EQ(selection(), "#.../#.../#...");

    tiles().chooseTile(1);
    click(tiles().cmdSelectUses, Qt::ShiftModifier);
    // Shift keeps the cells of tile 0 and adds those of tile 1, cells 1 and 9. The plain click
    // after it starts over with tile 2 alone.
    EXPECT_EQ(selection(), "##../#.../##..");
    tiles().chooseTile(2);
    click(tiles().cmdSelectUses);
    EXPECT_EQ(selection(), "..#./..#./..#.");
    tiles().OpTileTop->click();
    tiles().chooseTile(4);
    click(tiles().cmdSelectUses, Qt::ShiftModifier);
    // The selection holds cells, not layers: top tile 4 in cell 1 joins the cells found in the
    // ground layer before.
    EXPECT_EQ(selection(), ".##./..#./..#.");
    EXPECT_EQ(m_form->history().stepCount(), 0u); // selecting changes no document

    const std::vector<std::uint8_t> original = bytes();
    click(kptest::frmBlockEdit(*m_form)->cmdDelBlock);
    kptest::FileSpec want = m_contents;
    // Deleting empties both layers of a selected cell, whichever layer it was selected through.
    // Attributes are left out of the expected change, so they must survive.
    for (std::size_t n : {1u, 2u, 6u, 10u})
        want.terrains[0].ground[n] = want.terrains[0].top[n] = kp::kNoTile;
    EXPECT_EQ(saved(), expected(want));
    expectWindowFollows();
    m_form->undo();
    EXPECT_EQ(bytes(), original);
    expectWindowFollows();
}

TEST_F(Form1Tiles, PaintingAndClearingAreOneStepEachAndSaved) {
    open();
    const std::vector<std::uint8_t> original = bytes();
    kptest::OpEditBlock(*m_form)->click();
    openWithTile(4);
    tiles().OpTileTop->click();
    tiles().ckPaintTile->click();

    // The jump passes over column 2, yet cell 10 is expected to be painted: a stroke fills the
    // cells between two mouse positions, not just those where an event arrived.
    drag({centre(0, 2), centre(1, 2), centre(3, 2)}); // one move straight from column 1 to 3
    EXPECT_EQ(m_form->history().stepCount(), 1u);
    EXPECT_EQ(selection(), "..../..../....") << "painting does not select";
    drag({centre(2, 1), centre(1, 1)}, Qt::RightButton); // cell 6 held tile 5, cell 5 nothing
    EXPECT_EQ(m_form->history().stepCount(), 2u);
    expectWindowFollows();
    // Beside the terrain nothing is painted, and a press alone paints its cell.
    drag({centre(3, 0), centre(6, 0), centre(6, 5)});
    EXPECT_EQ(m_form->history().stepCount(), 3u);

    kptest::FileSpec want = m_contents;
    // Cells 8 to 11 come from the first stroke and cell 3 from the press of the third, whose other
    // points lie outside the four columns. Cell 6 was cleared by the right button.
    for (std::size_t n : {8u, 9u, 10u, 11u, 3u})
        want.terrains[0].top[n] = 4;
    want.terrains[0].top[6] = kp::kNoTile;
    const std::vector<std::uint8_t> painted = expected(want);
    EXPECT_EQ(saved(), painted);

    m_form->undo();
    m_form->undo();
    m_form->undo();
    EXPECT_EQ(bytes(), original);
    expectWindowFollows();
    // undo(true) goes forward again, so three calls bring back the three strokes.
    m_form->undo(true);
    m_form->undo(true);
    m_form->undo(true);
    EXPECT_EQ(bytes(), painted);

    // Unticked, block mode selects again.
    tiles().ckPaintTile->click();
    drag({centre(0, 0), centre(1, 0)});
    EXPECT_EQ(selection(), "##../..../....");
    EXPECT_EQ(bytes(), painted);
}

TEST_F(Form1Tiles, TheWindowFollowsUndoOpenAndNew) {
    open();
    keys(Qt::Key_F3);
    tiles().chooseTile(3);
    kptest::OpEditBlock(*m_form)->click();
    // Selects all twelve cells. Tile 4 has its single use in this terrain, while the other tiles
    // are also used elsewhere, so deleting leaves exactly one unused.
    drag({centre(0, 0), centre(3, 2)});
    click(kptest::frmBlockEdit(*m_form)->cmdDelBlock);
    expectWindowFollows();
    EXPECT_EQ(tiles().lblTileSummary->text(),
              "6 of 32,768 tiles, 1 unused, 0 equal to a lower one"); // tile 4
    m_form->undo();
    expectWindowFollows();
    EXPECT_EQ(tiles().lblTileSummary->text(), "6 of 32,768 tiles, 0 unused, 0 equal to a lower one");

    // A file of three tiles, two of them equal: the chosen tile 3 is gone, so the last one is chosen.
    kptest::FileSpec small;
    small.tiles = {kptest::fixtureTile(0, false), kptest::fixtureTile(1, false),
                   kptest::fixtureTile(0, false)};
    // Two cells are enough to use all three tiles, ground 0 and 2 and top 1, so the summary has
    // nothing unused and counts tile 2 as equal to tile 0.
    kp::Terrain t = kp::Terrain::blank(2, 1);
    t.ground[0] = 0;
    t.ground[1] = 2;
    t.top[0] = 1;
    small.terrains = {t};
    const std::string other =
        kptest::writeFixture(m_dir, "small.kp", kptest::withFixturePalette(kptest::brixFile(small)));
    m_prompts->openAnswers = {{QString::fromStdString(other)}};
    m_prompts->answers = {kp::PromptAnswer::No};
    click(kptest::cmdOpen(*m_form));
    expectWindowFollows();
    EXPECT_EQ(tiles().chosenTile(), 2);
    EXPECT_EQ(tiles().lblTileSummary->text(), "3 of 32,768 tiles, 0 unused, 1 equal to a lower one");

    click(kptest::cmdNew(*m_form));
    expectWindowFollows();
    // An empty bank has no tile to choose, so the choice becomes kNoTile and filling is disabled.
    EXPECT_EQ(tiles().chosenTile(), kp::kNoTile);
    EXPECT_FALSE(tiles().cmdFillCells->isEnabled());
}

TEST_F(Form1Tiles, ADoubleClickSelectsTheTilesCellsInTheFirstTerrainUsingIt) {
    open();
    keys(Qt::Key_F3);
    // Starts on the last terrain, so landing on terrain 0 shows that the search begins at the
    // first one and not at the current one.
    state().selection = {2, 0};
    tiles().OpTileTop->click();
    kp::TileGridView& grid = *tiles().picTiles;
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, grid.slotOf(4).center());
    EXPECT_EQ(tiles().chosenTile(), 4);
    EXPECT_EQ(state().selection.current, 0);
    EXPECT_EQ(state().editMode, kp::EditMode::Block);
    EXPECT_EQ(selection(), ".#../..../....");

    // A tile no terrain uses in that layer: a beep and nothing else.
    m_prompts->shown.clear();
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, grid.slotOf(1).center());
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].kind, "beep");
    EXPECT_EQ(selection(), ".#../..../....");

    // Tile 4 only at the far end of the 20-cell-wide terrain 2: the canvas scrolls to show it.
    terrain(0).top[1] = kp::kNoTile;
    terrain(2).top[19] = 4;
    // The cells above were written straight into the document, without a command that would tell
    // the window, so it has to be told here.
    tiles().followDocument();
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, grid.slotOf(4).center());
    EXPECT_EQ(state().selection.current, 2);
    EXPECT_EQ(selection(), "...................#/....................");
    QScrollBar* h = kptest::picEdit(*m_form)->HSe1();
    EXPECT_EQ(h->value(), h->maximum());
    // Without this the check above would also pass as 0 == 0, on a canvas wide enough not to
    // scroll.
    EXPECT_GT(h->maximum(), 0);
}

TEST_F(Form1Tiles, WhilePixelsAreEditedTheCommandsAskForApplyFirst) {
    open();
    keys(Qt::Key_F3);
    const std::vector<std::uint8_t> original = bytes();
    kptest::frmEditTerran(*m_form)->ChEdit->click();
    ASSERT_TRUE(state().pixelEditing);
    // Held as functions so that each runs after the prompts are cleared and its own message can be
    // counted. The mode has to stay Ground even for selecting uses, which otherwise switches to
    // block mode.
    const std::function<void()> commands[] = {
        [&] { click(tiles().cmdFillCells); },
        [&] { click(tiles().cmdSelectUses); },
        [&] {
            QTest::mouseDClick(tiles().picTiles, Qt::LeftButton, {}, tiles().picTiles->slotOf(0).center());
        },
    };
    for (const auto& command : commands) {
        m_prompts->shown.clear();
        command();
        ASSERT_EQ(m_prompts->shown.size(), 1);
        EXPECT_EQ(m_prompts->shown[0].message.text, "You mush apply your drawing operations first.");
        EXPECT_EQ(m_prompts->shown[0].message.title, "Apply changes");
        EXPECT_EQ(state().editMode, kp::EditMode::Ground);
    }
    EXPECT_EQ(bytes(), original);
}

TEST_F(Form1Tiles, ReplacingATilesUsesIsOneStepThatTheCountsAndTheCanvasFollow) {
    open();
    keys(Qt::Key_F3);
    const std::vector<std::uint8_t> original = bytes();

    // Esc ends a pick with nothing changed.
    chooseFromTileMenu(1, 0);
    EXPECT_EQ(tiles().replacing(), 1);
    // After Esc the next click is an ordinary choice again. Had the pick stayed active, clicking
    // tile 3 would have replaced tile 1 and added a step.
    QTest::keyClick(&tiles(), Qt::Key_Escape);
    clickTile(3);
    EXPECT_EQ(m_form->history().stepCount(), 0u);
    EXPECT_EQ(tiles().chosenTile(), 3);

    // Tile 1 (ground cells in all three terrains) becomes tile 3; then tile 1 is unused and goes.
    chooseFromTileMenu(1, 0);
    clickTile(3);
    EXPECT_EQ(m_form->history().stepCount(), 1u);
    expectWindowFollows();
    EXPECT_EQ(tiles().lblTileSummary->text(), "5 of 32,768 tiles, 0 unused, 0 equal to a lower one");

    kptest::FileSpec want = m_contents;
    want.tiles.erase(want.tiles.begin() + 1);
    // Works out the expected numbers: uses of 1 become 3, then numbers above 1 drop by one because
    // tile 1 leaves the bank. So 1 ends as 2, and 2, 3, 4 become 1, 2, 3. The order matters, as a
    // use turned into 3 must shift with tile 3 itself; kNoTile means an empty cell and must not
    // shift.
    const auto renumber = [](kp::TileRef& t) {
        if (t == 1)
            t = 3;
        if (t != kp::kNoTile && t > 1)
            --t;
    };
    for (kp::Terrain& t : want.terrains)
        for (std::size_t i = 0; i < t.cellCount(); ++i) {
            renumber(t.ground[i]);
            renumber(t.top[i]);
        }
    // The renumbered terrain refers to the shortened bank, so the fixture's contents are brought
    // in line before the canvas is compared.
    m_contents = want;
    expectCanvasShows(want.terrains[0], 0, 0);
    EXPECT_EQ(saved(), expected(want));

    m_form->undo();
    EXPECT_EQ(bytes(), original);
    expectWindowFollows();
    EXPECT_EQ(tiles().lblTileSummary->text(), "6 of 32,768 tiles, 0 unused, 0 equal to a lower one");
}

TEST_F(Form1Tiles, MergingSimilarTilesIsOneStepAndTheListFollows) {
    open();
    keys(Qt::Key_F3);
    // Tile 2 is tile 0 with three pixels changed and has more uses, so tile 0 goes into it.
    kptest::FileSpec near;
    kp::Tile changed = kptest::fixtureTile(0, false);
    for (std::size_t i : {0u, 40u, 1023u})
        changed[i] = 201;
    near.tiles = {kptest::fixtureTile(0, false), kptest::fixtureTile(1, false), changed};
    kp::Terrain t = kp::Terrain::blank(3, 1);
    t.ground[0] = 0;
    t.ground[1] = t.ground[2] = 2;
    t.top[0] = 1;
    near.terrains = {t};
    openOther(near);
    const std::vector<std::uint8_t> original = bytes();

    chooseFromTileMenu(0, 1);
    kp::SimilarTilesView* similar = tiles().frmSimilarTiles;
    ASSERT_NE(similar, nullptr);
    EXPECT_TRUE(similar->isVisible());
    ASSERT_EQ(similar->pairsFound(), 1u);
    // The pair names the two tiles and the number of pixels in which they differ: 0 and 2, in 3
    // pixels.
    EXPECT_EQ(similar->pairs()[0], (kp::NearTilePair{0, 2, 3}));
    similar->lstSimilarTiles->setCurrentRow(0);
    const QString usedOnceAndTwice = similar->lstSimilarTiles->item(0)->text();
    EXPECT_TRUE(usedOnceAndTwice.endsWith("used 1 and 2 times")) << usedOnceAndTwice.toStdString();

    // Painting a cell with tile 2 changes the uses, not the tiles: the pair stays chosen, its uses follow.
    kptest::OpEditBlock(*m_form)->click();
    tiles().spTile->setValue(2);
    tiles().ckPaintTile->click();
    drag({centre(0, 0)});
    ASSERT_EQ(terrain(0).ground[0], 2);
    EXPECT_EQ(similar->lstSimilarTiles->currentRow(), 0);
    EXPECT_TRUE(similar->cmdMergeTiles->isEnabled());
    EXPECT_TRUE(similar->lstSimilarTiles->item(0)->text().endsWith("used 0 and 3 times"))
        << similar->lstSimilarTiles->item(0)->text().toStdString();
    tiles().ckPaintTile->click();
    m_form->undo();
    EXPECT_EQ(bytes(), original);
    EXPECT_EQ(similar->lstSimilarTiles->item(0)->text(), usedOnceAndTwice);
    EXPECT_EQ(similar->lstSimilarTiles->currentRow(), 0);

    click(similar->cmdMergeTiles);
    // The painting undone before no longer counts, so the merge is the single step.
    EXPECT_EQ(m_form->history().stepCount(), 1u);
    expectWindowFollows();
    EXPECT_EQ(similar->pairsFound(), 0u);
    EXPECT_EQ(similar->lstSimilarTiles->count(), 0);

    kptest::FileSpec want = near;
    // Tile 0 is gone, so the old tile 1 is now 0 and the old tile 2 is now 1. All three ground
    // cells use the merged tile, and the top cell follows its tile to 0.
    want.tiles = {kptest::fixtureTile(1, false), changed};
    for (std::size_t i = 0; i < 3; ++i)
        want.terrains[0].ground[i] = 1;
    want.terrains[0].top[0] = 0;
    EXPECT_EQ(saved(), expected(want));

    m_form->undo();
    EXPECT_EQ(bytes(), original);
    EXPECT_EQ(similar->pairsFound(), 1u);
    EXPECT_EQ(similar->lstSimilarTiles->count(), 1);
}

TEST_F(Form1Tiles, PaintingWithSeveralTilesTakesOnlyThoseInOneStep) {
    open();
    kptest::OpEditBlock(*m_form)->click();
    openWithTile(1);
    tiles().ckPaintTile->click();
    clickTile(3, Qt::ControlModifier);
    clickTile(2, Qt::ControlModifier);
    // Tile 3 was added before tile 2, yet the list comes back in ascending order.
    EXPECT_EQ(tiles().paintTiles(), (std::vector<kp::TileRef>{1, 2, 3}));

    const auto paintAll = [this] {
        // One stroke winds through the three rows, right, left and right again, and covers all
        // twelve cells. The result is the set of different tiles then found in the ground layer.
        drag({centre(0, 0), centre(3, 0), centre(3, 1), centre(0, 1), centre(0, 2), centre(3, 2)});
        const std::vector<kp::TileRef> cells = terrain(0).ground.toVector();
        return std::set<kp::TileRef>(cells.begin(), cells.end());
    };
    std::set<kp::TileRef> painted = paintAll();
    EXPECT_EQ(m_form->history().stepCount(), 1u);
    expectWindowFollows();
    for (kp::TileRef t : painted)
        EXPECT_TRUE(t >= 1 && t <= 3) << t;
    m_form->undo();
    EXPECT_EQ(terrain(0).ground.toVector(), m_contents.terrains[0].ground.toVector());
    // Weighted 17, 19 and 6 of 42, 48 cells painted in four strokes all alike would come up about once in
    // 10^17 runs: the choice varies.
    for (int stroke = 0; stroke < 3; ++stroke) {
        const std::set<kp::TileRef> more = paintAll();
        painted.insert(more.begin(), more.end());
    }
    EXPECT_GE(painted.size(), 2u);
    for (kp::TileRef t : painted)
        EXPECT_TRUE(t >= 1 && t <= 3) << t;
}

TEST_F(Form1Tiles, SetAttributesFromTilesPaintsEachTilesMostCommonAttribute) {
    open();
    kptest::OpEditBlock(*m_form)->click();
    // Top tile 4 is used once, on an attribute-7 cell; top tile 5 twice, on attribute 0; top tile 0 nowhere.
    terrain(0).attributes[1] = 7;
    openWithTile(4);
    tiles().OpTileTop->click();
    tiles().ckPaintTile->click();
    tiles().ckTileAttributes->click();
    drag({centre(0, 2)});
    tiles().chooseTile(5);
    drag({centre(2, 0)}); // cell 2, attribute 3
    // Tile 0 has no use in the top layer and so no attribute to pass on. The 9 shows that the cell
    // keeps its own, where a 0 could also have been written by the stroke.
    terrain(0).attributes[11] = 9;
    tiles().chooseTile(0);
    drag({centre(3, 2)}); // cell 11
    EXPECT_EQ(m_form->history().stepCount(), 3u);
    EXPECT_EQ(terrain(0).top[8], 4);
    EXPECT_EQ(terrain(0).attributes[8], 7);
    EXPECT_EQ(terrain(0).top[2], 5);
    EXPECT_EQ(terrain(0).attributes[2], 0);
    EXPECT_EQ(terrain(0).top[11], 0);
    EXPECT_EQ(terrain(0).attributes[11], 9);

    // Cleared, painting leaves the attributes alone.
    tiles().ckTileAttributes->click();
    tiles().chooseTile(4);
    drag({centre(2, 2)}); // cell 10, attribute 0
    EXPECT_EQ(terrain(0).top[10], 4);
    // Tile 4 now sits on attribute 7 in cells 1 and 8, so a 0 left here proves that the stroke
    // wrote no attribute.
    EXPECT_EQ(terrain(0).attributes[10], 0);
}

TEST_F(Form1Tiles, MarkOddAttributesRingsCellsUnlikeTheirGroundTileAndFollowsPainting) {
    open();
    click(kptest::OpEditAttr(*m_form));
    // Painting an attribute shows the attribute layer; it is shown from the start here.
    kptest::ckShowAttr(*m_form)->setChecked(true);
    QCheckBox* mark = kptest::frmAttr(*m_form)->ckOddAttributes;
    EXPECT_EQ(mark->text(), "Mark odd attributes");
    EXPECT_TRUE(mark->isVisible());
    kp::CanvasView& canvas = *kptest::picEdit(*m_form);
    const QImage plain = canvas.image();

    // Cell (2, 0) has attribute 3 where its ground tile 2 has 0 most often.
    click(mark);
    const QImage marked = canvas.image();
    // Cell (2, 0) covers x 64 to 95 and y 0 to 31. The two points lie on its top and left edges,
    // and the next two show that its centre and the neighbouring cell are unchanged.
    EXPECT_EQ(marked.pixel(64 + 16, 0), kp::kOddCellColor);
    EXPECT_EQ(marked.pixel(64 + 1, 16), kp::kOddCellColor);
    EXPECT_EQ(marked.pixel(64 + 16, 16), plain.pixel(64 + 16, 16));
    EXPECT_EQ(marked.pixel(32 + 16, 1), plain.pixel(32 + 16, 1));

    // Painting attribute 0 there leaves nothing odd.
    state().attribute = 0;
    drag({centre(2, 0)});
    EXPECT_EQ(terrain(0).attributes[2], 0);
    EXPECT_EQ(canvas.image().pixel(64 + 16, 0), plain.pixel(64 + 16, 0));
    m_form->undo();
    // Undo brings back attribute 3, and the ring has to return with it although the box was not
    // touched.
    EXPECT_EQ(canvas.image(), marked);

    click(mark);
    EXPECT_EQ(canvas.image(), plain);
}

} // namespace
