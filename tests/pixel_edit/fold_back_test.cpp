/*
 * Tests the way from a terrain's layer into a pixel buffer and back into tiles.
 * drawLayerIntoBuffer draws one layer at 32 pixels a cell, a test paints some pixels, and
 * foldBackBuffer turns the buffer into tile references again, dropping tiles that no cell names
 * and renumbering the rest. The table of cases looks at one edited cell while a second cell and a
 * second terrain hold on to a shared tile; the later tests cover row order, the numbering of new
 * tiles and the limit on their count. References are read again after a fold, since numbers may
 * have moved.
 */
#include "pixel_edit/fold_back.h"
#include "tile_painter/tile_painter.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace kp {
namespace {

constexpr QRgb kRed = 0xFFC80000;
constexpr QRgb kGreen = 0xFF00C800;
// In the palette this colour stands only at entry 4, whose reserved byte is 1, so painting it
// matches no entry and gives index 0.
constexpr QRgb kBlue = 0xFF0000C8;

// Entry 0 is the empty colour, 1 red, 2 green, 3 red again, 4 blue with a reserved byte of 1.
Palette testPalette() {
    Palette p{};
    p[0] = {0, 0, 88, 0};
    p[1] = {0, 0, 200, 0};
    p[2] = {0, 200, 0, 0};
    p[3] = {0, 0, 200, 0};
    p[4] = {200, 0, 0, 1};
    // Green and red of 7 keep these entries apart from the test colours, so no painted colour can
    // match past entry 4.
    for (int i = 5; i < 256; ++i)
        p[std::size_t(i)] = {std::uint8_t(i), 7, 7, 0};
    return p;
}

Tile filledTile(std::uint8_t index) {
    Tile t;
    t.fill(index);
    return t;
}

// Tiles: 0 red (index 1), 1 red through index 3, 2 all the empty colour, 3 the reserved blue, 4 unused.
enum TestTile : TileRef { kRedTile, kRedAgainTile, kEmptyTile, kReservedTile, kUnusedTile };

KpDocument testDocument(TileRef edited, bool topDown = true) {
    KpDocument doc;
    doc.bitmapInfo.header = BitmapInfo::editorHeader();
    // A negative height stores the top row first; with a positive one stored row 0 is the bottom
    // row of the picture.
    doc.bitmapInfo.header.height = topDown ? -32 : 32;
    doc.palette() = testPalette();
    doc.tiles = {filledTile(1), filledTile(3), filledTile(0), filledTile(4), filledTile(2)};
    // Terrain 0 is edited: cell 0 holds the case's tile, cell 1 the red tile. Terrain 1 shares the red tile.
    Terrain a = Terrain::blank(2, 1);
    a.ground = {edited, kRedTile};
    Terrain b = Terrain::blank(1, 1);
    b.top[0] = kRedTile;
    doc.terrains = {a, b};
    return doc;
}

Tile withByte(Tile t, int x, int y, std::uint8_t index) {
    // A tile is 32 rows of 32 bytes: (3, 4) is byte 4 * 32 + 3 = 131. y counts stored rows, which
    // are the picture's rows only in a top-down document.
    t[std::size_t(y * 32 + x)] = index;
    return t;
}

struct FoldCase {
    const char* name;
    TileRef edited;
    // Left empty in the cases that fold the buffer back just as it was drawn. Calling an empty
    // std::function throws, so the test checks it first.
    std::function<void(PixelEditBuffer&)> paint;
    std::optional<Tile> expected; // the tile cell 0 names afterwards; none: the cell is empty
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const FoldCase& c, std::ostream* os) {
    *os << c.name;
}

void setPixels(PixelEditBuffer& b, QRect area, QRgb colour) {
    // QRect's bottom() and right() are the last row and column inside it, hence <=: {0, 0, 32, 32}
    // runs from 0 to 31 and leaves cell 1, which starts at x = 32, alone.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            b.setPixel({x, y}, colour);
}

const FoldCase kFoldCases[] = {
    {"unchanged", kRedTile, {}, filledTile(1)},
    {"tileOfEmptyColourBecomesEmpty", kEmptyTile, {}, std::nullopt},
    {"erasedCellBecomesEmpty", kRedTile,
     [](auto& b) {
         setPixels(b, {0, 0, 32, 32}, kEmptyColor);
     },
     std::nullopt},
    {"partlyErasedGetsIndexZero", kRedTile,
     [](auto& b) {
         b.setPixel({3, 4}, kEmptyColor);
     },
     withByte(filledTile(1), 3, 4, 0)},
    {"onePixelChanged", kRedTile,
     [](auto& b) {
         b.setPixel({5, 7}, kGreen);
     },
     withByte(filledTile(1), 5, 7, 2)},
    {"samColourRepaintedIsNoChange", kRedTile,
     [](auto& b) {
         b.setPixel({5, 7}, kRed);
     },
     filledTile(1)},
    {"repeatedColourKeptWhenUntouched", kRedAgainTile, {}, filledTile(3)},
    {"repeatedColourTakesLowestIndexWhenTouched", kRedAgainTile,
     [](auto& b) {
         // One changed pixel has the whole tile matched again: the other 1023 go from index 3 to
         // 1, the first entry with the same red.
         b.setPixel({0, 31}, kGreen);
     },
     withByte(filledTile(1), 0, 31, 2)},
    {"reservedEntryNeverEqual", kReservedTile, {}, filledTile(0)},
    {"colourNotInPaletteGetsZero", kRedTile,
     [](auto& b) {
         b.setPixel({31, 0}, kBlue);
     },
     withByte(filledTile(1), 31, 0, 0)},
    {"emptyCellPaintedEmptyStaysEmpty", kNoTile,
     [](auto& b) {
         setPixels(b, {0, 0, 32, 32}, kEmptyColor);
     },
     std::nullopt},
    {"emptyCellPaintedGetsTile", kNoTile,
     [](auto& b) {
         // The 1023 pixels not painted hold the empty colour, which reads back as index 0.
         b.setPixel({9, 1}, kGreen);
     },
     withByte(filledTile(0), 9, 1, 2)},
    {"refPastTheBankIsRebuilt", TileRef(77),
     [](auto& b) {
         // Reference 77 is past the five tiles of the document. The cell draws as empty, so the
         // new tile is index 0 but for the painted pixel.
         b.setPixel({0, 0}, kGreen);
     },
     withByte(filledTile(0), 0, 0, 2)},
};

class FoldBackRules : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldBackRules, CellEndsWithTheExpectedTileAndOthersKeepTheirs) {
    const FoldCase& c = GetParam();
    KpDocument doc = testDocument(c.edited);
    PixelEditBuffer buffer;
    drawLayerIntoBuffer(buffer, doc, 0, EditedLayer::Ground);
    if (c.paint)
        c.paint(buffer);

    const FoldBackResult result = foldBackBuffer(doc, 0, EditedLayer::Ground, buffer);
    ASSERT_TRUE(result.applied);
    // The count needed is the bank's size after compaction: in the unchanged case only tile 0 is
    // named, so five tiles become one.
    EXPECT_EQ(result.tilesNeeded, doc.tileCount());
    const TileRef ref = doc.terrains[0].ground[0];
    if (c.expected) {
        ASSERT_GE(ref, 0);
        ASSERT_LT(ref, doc.tileCount());
        EXPECT_EQ(doc.tiles[std::size_t(ref)], *c.expected);
    } else {
        EXPECT_EQ(ref, kNoTile);
    }
    // The shared red tile stays for the other cell and the other terrain, and comes first.
    EXPECT_EQ(doc.terrains[0].ground[1], 0);
    EXPECT_EQ(doc.terrains[1].top[0], 0);
    EXPECT_EQ(doc.tiles[0], filledTile(1));
    // Compaction dropped every tile no cell names.
    std::vector<bool> named(doc.tiles.size());
    for (const Terrain& t : doc.terrains)
        for (const auto* layer : {&t.ground, &t.top})
            for (TileRef r : *layer)
                if (r >= 0)
                    named[std::size_t(r)] = true;
    // A tile shared by several cells is marked once, so the two counts agree only if no tile is
    // left unnamed.
    EXPECT_EQ(std::count(named.begin(), named.end(), true), doc.tileCount());
}

// GoogleTest takes only letters, digits and underscores in these names, and no two alike, so the
// name of a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, FoldBackRules, ::testing::ValuesIn(kFoldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FoldBack, EnterDrawsTheLayerOpaqueInEitherRowOrder) {
    for (const bool topDown : {true, false}) {
        KpDocument doc = testDocument(kRedTile, topDown);
        doc.tiles.edit(kRedTile) = withByte(filledTile(1), 2, 0, 2); // stored row 0
        doc.terrains[0].top[1] = kEmptyTile;
        PixelEditBuffer buffer;
        drawLayerIntoBuffer(buffer, doc, 0, EditedLayer::Ground);
        ASSERT_EQ(buffer.image().size(), QSize(64, 32));
        const int row = topDown ? 0 : 31;
        EXPECT_EQ(buffer.pixel({2, row}), kGreen) << topDown;
        // The opposite row must still be red, which a tile drawn upside down would fail.
        EXPECT_EQ(buffer.pixel({2, 31 - row}), kRed) << topDown;

        // The top layer: the empty-colour tile is drawn opaque, the cell without a tile stays empty.
        drawLayerIntoBuffer(buffer, doc, 0, EditedLayer::Top);
        EXPECT_EQ(buffer.pixel({10, 10}), kEmptyColor);
        EXPECT_EQ(buffer.pixel({40, 10}), kEmptyColor);

        // Painting a pixel and folding back writes the byte of the same stored row.
        drawLayerIntoBuffer(buffer, doc, 0, EditedLayer::Ground);
        buffer.setPixel({4, row}, kGreen);
        ASSERT_TRUE(foldBackBuffer(doc, 0, EditedLayer::Ground, buffer).applied);
        // Other cells still name the old tile, so the edited cell has a new one and its number
        // must be read after the fold.
        const Tile& rebuilt = doc.tiles[std::size_t(doc.terrains[0].ground[0])];
        EXPECT_EQ(rebuilt[4], 2) << topDown;
        EXPECT_EQ(rebuilt[2], 2) << topDown;
    }
}

TEST(FoldBack, NewTilesFollowOldOnesInCellOrderAndAreNeverShared) {
    KpDocument doc = testDocument(kRedTile);
    doc.terrains[0] = Terrain::blank(3, 2);
    doc.terrains[0].ground = {kNoTile, kRedAgainTile, kNoTile, kRedTile, kNoTile, kEmptyTile};
    PixelEditBuffer buffer;
    drawLayerIntoBuffer(buffer, doc, 0, EditedLayer::Ground);
    // Painted out of cell order, to show that the numbers follow the cells and not the painting.
    // With 3 cells a row, (70, 40) is column 2, row 1, so cell 5, at (6, 8) inside its tile.
    for (const QPoint at : {QPoint(70, 40), QPoint(6, 6), QPoint(38, 40)}) // cells 5, 0, 4
        buffer.setPixel(at, kGreen);

    ASSERT_TRUE(foldBackBuffer(doc, 0, EditedLayer::Ground, buffer).applied);
    // Kept: red (0), red again (1); new: cells 0, 4, 5 in that order, alike or not.
    const std::vector<TileRef> expected = {2, 1, kNoTile, 0, 3, 4};
    EXPECT_EQ(doc.terrains[0].ground, expected);
    ASSERT_EQ(doc.tileCount(), 5);
    EXPECT_EQ(doc.tiles[2], withByte(filledTile(0), 6, 6, 2));
    EXPECT_EQ(doc.tiles[3], withByte(filledTile(0), 6, 8, 2));
    EXPECT_EQ(doc.tiles[4], withByte(filledTile(0), 6, 8, 2));
}

// A document whose other terrain names tiles 0 ... kept - 1; the edited 1 x 1 terrain names tile kept.
KpDocument crowdedDocument(int kept) {
    KpDocument doc;
    doc.bitmapInfo.header = BitmapInfo::editorHeader();
    doc.palette() = testPalette();
    doc.tiles = TileBank(std::size_t(kept + 1), filledTile(1));
    Terrain edited = Terrain::blank(1, 1);
    edited.ground[0] = TileRef(kept);
    Terrain other = Terrain::blank(200, 200);
    // Each layer of the other terrain has 200 x 200 = 40000 cells: tile i goes to ground cell i,
    // and from 40000 on to the top layer.
    for (int i = 0; i < kept; ++i)
        (i < 40000 ? other.ground : other.top)[std::size_t(i % 40000)] = TileRef(i);
    doc.terrains = {edited, other};
    return doc;
}

TEST(FoldBack, TheLastTileIndexIsReachedButNeverPassed) {
    // The painted cell's old tile goes, its new one takes index 32767.
    KpDocument doc = crowdedDocument(kMaxTileCount - 1);
    PixelEditBuffer buffer;
    drawLayerIntoBuffer(buffer, doc, 0, EditedLayer::Ground);
    buffer.setPixel({1, 1}, kGreen);
    const FoldBackResult fits = foldBackBuffer(doc, 0, EditedLayer::Ground, buffer);
    EXPECT_TRUE(fits.applied);
    EXPECT_EQ(doc.tileCount(), kMaxTileCount);
    EXPECT_EQ(doc.terrains[0].ground[0], kMaxTileCount - 1);
    EXPECT_EQ(doc.tiles.back(), withByte(filledTile(1), 1, 1, 2));

    // One tile more is refused, and nothing changes.
    KpDocument full = crowdedDocument(kMaxTileCount - 1);
    // This cell is free, as the 32767 tiles of the other terrain all fit into its ground layer.
    full.terrains[1].top[39999] = TileRef(kMaxTileCount - 1); // the old tile stays in use
    const KpDocument before = full;
    drawLayerIntoBuffer(buffer, full, 0, EditedLayer::Ground);
    buffer.setPixel({1, 1}, kGreen);
    const FoldBackResult refused = foldBackBuffer(full, 0, EditedLayer::Ground, buffer);
    EXPECT_FALSE(refused.applied);
    // 32768 tiles stay in use and the painted cell asks for one more.
    EXPECT_EQ(refused.tilesNeeded, kMaxTileCount + 1);
    EXPECT_EQ(full.tiles, before.tiles);
    EXPECT_EQ(full.terrains, before.terrains);
}

} // namespace
} // namespace kp
