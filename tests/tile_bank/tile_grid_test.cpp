// The grid of tiles: its layout, texts, picture, and where the Tiles window goes.

#include "support/document_builder.h"
#include "tile_bank/tile_grid.h"

#include <gtest/gtest.h>

namespace {

using kp::TileGridLayout;

// A slot is 36 pixels square and only whole slots count. For 487 x 344 that gives 487 / 36 = 13
// columns and 344 / 36 = 9 rows in view; 30 tiles then need 3 rows, the last one partly filled.
TEST(TileGrid, LayoutFitsWholeSlotsAndScrollsByRows) {
    struct Case {
        QSize area;
        int tiles;
        int columns;
        int rows;
        // Whole rows only: an area 10 pixels high shows 0 of them, while the column count stays at
        // 1 even when the area is narrower than a slot.
        int visibleRows;
        // The largest first row that scrolling may reach, rows - visibleRows but not below 0. With
        // 30000 tiles it is 2308 - 9 = 2299; with 3 rows and 9 in view it is 0.
        int maxFirstRow;
    };
    const Case cases[] = {
        {{487, 344}, 30, 13, 3, 9, 0}, {{487, 344}, 30000, 13, 2308, 9, 2299},
        {{36, 36}, 5, 1, 5, 1, 4},     {{35, 10}, 3, 1, 3, 0, 3},
        {{72, 72}, 0, 2, 0, 2, 0},     {{1000, 100}, 27, 27, 1, 2, 0},
    };
    for (const Case& c : cases) {
        const TileGridLayout l = TileGridLayout::of(c.area, c.tiles);
        EXPECT_EQ(l.columns, c.columns);
        EXPECT_EQ(l.rows, c.rows);
        EXPECT_EQ(l.visibleRows, c.visibleRows);
        EXPECT_EQ(l.maxFirstRow, c.maxFirstRow);
    }
}

// slot() and tileAt() must be inverses of each other for the same first row, or a click would
// choose a tile other than the one drawn under the mouse.
TEST(TileGrid, SlotsAndHitsAgree) {
    const TileGridLayout l = TileGridLayout::of({487, 344}, 100);
    EXPECT_EQ(l.slot(0, 0), QRect(0, 0, 36, 36));
    EXPECT_EQ(l.slot(14, 0), QRect(36, 36, 36, 36));
    // The second argument is the first row in view. Tile 14 sits in column 1 of row 1, so
    // scrolling by one row lifts its slot from y = 36 to y = 0.
    EXPECT_EQ(l.slot(14, 1), QRect(36, 0, 36, 36));
    // The expression 26 * first / 2 gives the first tile in view: 0 unscrolled, and 26 = 2 * 13
    // when two rows are scrolled away. Tiles 38 and 39 lie on either side of a row break, and 99
    // is the last tile.
    for (int first : {0, 2})
        for (int tile : {26 * first / 2, 38, 39, 40, 99}) {
            const QRect s = l.slot(tile, first);
            EXPECT_EQ(l.tileAt(s.topLeft(), first, 100), tile);
            // QRect::bottomRight() is the last pixel inside the rectangle, so both extreme corners
            // of a slot must still hit its tile.
            EXPECT_EQ(l.tileAt(s.bottomRight(), first, 100), tile);
        }
    EXPECT_EQ(l.tileAt({13 * 36 + 1, 5}, 0, 100), -1); // right of the last column
    EXPECT_EQ(l.tileAt({5, 7 * 36 + 2}, 0, 100), 91);  // row 7 holds tiles 91 ... 99 only
    // Column 8 of row 7 is 7 * 13 + 8 = 99, the last tile. The next slot to the right would be
    // tile 100, which does not exist, so the hit there is -1.
    EXPECT_EQ(l.tileAt({8 * 36 + 2, 7 * 36 + 2}, 0, 100), 99);
    EXPECT_EQ(l.tileAt({9 * 36 + 2, 7 * 36 + 2}, 0, 100), -1);
    // Integer division rounds -1 / 36 to 0, so a negative position needs a check of its own or it
    // would count as column 0.
    EXPECT_EQ(l.tileAt({-1, 4}, 0, 100), -1);
}

// The second argument is the current first row, which stays when the tile's row is already in
// view. A row below the view becomes the last visible one, as in 50 - 9 + 1 = 42, and a row above
// it becomes the first, as with row 3.
TEST(TileGrid, ShowingATileScrollsAsLittleAsNeeded) {
    const TileGridLayout l = TileGridLayout::of({487, 344}, 1300); // 100 rows, 9 visible
    EXPECT_EQ(l.firstRowShowing(5 * 13, 0), 0);
    EXPECT_EQ(l.firstRowShowing(9 * 13, 0), 1);
    EXPECT_EQ(l.firstRowShowing(50 * 13 + 3, 10), 42);
    EXPECT_EQ(l.firstRowShowing(3 * 13, 10), 3);
    EXPECT_EQ(l.firstRowShowing(1299, 0), 91);
}

TEST(TileGrid, KeysMoveTheChoiceWithinTheBank) {
    const TileGridLayout l = TileGridLayout::of({487, 344}, 100); // 13 columns, 9 rows in view
    struct Case {
        int from;
        int key;
        int to;
    };
    // Down from 90 would reach 103, past the bank, so the choice stays, while 86 + 13 = 99 still
    // exists. The page keys stop at the ends instead of staying: 20 + 9 * 13 = 137 becomes 99, and
    // 99 - 117 becomes 0. Other keys leave the choice alone.
    const Case cases[] = {
        {20, Qt::Key_Left, 19},     {0, Qt::Key_Left, 0},      {20, Qt::Key_Right, 21},
        {99, Qt::Key_Right, 99},    {20, Qt::Key_Up, 7},       {5, Qt::Key_Up, 5},
        {20, Qt::Key_Down, 33},     {90, Qt::Key_Down, 90},    {86, Qt::Key_Down, 99},
        {20, Qt::Key_PageDown, 99}, {5, Qt::Key_PageDown, 99}, {99, Qt::Key_PageUp, 0},
        {50, Qt::Key_Home, 0},      {50, Qt::Key_End, 99},     {50, Qt::Key_A, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(l.tileAfterKey(c.from, c.key, 100), c.to) << c.from << " key " << c.key;
    // With 300 tiles a page fits without being cut short: 20 + 9 * 13 = 137, in the same column 7,
    // and Page Up leads back to 20.
    EXPECT_EQ(TileGridLayout::of({487, 344}, 300).tileAfterKey(20, Qt::Key_PageDown, 300), 137);
    EXPECT_EQ(TileGridLayout::of({487, 344}, 300).tileAfterKey(137, Qt::Key_PageUp, 300), 20);
}

// Builds use counts by hand, one entry per tile in each list, so the three lists must be equally
// long. An entry of same that equals its own index means the tile repeats no lower one.
kp::TileUses uses(std::vector<std::int32_t> ground, std::vector<std::int32_t> top,
                  std::vector<std::int32_t> same) {
    kp::TileUses u;
    u.ground = std::move(ground);
    u.top = std::move(top);
    u.sameAs = std::move(same);
    // The totals are derived from the lists after they are filled, because tileCount(), unused()
    // and repeats() describe what the lists hold. Each true answer adds 1.
    for (int i = 0; i < u.tileCount(); ++i) {
        u.unusedCount += u.unused(i);
        u.repeatCount += u.repeats(i);
    }
    return u;
}

TEST(TileGrid, ToolTipsAndSummarySayTheUses) {
    const kp::TileUses u = uses({3, 0, 0, 1}, {1, 0, 2, 0}, {0, 1, 2, 0});
    EXPECT_EQ(kp::tileToolTip(u, 0), "Tile 0: 3 ground, 1 top uses");
    EXPECT_EQ(kp::tileToolTip(u, 1), "Tile 1: unused");
    EXPECT_EQ(kp::tileToolTip(u, 2), "Tile 2: 0 ground, 2 top uses");
    EXPECT_EQ(kp::tileToolTip(u, 3), "Tile 3: 1 ground, 0 top uses, same as tile 0");
    // Both remarks can apply to one tile: tile 1 has no uses and also equals tile 0.
    EXPECT_EQ(kp::tileToolTip(uses({0, 0}, {0, 0}, {0, 0}), 1), "Tile 1: unused, same as tile 0");
    // Tile 4 is one past the end of a bank of four and gets an empty text.
    EXPECT_EQ(kp::tileToolTip(u, 4), "");
    EXPECT_EQ(kp::tileSummary(u), "4 of 32,768 tiles, 1 unused, 1 equal to a lower one");
    EXPECT_EQ(kp::tileSummary(kp::TileUses{}), "0 of 32,768 tiles, 0 unused, 0 equal to a lower one");
    // The warning starts past nine tenths of the 32,768.
    for (const auto& [count, near] : {std::pair{0, false}, {29491, false}, {29492, true}, {32768, true}})
        EXPECT_EQ(kp::nearTileLimit(count), near) << count;
}

// Tile k: pixel (x, y) of its picture is palette index (x + 3y + 40k) % 256; entry i is (i, 255 - i, 7).
struct GridDocument {
    kp::KpDocument doc;
    GridDocument(int tiles, bool bottomUp) {
        kptest::DocumentBuilder builder;
        if (bottomUp)
            builder.bottomUp();
        doc = builder
                  .palette([](int i) {
                      // The entry lists blue, green and red in this order, which is why 7 comes
                      // first here but last in the qRgb() call of colour().
                      return kp::PaletteEntry{7, std::uint8_t(255 - i), std::uint8_t(i), 0};
                  })
                  .tiles(tiles, [](int k, int x, int y) { return std::uint8_t((x + 3 * y + 40 * k) % 256); })
                  .build();
    }
    // Repeats the formula of the tiles built above and must change together with it. Tile 8 at (5,
    // 17) has index (5 + 51 + 320) % 256 = 120 and so the colour (120, 135, 7).
    static QRgb colour(int k, int x, int y) {
        const int i = (x + 3 * y + 40 * k) % 256;
        return qRgb(i, 255 - i, 7);
    }
};

TEST(TileGrid, PictureShowsTilesDimmedMarkedAndChosen) {
    // The same colours are expected for both row orders, so a renderer that ignored the order
    // would show one of the two banks upside down and fail.
    for (bool bottomUp : {false, true}) {
        SCOPED_TRACE(bottomUp ? "bottom-up tiles" : "top-down tiles");
        const GridDocument g(30, bottomUp);
        // Tile 1 unused, tile 4 repeats tile 0 (the picture does not matter to the grid), tile 8 chosen.
        std::vector<std::int32_t> same(30);
        for (int i = 0; i < 30; ++i)
            same[std::size_t(i)] = i == 4 ? 0 : i;
        std::vector<std::int32_t> used(30, 1);
        used[1] = 0;
        const kp::TileUses u = uses(used, std::vector<std::int32_t>(30, 0), same);
        // The image is 190 x 92: five slots take 180 pixels across and leave 10, and two rows take
        // 72 pixels down and leave 20 lines for the cut row.
        QImage image(5 * 36 + 10, 2 * 36 + 20, QImage::Format_RGB32); // 5 columns, the third row cut
        const int firstRow = 1;
        kp::renderTileGrid(image, {g.doc, u, 8, firstRow});
        const TileGridLayout l = TileGridLayout::of(image.size(), 30);
        // The tile numbers below assume rows of five, so a different column count ends the test
        // here.
        ASSERT_EQ(l.columns, 5);
        // With row 0 scrolled away, tiles 5 to 14 fill the two whole rows. The chosen tile 8 is
        // among those sampled, as its frame must not cover its picture.
        for (int tile : {5, 6, 8, 12, 14}) {
            // The 32 x 32 picture starts 2 pixels inside its 36 x 36 slot, which leaves a 2 pixel
            // border all round.
            const QPoint at = l.slot(tile, firstRow).topLeft() + QPoint(2, 2);
            for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {5, 17}, {0, 31}, {20, 19}})
                EXPECT_EQ(image.pixel(at + QPoint(x, y)), GridDocument::colour(tile, x, y)) << tile;
        }
        // The cut row shows the top of its tiles, down to the image's last line.
        for (int tile : {15, 19}) {
            const QPoint at = l.slot(tile, firstRow).topLeft() + QPoint(2, 2);
            for (auto [x, y] : {std::pair{3, 8}, {31, 0}, {0, 17}})
                EXPECT_EQ(image.pixel(at + QPoint(x, y)), GridDocument::colour(tile, x, y)) << tile;
        }
        // The chosen tile's frame and the background between and beside slots.
        const QRect chosen = l.slot(8, firstRow);
        // The third point is one pixel in from the left edge, so the frame has to be two pixels
        // wide there.
        for (QPoint p : {chosen.topLeft(), chosen.bottomRight(), chosen.topLeft() + QPoint(1, 20)})
            EXPECT_EQ(image.pixel(p), kp::kChosenFrame);
        EXPECT_EQ(image.pixel(l.slot(6, firstRow).topLeft()), kp::kTileGridBackground);
        EXPECT_EQ(image.pixel(5 * 36 + 3, 3), kp::kTileGridBackground);

        // Scrolled to the top: tile 1 dimmed half way to the background, tile 4 marked in its corner.
        kp::renderTileGrid(image, {g.doc, u, -1, 0});
        const QRgb full = GridDocument::colour(1, 9, 9),
                   dim = image.pixel(l.slot(1, 0).topLeft() + QPoint(11, 11));
        // The background is 64 in each channel. Pixel (9, 9) of tile 1 has index 76 and the full
        // colour (76, 179, 7), which dims to (70, 121, 35) with the halves cut off.
        EXPECT_EQ(dim, qRgb((qRed(full) + 64) / 2, (qGreen(full) + 64) / 2, (qBlue(full) + 64) / 2));
        const QRect four = l.slot(4, 0);
        // The last picture column lies 2 pixels in from the slot's right edge. Three pixels
        // further in and three down is inside the mark, and seven in on the top line is a black
        // pixel of it.
        EXPECT_EQ(image.pixel(four.right() - 2 - 3, four.top() + 2 + 3), kp::kRepeatMark);
        EXPECT_EQ(image.pixel(four.right() - 2 - 7, four.top() + 2), 0xFF000000u);
        EXPECT_EQ(image.pixel(four.topLeft() + QPoint(2 + 4, 2 + 20)), GridDocument::colour(4, 4, 20));
        // This is the spot where tile 4 carries its mark, sampled on tile 3, which repeats nothing
        // and so keeps its own colour.
        EXPECT_EQ(image.pixel(l.slot(3, 0).topLeft() + QPoint(2 + 28, 2 + 3)),
                  GridDocument::colour(3, 28, 3));
    }
}

TEST(TileGrid, AnEmptyBankShowsTheBackground) {
    const GridDocument g(0, false);
    QImage image(100, 80, QImage::Format_RGB32);
    // Filled with a colour other than the background first, so that the check passes only if the
    // renderer paints even when there is no tile.
    image.fill(0xFF123456);
    kp::renderTileGrid(image, {g.doc, kp::TileUses{}, -1, 0});
    EXPECT_EQ(image.pixel(50, 40), kp::kTileGridBackground);
}

// The right side comes first, then the left, then the screen's right edge, and the result is kept
// on the screen. A wrong order of these choices would show in the first three cases.
TEST(TileGrid, TheToolWindowGoesBesideTheMainWindowWhereTheScreenHasRoom) {
    struct Case {
        const char* name;
        QRect main;
        QRect screen;
        QPoint place;
    };
    const QSize size(530, 470);
    // The window is 530 x 470. On the right it starts at 100 + 864 = 964, on the left at 800 - 530
    // = 270, and with room on neither side at 1280 - 530 = 750. A low main window gives 1080 - 470
    // = 610 as the top. On the smallest screen 400 - 530 is negative, so the place stops at the
    // screen's corner.
    const Case cases[] = {
        {"room on the right", {100, 50, 864, 520}, {0, 0, 1920, 1080}, {964, 50}},
        {"room on the left only", {800, 50, 864, 520}, {0, 0, 1920, 1080}, {270, 50}},
        {"no room either side", {300, 50, 864, 520}, {0, 0, 1280, 1024}, {750, 50}},
        {"low on the screen", {100, 700, 864, 520}, {0, 0, 1920, 1080}, {964, 610}},
        {"a second screen", {2000, 100, 864, 520}, {1920, 0, 1920, 1080}, {2864, 100}},
        {"a screen smaller than the window", {0, 0, 300, 200}, {0, 0, 400, 300}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kp::besideMainWindow(c.main, size, c.screen), c.place);
    }
}

} // namespace
