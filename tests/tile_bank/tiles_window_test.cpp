// The Tiles window on its own: its controls in place, the chosen tile across document changes, and what
// it reports.

#include "tile_bank/tile_grid_view.h"
#include "tile_bank/tiles_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

kp::Tile filled(int value) {
    kp::Tile t;
    t.fill(std::uint8_t(value));
    return t;
}

// n tiles, every third one repeating the tile before it; one terrain uses tiles 0 and 3 only.
kp::KpDocument document(int n) {
    kp::KpDocument doc;
    doc.bitmapInfo.header = kp::BitmapInfo::editorHeader();
    // Tiles 2, 5, 8 and so on take the value of the tile before them, so 30 tiles hold 10 repeats.
    for (int k = 0; k < n; ++k)
        doc.tiles.push_back(filled(k % 3 == 2 ? k - 1 : k));
    // The two used tiles lie on different layers and in different cells. The bank needs at least
    // four tiles for the reference to tile 3 to count.
    kp::Terrain t = kp::Terrain::blank(2, 1);
    t.ground[0] = 0;
    t.top[1] = 3;
    doc.terrains.push_back(t);
    return doc;
}

TEST(TilesWindow, ControlsStandInTheirPlaces) {
    kp::TilesWindow w;
    EXPECT_EQ(w.objectName(), "frmTiles");
    EXPECT_EQ(w.windowTitle(), "Tiles");
    // The mask leaves only the window's type; flags for title bar and buttons may differ between
    // platforms.
    EXPECT_EQ(w.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(w.size(), QSize(520, 440));
    struct Control {
        QWidget* widget;
        const char* name;
        // For the number box this is the prefix, as its full text also contains the value.
        QString text;
        QRect place;
    };
    // The order matters: the first seven entries are paired by index with the texts below. The
    // grid and the summary come last because they have no fixed text.
    const Control controls[] = {
        {w.spTile, "spTile", w.spTile->prefix(), {8, 8, 90, 24}},
        {w.OpTileGround, "OpTileGround", w.OpTileGround->text(), {106, 8, 70, 24}},
        {w.OpTileTop, "OpTileTop", w.OpTileTop->text(), {180, 8, 60, 24}},
        {w.cmdFillCells, "cmdFillCells", w.cmdFillCells->text(), {8, 36, 130, 24}},
        {w.cmdSelectUses, "cmdSelectUses", w.cmdSelectUses->text(), {146, 36, 150, 24}},
        {w.ckPaintTile, "ckPaintTile", w.ckPaintTile->text(), {304, 36, 110, 24}},
        {w.ckTileAttributes, "ckTileAttributes", w.ckTileAttributes->text(), {248, 8, 200, 24}},
        {w.picTiles, "picTiles", {}, {8, 68, 504, 340}},
        {w.lblTileSummary, "lblTileSummary", {}, {8, 412, 504, 20}},
    };
    const char* texts[] = {"Tile ",
                           "Ground",
                           "Top",
                           "Fill selected cells",
                           "Select cells using it",
                           "Paint with it",
                           "Set attributes from tiles"};
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        const Control& c = controls[i];
        EXPECT_EQ(c.widget->objectName(), c.name);
        EXPECT_EQ(c.widget->geometry(), c.place) << c.name;
        // Entries past the end of the texts are checked for name and place only.
        if (i < std::size(texts)) {
            EXPECT_EQ(c.text, texts[i]) << c.name;
        }
    }
    EXPECT_TRUE(w.OpTileGround->isChecked());
    EXPECT_EQ(w.layer(), kp::TileLayer::Ground);
    EXPECT_FALSE(w.painting());
    EXPECT_FALSE(w.attributesFromTiles());
    // The grid keeps to the area between the commands and the summary as the window grows.
    w.show();
    w.resize(700, 600);
    // Lets the pending resize and layout events reach the window before the places are read.
    QApplication::processEvents();
    // The window grew by 180 x 160, and so did the grid, from 504 x 340 to 684 x 500. The summary
    // only widens and moves down, from 412 to 572.
    EXPECT_EQ(w.picTiles->geometry(), QRect(8, 68, 684, 500));
    EXPECT_EQ(w.lblTileSummary->geometry(), QRect(8, 572, 684, 20));
    EXPECT_EQ(w.spTile->geometry(), QRect(8, 8, 90, 24));
}

TEST(TilesWindow, FollowsTheDocumentAndKeepsTheChosenTileWhileItExists) {
    kp::KpDocument doc = document(30);
    kp::TilesWindow w;
    w.setDocument(&doc);
    // Tiles 0 and 3 are used, which leaves 28 of the 30 unused.
    EXPECT_EQ(w.lblTileSummary->text(), "30 of 32,768 tiles, 28 unused, 10 equal to a lower one");
    EXPECT_EQ(w.spTile->maximum(), 29);
    EXPECT_EQ(w.chosenTile(), 0);
    w.chooseTile(20);
    EXPECT_EQ(w.spTile->value(), 20);

    // Changes the document behind the window's back. The window notices nothing until
    // followDocument() is called, so this call must come after each edit.
    doc.terrains[0].ground[1] = 20;
    w.followDocument();
    EXPECT_EQ(w.chosenTile(), 20);
    EXPECT_EQ(w.lblTileSummary->text(), "30 of 32,768 tiles, 27 unused, 10 equal to a lower one");
    EXPECT_EQ(w.uses(), kp::countTileUses(doc));

    doc.tiles.resize(12);
    w.followDocument();
    // Tile 20 is gone, so the choice falls back to the last tile left instead of to tile 0.
    EXPECT_EQ(w.chosenTile(), 11);
    EXPECT_EQ(w.spTile->maximum(), 11);
    // The terrain still refers to tile 20, but a reference past the bank counts for nothing, so
    // only tiles 0 and 3 are used. The repeats left are 2, 5, 8 and 11.
    EXPECT_EQ(w.lblTileSummary->text(), "12 of 32,768 tiles, 10 unused, 4 equal to a lower one");

    doc.makeEmpty();
    w.followDocument();
    // An empty bank has no tile to choose, and the two commands that need one are disabled.
    EXPECT_EQ(w.chosenTile(), kp::kNoTile);
    EXPECT_FALSE(w.cmdFillCells->isEnabled());
    EXPECT_FALSE(w.cmdSelectUses->isEnabled());
    EXPECT_EQ(w.lblTileSummary->text(), "0 of 32,768 tiles, 0 unused, 0 equal to a lower one");
    // Choosing a tile that does not exist is ignored, even tile 0.
    w.chooseTile(0);
    EXPECT_EQ(w.chosenTile(), kp::kNoTile);
}

TEST(TilesWindow, TheSummaryWarnsPastNineTenthsOfTheTileLimit) {
    kp::KpDocument doc = document(3);
    kp::TilesWindow w;
    w.setDocument(&doc);
    const QColor normal = w.lblTileSummary->palette().color(QPalette::WindowText);
    // If the normal text already had the warning's colour, the comparisons below could not tell
    // the two states apart.
    ASSERT_NE(normal, QColor::fromRgb(kp::kTileLimitWarning));
    const struct {
        int tiles;
        bool warns;
    } cases[] = {{29491, false}, {29492, true}, {32768, true}, {100, false}};
    // The last case goes from a full bank back to 100 tiles, so the colour and the bold font must
    // also be taken back, not only set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tiles);
        doc.tiles.resize(std::size_t(c.tiles));
        w.followDocument();
        EXPECT_TRUE(w.lblTileSummary->text().startsWith(QString::number(c.tiles) + " of 32,768 tiles"))
            << w.lblTileSummary->text().toStdString();
        EXPECT_EQ(w.lblTileSummary->palette().color(QPalette::WindowText),
                  c.warns ? QColor::fromRgb(kp::kTileLimitWarning) : normal);
        EXPECT_EQ(w.lblTileSummary->font().bold(), c.warns);
    }
}

TEST(TilesWindow, SetAttributesFromTilesIsReported) {
    kp::TilesWindow w;
    QSignalSpy changed(&w, &kp::TilesWindow::attributesFromTilesChanged);
    QTest::mouseClick(w.ckTileAttributes, Qt::LeftButton);
    EXPECT_TRUE(w.attributesFromTiles());
    QTest::mouseClick(w.ckTileAttributes, Qt::LeftButton);
    EXPECT_FALSE(w.attributesFromTiles());
    // One signal per click, each carrying the new state of the box.
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[0][0].toBool(), true);
    EXPECT_EQ(changed[1][0].toBool(), false);
}

TEST(TilesWindow, ATypedNumberAndEnterChoosesTheTile) {
    kp::KpDocument doc = document(500);
    kp::TilesWindow w;
    w.setDocument(&doc);
    w.show();
    // Focus and key presses need a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.spTile->setFocus();
    // Typing replaces the selected number; otherwise the digits would be added to the 0 already
    // there.
    w.spTile->selectAll();
    QTest::keyClicks(w.spTile, QStringLiteral("417"));
    EXPECT_EQ(w.chosenTile(), 0); // not before Enter
    QTest::keyClick(w.spTile, Qt::Key_Return);
    EXPECT_EQ(w.chosenTile(), 417);
    // The grid scrolled to show it, framed.
    const QRect slot = w.picTiles->slotOf(417);
    // Slot positions are relative to the grid and move as it scrolls, so a slot within the
    // widget's height means that the tile is in view.
    EXPECT_GE(slot.top(), 0);
    EXPECT_LE(slot.bottom(), w.picTiles->height() - 1);
    // Draws at once instead of waiting for the event loop, so that the picture read next shows the
    // new choice.
    w.picTiles->repaint();
    EXPECT_EQ(w.picTiles->image().pixel(slot.topLeft()), 0xFFFF0000u);
}

TEST(TilesWindow, GridClicksChooseAndADoubleClickActivates) {
    kp::KpDocument doc = document(40);
    kp::TilesWindow w;
    w.setDocument(&doc);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QSignalSpy activated(&w, &kp::TilesWindow::tileActivated);
    const QPoint tile17 = w.picTiles->slotOf(17).center();
    QTest::mouseClick(w.picTiles, Qt::LeftButton, {}, tile17);
    EXPECT_EQ(w.chosenTile(), 17);
    // A single click only chooses; activation takes a double click or Enter.
    EXPECT_EQ(activated.count(), 0);
    // The double click chooses tile 5 as well as activating it, so a receiver of the signal finds
    // the choice already made.
    QTest::mouseDClick(w.picTiles, Qt::LeftButton, {}, w.picTiles->slotOf(5).center());
    EXPECT_EQ(w.chosenTile(), 5);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 5);
    // Keys on the grid move the choice; Enter acts as a double click.
    w.picTiles->setFocus();
    QTest::keyClick(w.picTiles, Qt::Key_Right);
    EXPECT_EQ(w.chosenTile(), 6);
    QTest::keyClick(w.picTiles, Qt::Key_Down);
    // Down adds one row, that is the number of columns. It is computed from the slot area because
    // the scroll bar's width depends on the style.
    EXPECT_EQ(w.chosenTile(), 6 + w.picTiles->slotArea().width() / 36);
    QTest::keyClick(w.picTiles, Qt::Key_Home);
    QTest::keyClick(w.picTiles, Qt::Key_Return);
    ASSERT_EQ(activated.count(), 2);
    // Home moved the choice to tile 0 before Enter was pressed, and the signal carries that tile.
    EXPECT_EQ(activated.at(1).at(0).toInt(), 0);
    QTest::keyClick(w.picTiles, Qt::Key_End);
    EXPECT_EQ(w.chosenTile(), 39);
    EXPECT_EQ(w.spTile->value(), 39);
    // Right of the last column and below the last tile nothing is chosen.
    QTest::mouseClick(w.picTiles, Qt::LeftButton, {}, QPoint(w.picTiles->width() - 20, 5));
    // The 40 tiles end after a few rows of 36 pixels, far above this point, so the click hits no
    // tile and the choice of 39 stays.
    QTest::mouseClick(w.picTiles, Qt::LeftButton, {}, QPoint(5, w.picTiles->height() - 5));
    EXPECT_EQ(w.chosenTile(), 39);
}

TEST(TilesWindow, SelectUsesSaysWhetherShiftWasHeld) {
    kp::KpDocument doc = document(4);
    kp::TilesWindow w;
    w.setDocument(&doc);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QSignalSpy select(&w, &kp::TilesWindow::selectUsesClicked);
    QSignalSpy fill(&w, &kp::TilesWindow::fillClicked);
    QTest::mouseClick(w.cmdSelectUses, Qt::LeftButton);
    QTest::mouseClick(w.cmdSelectUses, Qt::LeftButton, Qt::ShiftModifier);
    // A third click without Shift shows that the key is read at each click and not remembered from
    // the one before.
    QTest::mouseClick(w.cmdSelectUses, Qt::LeftButton);
    QTest::mouseClick(w.cmdFillCells, Qt::LeftButton);
    ASSERT_EQ(select.count(), 3);
    EXPECT_FALSE(select.at(0).at(0).toBool());
    EXPECT_TRUE(select.at(1).at(0).toBool());
    EXPECT_FALSE(select.at(2).at(0).toBool());
    EXPECT_EQ(fill.count(), 1);
    // These two are switched by click() on the button itself, without mouse events, and the window
    // must report the new layer and mode all the same.
    w.OpTileTop->click();
    w.ckPaintTile->click();
    EXPECT_EQ(w.layer(), kp::TileLayer::Top);
    EXPECT_TRUE(w.painting());
}

} // namespace

namespace {

using TileRefs = std::vector<kp::TileRef>;

// The position is looked up at the moment of the click, so it follows the current scrolling. The
// tile has to be in view, or the click would miss the grid.
void clickTile(kp::TilesWindow& w, int tile, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(w.picTiles, Qt::LeftButton, modifiers, w.picTiles->slotOf(tile).center());
}

// Reads the corner pixel of the slot, which belongs to the border and not to the tile's picture.
// It shows a frame's colour, or the background when the tile has none.
QRgb frameAt(kp::TilesWindow& w, int tile) {
    w.picTiles->repaint();
    return w.picTiles->image().pixel(w.picTiles->slotOf(tile).topLeft());
}

} // namespace

TEST(TilesWindow, CtrlClickAddsTilesToPaintWithWhilePainting) {
    kp::KpDocument doc = document(30);
    kp::TilesWindow w;
    w.setDocument(&doc);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    // Not painting: Ctrl+click chooses as a click does.
    clickTile(w, 4, Qt::ControlModifier);
    // The earlier choice, tile 0, is replaced and not kept beside tile 4.
    EXPECT_EQ(w.paintTiles(), (TileRefs{4}));

    QTest::mouseClick(w.ckPaintTile, Qt::LeftButton);
    clickTile(w, 9);
    clickTile(w, 2, Qt::ControlModifier);
    clickTile(w, 15, Qt::ControlModifier);
    // Ctrl+click adds to the tiles to paint with but leaves the chosen tile as it was, which the
    // fill and select commands go by.
    EXPECT_EQ(w.chosenTile(), 9);
    // The list is in ascending order whatever the order of the clicks, here 9, 2 and 15, and it
    // includes the chosen tile.
    EXPECT_EQ(w.paintTiles(), (TileRefs{2, 9, 15}));
    // The chosen tile and the added ones get different frames, and a tile in neither group gets
    // none.
    EXPECT_EQ(frameAt(w, 9), kp::kChosenFrame);
    EXPECT_EQ(frameAt(w, 2), kp::kAlsoChosenFrame);
    EXPECT_EQ(frameAt(w, 15), kp::kAlsoChosenFrame);
    EXPECT_EQ(frameAt(w, 3), kp::kTileGridBackground);

    // A second Ctrl+click takes a tile out; one on the chosen tile changes nothing.
    clickTile(w, 2, Qt::ControlModifier);
    clickTile(w, 9, Qt::ControlModifier);
    EXPECT_EQ(w.paintTiles(), (TileRefs{9, 15}));
    EXPECT_EQ(frameAt(w, 2), kp::kTileGridBackground);

    // Choosing an added tile through the number leaves it once in the list.
    w.chooseTile(15);
    // Tile 9 leaves the list with the change of choice, and tile 15 goes from added to chosen
    // without being listed twice.
    EXPECT_EQ(w.paintTiles(), (TileRefs{15}));

    // A plain click starts again from one tile.
    clickTile(w, 20, Qt::ControlModifier);
    clickTile(w, 7);
    EXPECT_EQ(w.paintTiles(), (TileRefs{7}));

    // Tiles the bank no longer has drop out, and turning painting off drops the rest.
    clickTile(w, 25, Qt::ControlModifier);
    clickTile(w, 12, Qt::ControlModifier);
    // The list held 7, 12 and 25 before the bank shrank to 20 tiles; only 25 lies past the new
    // end.
    doc.tiles.resize(20);
    w.followDocument();
    EXPECT_EQ(w.paintTiles(), (TileRefs{7, 12}));
    QTest::mouseClick(w.ckPaintTile, Qt::LeftButton);
    // The chosen tile outlives the end of painting, as it is also the one for the other commands.
    EXPECT_EQ(w.paintTiles(), (TileRefs{7}));
    EXPECT_EQ(frameAt(w, 12), kp::kTileGridBackground);

    doc.makeEmpty();
    w.followDocument();
    // With no chosen tile the list is empty and does not contain kNoTile.
    EXPECT_TRUE(w.paintTiles().empty());
}

TEST(TilesWindow, ReplaceItsUsesWithPicksTheTileToUseInstead) {
    kp::KpDocument doc = document(30);
    kp::TilesWindow w;
    w.setDocument(&doc);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // A tile that takes no part in the replacement, so that a pick which wrongly changed the
    // choice would show.
    w.chooseTile(1);
    QSignalSpy replace(&w, &kp::TilesWindow::replaceUsesRequested);
    QSignalSpy similar(&w, &kp::TilesWindow::similarTilesRequested);
    // Kept to check that the prompt gives way to the usual text once a pick has ended.
    const QString summary = w.lblTileSummary->text();

    // The grid asks for the menu over a tile, not beside the tiles.
    QSignalSpy menuAsked(w.picTiles, &kp::TileGridView::tileMenuRequested);
    QContextMenuEvent over(QContextMenuEvent::Mouse, w.picTiles->slotOf(3).center(),
                           w.picTiles->mapToGlobal(w.picTiles->slotOf(3).center()));
    // sendEvent() delivers at once, so the signal can be counted without running the event loop.
    QApplication::sendEvent(w.picTiles, &over);
    QContextMenuEvent beside(QContextMenuEvent::Mouse, QPoint(5, w.picTiles->height() - 5),
                             w.picTiles->mapToGlobal(QPoint(5, w.picTiles->height() - 5)));
    QApplication::sendEvent(w.picTiles, &beside);
    ASSERT_EQ(menuAsked.size(), 1);
    EXPECT_EQ(menuAsked[0][0].toInt(), 3);

    // The caller owns the menu. It is kept to the end because its actions are triggered again
    // below, and being declared after the window it is deleted before it.
    std::unique_ptr<QMenu> menu(w.tileMenu(3));
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "Replace its uses with...");
    EXPECT_EQ(actions[1]->text(), "Similar tiles...");

    // The action remembers the tile its menu was made for, so the pick concerns tile 3 although
    // tile 1 is chosen.
    actions[0]->trigger();
    EXPECT_EQ(w.replacing(), 3);
    EXPECT_EQ(w.lblTileSummary->text(), "Click the tile to use instead of tile 3 (Esc cancels)");
    EXPECT_EQ(w.picTiles->cursor().shape(), Qt::PointingHandCursor);
    clickTile(w, 8);
    ASSERT_EQ(replace.size(), 1);
    EXPECT_EQ(replace[0][0].toInt(), 3);
    // The first argument is the tile to be replaced, the second the one to use instead.
    EXPECT_EQ(replace[0][1].toInt(), 8);
    EXPECT_EQ(w.replacing(), -1);
    EXPECT_EQ(w.chosenTile(), 1) << "the pick chooses nothing";
    EXPECT_EQ(w.lblTileSummary->text(), summary);
    EXPECT_EQ(w.picTiles->cursor().shape(), Qt::ArrowCursor);

    // Esc cancels, from the grid or the tile number; a click on the same tile ends the pick unasked.
    for (QWidget* target : std::initializer_list<QWidget*>{w.picTiles, w.spTile}) {
        w.beginReplacePick(5);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_EQ(w.replacing(), -1);
        clickTile(w, 6);
        EXPECT_EQ(w.chosenTile(), 6) << "a click after the pick chooses again";
    }
    w.beginReplacePick(5);
    // Ctrl makes no difference to a pick. A tile cannot replace itself, so the pick ends without a
    // request and the count of signals stays at 1.
    clickTile(w, 5, Qt::ControlModifier);
    EXPECT_EQ(w.replacing(), -1);
    EXPECT_EQ(replace.size(), 1);
    EXPECT_EQ(w.lblTileSummary->text(), summary);

    // A pick of a tile the bank loses ends with it.
    w.beginReplacePick(29);
    doc.tiles.resize(20);
    w.followDocument();
    // Tile 29 went away with the shorter bank, and a pick kept open would ask to replace a tile
    // that no longer exists.
    EXPECT_EQ(w.replacing(), -1);
    // So does one of a window that closes.
    w.beginReplacePick(2);
    w.close();
    EXPECT_EQ(w.replacing(), -1);

    // The menu's action still reports when the window is closed, since the window object lives on.
    actions[1]->trigger();
    EXPECT_EQ(similar.size(), 1);
}

TEST(TilesWindow, PaintChoiceCarriesTheTilesTheirWeightsAndTheAttributes) {
    kp::KpDocument doc = document(30);
    // Tile 0 on the ground of both cells (attributes 9 and 5), tile 3 on top of the second.
    doc.terrains[0].ground[1] = 0;
    // The two cells hold tile 0 under different attributes, once each, which sets up the tie
    // checked below.
    doc.terrains[0].attributes = std::vector<std::uint8_t>{9, 5};
    kp::TilesWindow w;
    w.setDocument(&doc);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    kp::TileChoice one = w.paintChoice();
    EXPECT_EQ(one.layer, kp::TileLayer::Ground);
    EXPECT_EQ(one.tile, 0);
    // With a single tile the variety stays empty and the tile field alone says what to paint.
    EXPECT_TRUE(one.variety.empty()) << "one tile paints as it always did";
    EXPECT_TRUE(one.attributes.empty());

    QTest::mouseClick(w.ckPaintTile, Qt::LeftButton);
    clickTile(w, 3, Qt::ControlModifier);
    const kp::TileChoice two = w.paintChoice();
    // Both tiles are in the list, the chosen one included, so a stroke can also land on tile 0.
    EXPECT_EQ(two.variety.tiles(), (std::vector<std::int32_t>{0, 3}));
    // Weights 2 + 1 and 1 + 1.
    std::mt19937 generator(7);
    int zeros = 0;
    for (int i = 0; i < 10000; ++i)
        zeros += two.variety.pick(generator) == 0;
    // Tile 0 weighs 3 of 5, so 6000 of 10000 picks are expected. The standard deviation is about
    // 49, which makes the margin of 250 about five of them.
    EXPECT_NEAR(zeros, 6000, 250);

    QTest::mouseClick(w.ckTileAttributes, Qt::LeftButton);
    const kp::TileChoice ground = w.paintChoice();
    // One entry for each tile in the bank, so that a tile number can be used as the index.
    ASSERT_EQ(ground.attributes.size(), 30u);
    EXPECT_EQ(ground.attributes[0], 5) << "a tie goes to the lower value";
    // Tile 3 lies on no ground cell, so the ground layer offers no attribute for it. Attributes
    // are gathered for the chosen layer only.
    EXPECT_EQ(ground.attributes[3], -1);
    QTest::mouseClick(w.OpTileTop, Qt::LeftButton);
    const kp::TileChoice top = w.paintChoice();
    EXPECT_EQ(top.layer, kp::TileLayer::Top);
    // Tile 3 lies on top of the second cell, whose attribute is 5. Switching the layer swaps which
    // of the two tiles has an attribute.
    EXPECT_EQ(top.attributes[3], 5);
    EXPECT_EQ(top.attributes[0], -1);
}
