/*
 * Checks the canvas composition at 1x by rendering small made-up scenes and comparing single
 * pixels with the colour that should win there. The fixture builds a document with a known palette
 * and four tiles, and keeps the scene state (terrain index, scroll values, layer toggles, icon
 * strip) in members that a test changes before it calls render(). That method hands the members to
 * renderCanvas(), so a picture shows the state as it stands at the call. Expected values come from
 * colour(), which reads the same palette, or from the renderer's constants and iconColour().
 * GoogleTest rebuilds the fixture per test, not per case, so loops over cases must reset what they
 * change.
 */
#include "canvas/canvas_renderer.h"
#include "canvas/viewport.h"
#include "support/document_builder.h"
#include "tile_painter/tile_painter.h"

#include <gtest/gtest.h>

#include <vector>

namespace kp {
namespace {

// Palette indices the scenes use. Entries 0 and 200 both hold the see-through colour.
constexpr int kGroundIndex = 10;
constexpr int kOtherIndex = 20;
constexpr int kTopIndex = 30;
constexpr int kSecondEmptyIndex = 200;

// Tiles of the fixture's bank.
enum : TileRef { kGroundTile, kOtherTile, kKeyedTopTile, kPatternTile };

// The index is cut to 8 bits, so callers must stay within 0 to 255; the highest one used here is
// 69, from the scroll test.
Tile solidTile(int index) {
    Tile t;
    t.fill(std::uint8_t(index));
    return t;
}

// Columns 0-7 index 200, 8-15 index 0 (both see-through by colour), 16-31 the top colour.
Tile keyedTopTile() {
    Tile t;
    for (int row = 0; row < kTileSide; ++row)
        for (int col = 0; col < kTileSide; ++col)
            t[std::size_t(row * kTileSide + col)] = std::uint8_t(col < 8    ? kSecondEmptyIndex
                                                                 : col < 16 ? 0
                                                                            : kTopIndex);
    return t;
}

// Every stored row different, so a flipped row shows.
int patternIndex(int storedRow, int col) {
    // Row r takes the six indices from 1 + 6r to 6 + 6r, so no two rows share one. The largest is
    // 1 + 31 * 6 + 5 = 192, which keeps the pattern clear of the see-through entries 0 and 200.
    return 1 + storedRow * 6 + col % 6;
}

// Rows go in by stored order; which end of the tile row 0 is drawn at depends on the header height
// that the row order test sets.
Tile patternTile() {
    Tile t;
    for (int row = 0; row < kTileSide; ++row)
        for (int col = 0; col < kTileSide; ++col)
            t[std::size_t(row * kTileSide + col)] = std::uint8_t(patternIndex(row, col));
    return t;
}

// Icon k: the see-through colour with an 8 x 8 square of its own colour at (4, 4); icon 0 is filled
// completely so that drawing it would show.
constexpr QRgb iconColour(int k) {
    // Red and green are both 255 here, which no palette entry of the fixture has, so an icon pixel
    // cannot be mistaken for a tile pixel.
    return qRgb(255, 255, k);
}

QImage attributeStrip() {
    QImage strip(kAttributeIconCount * kCellSide, kCellSide, QImage::Format_RGB32);
    strip.fill(kAttributeKeyColor);
    // Icon k starts at x = k * kCellSide. The square covers offsets 4 to 11 both ways, so 11 is
    // the last icon pixel and 12 the first key-coloured one; the icon test probes both.
    for (int k = 0; k < kAttributeIconCount; ++k)
        for (int y = 0; y < kCellSide; ++y)
            for (int x = 0; x < kCellSide; ++x)
                if (k == 0 || (x >= 4 && x < 12 && y >= 4 && y < 12))
                    strip.setPixel(k * kCellSide + x, y, iconColour(k));
    return strip;
}

class CanvasRendererTest : public ::testing::Test {
protected:
    CanvasRendererTest() {
        // No entry is black or the key colour of the icons, so the grid and icons stand out.
        doc = kptest::DocumentBuilder()
                  .palette([](int i) {
                      // The fields run blue, green, red, so red equals the index and each
                      // generated entry is a distinct colour. Green wraps at 256: index 30 gives
                      // blue 225, green 210, red 30.
                      return PaletteEntry{std::uint8_t(255 - i), std::uint8_t(i * 7), std::uint8_t(i), 0};
                  })
                  .seeThrough({0, kSecondEmptyIndex})
                  .tiles({solidTile(kGroundIndex), solidTile(kOtherIndex), keyedTopTile(), patternTile()})
                  .build();
    }

    // Reads the palette at call time, so a value fetched before a palette edit stays right only
    // for entries the edit leaves alone.
    QRgb colour(int index) const {
        const PaletteEntry& e = doc.palette()[std::size_t(index)];
        return qRgb(e.red, e.green, e.blue);
    }

    // A terrain whose every cell has the given ground and top and no attribute, made current.
    Terrain& addTerrain(int width, int height, TileRef ground = kGroundTile, TileRef top = kNoTile) {
        Terrain t = Terrain::blank(width, height);
        std::fill(t.ground.begin(), t.ground.end(), ground);
        std::fill(t.top.begin(), t.top.end(), top);
        doc.terrains.push_back(std::move(t));
        // The newest terrain becomes current, which is index 0 only when doc.terrains was empty
        // before.
        current = doc.terrainCount() - 1;
        // The reference is good only until doc.terrains is next changed; adding tiles does not
        // affect it.
        return doc.terrains.back();
    }

    QImage render(int width, int height) const {
        QImage image(width, height, QImage::Format_RGB32);
        // Starting from white means a pixel the renderer fails to write keeps white instead of
        // holding random memory.
        image.fill(Qt::white);
        renderCanvas(image, {doc, current, h, v, layers, strip});
        return image;
    }

    KpDocument doc;
    // A member and not a constant, so the icon test can swap in a copy in another pixel format
    // before rendering.
    QImage strip = attributeStrip();
    LayerToggles layers;
    // Need not be a valid index: one test sets it past the end and to -1 to get a scene without a
    // terrain.
    int current = 0;
    // Scroll values count whole cells, not pixels: h = 2 puts column 2 at canvas x = 0.
    int h = 0;
    int v = 0;
};

struct ToggleCase {
    bool ground;
    bool top;
    QRgb expected[3]; // at x = 2 (index 200 on top), x = 10 (index 0 on top), x = 17 (top colour)
};

TEST_F(CanvasRendererTest, TopLayerIsKeyedByColourOverGroundOrBackground) {
    addTerrain(1, 1, kGroundTile, kKeyedTopTile);
    // Fetched once for all the cases; the palette edits below touch only entries 201 to 206, so
    // these colours stay valid.
    const QRgb g = colour(kGroundIndex), t = colour(kTopIndex), e = kEmptyColor;
    const ToggleCase cases[] = {
        {true, true, {g, g, t}},
        {true, false, {g, g, g}},
        {false, true, {e, e, t}},
        {false, false, {e, e, e}},
    };
    // A palette may hold the see-through colour in many entries, and a cell may be cut by the canvas edge.
    for (int extraSeeThrough : {0, 6}) {
        // The edits stay in the document, so the run with 0 extra entries has to come before the
        // run with 6.
        for (int i = 1; i <= extraSeeThrough; ++i)
            doc.palette()[std::size_t(kSecondEmptyIndex + i)] = PaletteEntry{0, 0, 88, 0};
        // A canvas 18 wide cuts the cell just after the probe at x = 17, and one 12 wide leaves
        // only the probes at 2 and 10.
        for (int width : {64, 18, 12})
            for (const ToggleCase& c : cases) {
                SCOPED_TRACE(::testing::Message()
                             << "ground " << c.ground << " top " << c.top << " width " << width
                             << " extra see-through entries " << extraSeeThrough);
                layers.ground = c.ground;
                layers.top = c.top;
                const QImage image = render(width, 64);
                // Same order as ToggleCase::expected; probes beyond the canvas are skipped below
                // because pixel() needs a position inside the image.
                const int xs[] = {2, 10, 17};
                for (int i = 0; i < 3; ++i)
                    for (int y : {0, 17, 31})
                        if (xs[i] < width) {
                            EXPECT_EQ(image.pixel(xs[i], y), c.expected[i]) << "x " << xs[i] << " y " << y;
                        }
            }
    }
}

TEST_F(CanvasRendererTest, TopIsOpaqueWhenNoPaletteEntryIsSeeThrough) {
    // Each entry is moved one step from the see-through colour, entry 0 in red and entry 200 in
    // blue, so a keying that accepted near matches would fail here.
    doc.palette()[0] = PaletteEntry{0, 0, 89, 0};
    doc.palette()[kSecondEmptyIndex] = PaletteEntry{1, 0, 88, 0};
    addTerrain(1, 1, kGroundTile, kKeyedTopTile);
    const QImage image = render(64, 64);
    EXPECT_EQ(image.pixel(2, 3), qRgb(88, 0, 1));
    EXPECT_EQ(image.pixel(10, 3), qRgb(89, 0, 0));
    EXPECT_EQ(image.pixel(20, 3), colour(kTopIndex));
}

TEST_F(CanvasRendererTest, MissingOrInvalidTileRefsDrawNothingForThatLayer) {
    struct Case {
        TileRef ground;
        TileRef top;
        QRgb expected; // at (20, 5), where the keyed top tile is opaque
    };
    // The bank holds tiles 0 to 3. The last two cases pair one bad reference with one good one, to
    // show that a layer with no tile to draw does not suppress the other.
    const Case cases[] = {
        {kNoTile, kNoTile, kEmptyColor},
        {TileRef(-7), kNoTile, kEmptyColor},
        {TileRef(4), kNoTile, kEmptyColor}, // one past the bank
        {kNoTile, TileRef(32767), kEmptyColor},
        {TileRef(999), kOtherTile, colour(kOtherIndex)},
        {kGroundTile, TileRef(999), colour(kGroundIndex)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ground " << c.ground << " top " << c.top);
        // Without this the terrains would pile up from case to case.
        doc.terrains.clear();
        addTerrain(2, 1, c.ground, c.top);
        const QImage image = render(100, 60);
        EXPECT_EQ(image.pixel(20, 5), c.expected);
        // x = 52 is column 20 of the second cell, so the result must hold beyond the first cell
        // too.
        EXPECT_EQ(image.pixel(52, 30), c.expected);
    }
}

TEST_F(CanvasRendererTest, TileRowsFollowTheBitmapInfoHeight) {
    addTerrain(1, 1, kPatternTile);
    // As in a Windows bitmap header, a negative height means that row 0 is stored first from the
    // top, a positive one that the rows run from the bottom up. The tile bytes stay the same in
    // both runs.
    for (int height : {-32, 32}) {
        SCOPED_TRACE(::testing::Message() << "height " << height);
        doc.bitmapInfo.header.height = height;
        const QImage image = render(64, 64);
        const int topStoredRow = height < 0 ? 0 : 31;
        const int bottomStoredRow = height < 0 ? 31 : 0;
        for (int col : {0, 5, 31}) {
            EXPECT_EQ(image.pixel(col, 0), colour(patternIndex(topStoredRow, col)));
            EXPECT_EQ(image.pixel(col, 31), colour(patternIndex(bottomStoredRow, col)));
            // Bottom-up, canvas row 10 shows stored row 31 - 10 = 21.
            EXPECT_EQ(image.pixel(col, 10), colour(patternIndex(height < 0 ? 10 : 21, col)));
        }
    }
}

// Adds the strip's pixel format as a parameter, so the same icon checks run once per format.
class AttributeIconTest : public CanvasRendererTest, public ::testing::WithParamInterface<QImage::Format> {};

TEST_P(AttributeIconTest, IconsAreKeyedAndOnlyValuesOneTo35Draw) {
    // The strip has one colour per icon plus the key colour, and the exact comparisons below rely
    // on all of them surviving the conversion.
    strip = strip.convertToFormat(GetParam());
    Terrain& t = addTerrain(5, 1);
    // One value for each of the five cells: both ends of the drawn range, the values just outside
    // it, and two ordinary ones.
    t.attributes = {0, 5, 35, 36, 7};
    t.ground[4] = kNoTile;

    const QRgb g = colour(kGroundIndex);
    layers.attributes = false;
    QImage image = render(200, 60);
    // Stops before cell 4, which has no ground tile and would show the background.
    for (int cell = 0; cell < 4; ++cell)
        EXPECT_EQ(image.pixel(cell * 32 + 6, 6), g) << "cell " << cell << " with the toggle off";

    layers.attributes = true;
    image = render(200, 60);
    // Icon 0 is filled completely, so drawing it by mistake would put its colour here in place of
    // the ground.
    EXPECT_EQ(image.pixel(6, 6), g) << "value 0";
    EXPECT_EQ(image.pixel(32 + 6, 6), iconColour(5));
    EXPECT_EQ(image.pixel(32 + 20, 20), g) << "key colour of icon 5";
    EXPECT_EQ(image.pixel(64 + 11, 11), iconColour(35));
    EXPECT_EQ(image.pixel(64 + 12, 12), g) << "key colour of icon 35";
    EXPECT_EQ(image.pixel(96 + 6, 6), g) << "value 36";
    EXPECT_EQ(image.pixel(128 + 6, 6), iconColour(7)) << "over a tile-less cell";
    EXPECT_EQ(image.pixel(128 + 1, 1), kEmptyColor) << "over a tile-less cell";
}

// The first format is the strip's own, so that run tests the strip unconverted.
INSTANTIATE_TEST_SUITE_P(StripFormats, AttributeIconTest,
                         ::testing::Values(QImage::Format_RGB32, QImage::Format_ARGB32,
                                           QImage::Format_Indexed8));

TEST_F(CanvasRendererTest, GridLinesAtMultiplesOf32ButNotAtZero) {
    struct Case {
        bool haveTerrain;
        bool grid;
    };
    // The terrain-less case shows that the grid does not depend on cells being drawn, and the last
    // one that nothing else in the scene is black.
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(::testing::Message() << "terrain " << c.haveTerrain << " grid " << c.grid);
        doc.terrains.clear();
        if (c.haveTerrain)
            addTerrain(2, 2);
        layers.grid = c.grid;
        const QImage image = render(150, 110);
        // Counts black pixels on and off the lines, so a stray one shows up in the total. Lines
        // give 4 * 110 + 3 * 150 = 890, and the 12 crossings are in there twice, leaving 878.
        int black = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool onLine = (x > 0 && x % 32 == 0) || (y > 0 && y % 32 == 0);
                const QRgb p = image.pixel(x, y);
                if (c.grid && onLine) {
                    EXPECT_EQ(p, kGridColor) << x << "," << y;
                }
                black += p == kGridColor;
            }
        // Vertical lines at 32, 64, 96, 128 and horizontal ones at 32, 64, 96, with four crossings each.
        EXPECT_EQ(black, c.grid ? 4 * 110 + 3 * 150 - 12 : 0);
        const QRgb inside = c.haveTerrain ? colour(kGroundIndex) : kEmptyColor;
        EXPECT_EQ(image.pixel(1, 1), inside);
        EXPECT_EQ(image.pixel(31, 31), inside);
        EXPECT_EQ(image.pixel(33, 33), inside);
        // The 2 x 2 terrain ends at pixel 64, so this point has background in all three cases.
        EXPECT_EQ(image.pixel(100, 100), kEmptyColor);
    }
}

TEST_F(CanvasRendererTest, ScrollValuesPutCellHvAtTheOrigin) {
    Terrain& t = addTerrain(6, 5);
    // Each cell gets its own solid tile whose index names the cell.
    auto cellIndex = [](int c, int r) { return 40 + r * 6 + c; };
    // The indices run from 40 to 40 + 4 * 6 + 5 = 69, which avoids both see-through entries.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c) {
            // The reference is taken before the tile is appended, so the size is the index the new
            // tile will get, starting at 4.
            t.ground[t.cellIndex(c, r)] = TileRef(doc.tiles.size());
            doc.tiles.push_back(solidTile(cellIndex(c, r)));
        }
    // At (5, 4) only the last cell is left in view, and the other eleven probed positions must
    // show the background.
    for (const QPoint scroll : {QPoint(0, 0), QPoint(2, 1), QPoint(5, 4)}) {
        SCOPED_TRACE(::testing::Message() << "h " << scroll.x() << " v " << scroll.y());
        h = scroll.x();
        v = scroll.y();
        const QImage image = render(200, 150);
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 4; ++dx) {
                const int c = h + dx, r = v + dy;
                const QRgb expected = c < 6 && r < 5 ? colour(cellIndex(c, r)) : kEmptyColor;
                EXPECT_EQ(image.pixel(dx * 32 + 16, dy * 32 + 16), expected) << "cell " << c << "," << r;
                // The cell's first pixel, unlike its centre, reveals a shift of a single pixel.
                EXPECT_EQ(image.pixel(dx * 32, dy * 32), expected) << "cell " << c << "," << r;
            }
    }
}

TEST_F(CanvasRendererTest, CellsAreComposedWhileTheirEdgeIsWithinSizeMinus17) {
    addTerrain(10, 10);
    struct Case {
        QSize canvas;
        QPoint probe;
        bool drawn;
    };
    // A cell whose left edge is x is drawn while x <= width - 17, and likewise downwards. The
    // first cell is exempt, as 10 - 17 is negative and it still appears.
    const Case cases[] = {
        {{10, 10}, {5, 5}, true},                                 // the first cell even on a tiny canvas
        {{1, 1}, {0, 0}, true},      {{100, 60}, {97, 5}, false}, // x = 96 is past 100 - 17
        {{113, 60}, {97, 5}, true},                               // x = 96 is exactly 113 - 17
        {{113, 60}, {112, 5}, true}, {{60, 100}, {5, 97}, false},
        {{60, 113}, {5, 112}, true}, {{60, 113}, {40, 100}, true},
    };
    // The terrain is 320 pixels each way, larger than any of these canvases, so background at a
    // probe can only mean that the cell was not composed.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.canvas.width() << "x" << c.canvas.height() << " at "
                                          << c.probe.x() << "," << c.probe.y());
        const QImage image = render(c.canvas.width(), c.canvas.height());
        EXPECT_EQ(image.pixel(c.probe), c.drawn ? colour(kGroundIndex) : kEmptyColor);
    }
}

TEST_F(CanvasRendererTest, AreaOutsideASmallTerrainKeepsTheBackground) {
    addTerrain(2, 2);
    const QImage image = render(200, 150);
    EXPECT_EQ(image.pixel(63, 63), colour(kGroundIndex));
    for (const QPoint p : {QPoint(64, 10), QPoint(10, 64), QPoint(64, 64), QPoint(199, 149)})
        EXPECT_EQ(image.pixel(p), kEmptyColor) << p.x() << "," << p.y();
}

TEST_F(CanvasRendererTest, NoCurrentTerrainShowsOnlyBackground) {
    addTerrain(3, 3);
    layers.attributes = true;
    // With one terrain only index 0 is valid; 1 is just past the end.
    for (int index : {1, 5, -1}) {
        current = index;
        const QImage image = render(90, 90);
        // A step of 7 shares no factor with the cell side of 32, so the samples fall on varied
        // places within the cells.
        for (int y = 0; y < 90; y += 7)
            for (int x = 0; x < 90; x += 7)
                ASSERT_EQ(image.pixel(x, y), kEmptyColor) << "current " << index;
    }
}

TEST_F(CanvasRendererTest, TargetOfAnotherFormatIsReplacedBySameSize) {
    addTerrain(1, 1);
    QImage image(40, 30, QImage::Format_ARGB32);
    // The image is passed by reference, and the call changes the caller's own object to the format
    // the renderer works in.
    renderCanvas(image, {doc, current, h, v, layers, strip});
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(image.pixel(3, 3), colour(kGroundIndex));
}

TEST_F(CanvasRendererTest, PixelEditPictureReplacesTheLayersAtTheScrollOffsetUnderTheGrid) {
    // All six cells get icon 1, so layers drawn by mistake would show in the picture.
    addTerrain(3, 2).attributes.assign(6, 1);
    layers.attributes = true;
    layers.grid = true;
    QImage picture(96, 64, QImage::Format_RGB32);
    // Each pixel stores its own position in red and green, so a probe tells which picture pixel
    // was copied there.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
            picture.setPixel(x, y, qRgb(x, y, 7));
    h = 1;
    v = 1;
    QImage image(100, 50, QImage::Format_RGB32);
    renderCanvas(image, {doc, current, h, v, layers, strip, nullptr, &picture});
    EXPECT_EQ(image.pixel(0, 0), qRgb(32, 32, 7));
    // One cell of scroll is 32 pixels, so canvas (63, 31) shows picture pixel (95, 63), the last
    // one of the 96 x 64 picture.
    EXPECT_EQ(image.pixel(63, 31), qRgb(95, 63, 7));
    // This line lies just below the picture and the next one crosses it, so the grid must cover
    // both background and picture.
    EXPECT_EQ(image.pixel(5, 32), kGridColor);
    EXPECT_EQ(image.pixel(32, 5), kGridColor);
    // Past the picture's right and bottom edges: the background.
    EXPECT_EQ(image.pixel(70, 5), kEmptyColor);
    EXPECT_EQ(image.pixel(5, 40), kEmptyColor);
    EXPECT_EQ(image.pixel(99, 49), kEmptyColor);
}

} // namespace
} // namespace kp
