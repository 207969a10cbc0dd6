// The canvas at every zoom: the picture against the 1x picture scaled up, the grid, the pointer
// mapping, the scroll ranges and keeping a point in place while zooming.

#include "canvas/canvas_mapping.h"
#include "canvas/canvas_renderer.h"
#include "canvas/mouse_dispatch.h"
#include "canvas/terrain_picture.h"
#include "canvas/viewport.h"
#include "support/document_builder.h"
#include "tile_painter/tile_painter.h"

#include <gtest/gtest.h>

#include <string>

namespace kp {
namespace {

// A 9 x 7 terrain whose every pixel differs from its neighbours: tiles of stripes in many colours,
// a top layer with see-through pixels, attributes, and cells with no tile at all.
class ZoomedCanvasTest : public ::testing::Test {
protected:
    ZoomedCanvasTest() {
        doc =
            kptest::DocumentBuilder()
                .palette([](int i) {
                    return PaletteEntry{std::uint8_t(i * 3), std::uint8_t(255 - i), std::uint8_t(i * 11), 0};
                })
                .seeThrough({0}) // in the top layer
                .tiles(6,
                       [](int k, int x, int y) {
                           const int i = y * kTileSide + x;
                           return std::uint8_t(k % 2 == 1 && (i % 7) < 3 ? 0
                                                                         : 1 + (i * (k + 3) + k * 17) % 250);
                       })
                .terrain(9, 7,
                         [](std::size_t i) {
                             return kptest::Cell{i % 11 == 4 ? kNoTile : TileRef(i % 6),
                                                 i % 3 == 0 ? TileRef((i / 3) % 6) : kNoTile,
                                                 std::uint8_t(i % 5 == 0 ? 1 + i % 30 : 0)};
                         })
                .build();
        strip = QImage(kAttributeIconCount * kCellSide, kCellSide, QImage::Format_RGB32);
        strip.fill(kAttributeKeyColor);
        for (int k = 1; k < kAttributeIconCount; ++k)
            for (int y = 3; y < 20; ++y)
                for (int x = 5 + k % 4; x < 27; x += 2)
                    strip.setPixel(k * kCellSide + x, y, qRgb(255, 200, k * 7));
        selection.recreate(&doc.terrains[0]);
        selection.setTool(SelectionTool::Block);
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 9; ++c)
                if ((c * 2 + r) % 5 < 2)
                    selection.release(kLeftButton, c, r);
    }

    CanvasScene scene(int h, int v, int zoom, LayerToggles layers) const {
        CanvasScene s{doc, 0, h, v, layers, strip};
        s.zoom = zoom;
        return s;
    }

    QImage render(const CanvasScene& s, QSize size) const {
        QImage image(size, QImage::Format_RGB32);
        renderCanvas(image, s);
        return image;
    }

    KpDocument doc;
    QImage strip;
    BlockSelection selection;
};

struct PictureCase {
    const char* name;
    LayerToggles layers;
    bool block;     // block mode: tints go over the cells (no band, so nothing but tints)
    bool pixelEdit; // the pixel-edit picture in place of the layers
};

// The zoomed canvas equals the 1x picture of the whole terrain with each pixel drawn as a z x z
// square, wherever the scroll bars leave it visible.
TEST_F(ZoomedCanvasTest, ZoomedPictureIsTheOneXPictureScaledUp) {
    const PictureCase cases[] = {
        {"all layers", {true, true, true, false}, false, false},
        {"ground only", {true, false, false, false}, false, false},
        {"top only", {false, true, false, false}, false, false},
        {"attributes only", {false, false, true, false}, false, false},
        {"nothing", {false, false, false, false}, false, false},
        {"block mode tints", {true, true, false, false}, true, false},
        {"pixel editing", {true, true, true, false}, false, true},
    };
    struct View {
        int h, v, zoom;
        QSize size;
    };
    const View views[] = {{0, 0, 2, {300, 200}},   {3, 1, 2, {157, 143}},   {0, 0, 4, {600, 500}},
                          {5, 3, 4, {250, 180}},   {13, 11, 4, {401, 333}}, {2, 7, 8, {300, 260}},
                          {40, 30, 8, {700, 420}}, {9, 17, 16, {350, 290}}, {140, 100, 16, {333, 222}}};
    // The 1x picture of the whole terrain, with room left beyond it so the background shows there.
    const QSize whole(9 * 32 + 17 + 64, 7 * 32 + 17 + 64);
    QImage picture(9 * 32, 7 * 32, QImage::Format_RGB32);
    for (const PictureCase& c : cases) {
        CanvasScene one = scene(0, 0, 1, c.layers);
        if (c.block)
            one.blockSelection = &selection;
        if (c.pixelEdit) {
            // Any picture will do; the layers' own 1x composition is a convenient one.
            picture = render(scene(0, 0, 1, c.layers), whole).copy(0, 0, 9 * 32, 7 * 32);
            one.pixelBuffer = &picture;
        }
        const QImage reference = render(one, whole);
        for (const View& view : views) {
            CanvasScene zoomed = one;
            zoomed.h = view.h;
            zoomed.v = view.v;
            zoomed.zoom = view.zoom;
            const QImage got = render(zoomed, view.size);
            const CanvasMapping map{view.h, view.v, view.zoom};
            for (int y = 0; y < view.size.height() - 17; ++y)
                for (int x = 0; x < view.size.width() - 17; ++x) {
                    const QPoint p = map.pixelAt({x, y});
                    const QRgb want = reference.rect().contains(p) ? reference.pixel(p) : kEmptyColor;
                    ASSERT_EQ(got.pixel(x, y), want)
                        << c.name << " at zoom " << view.zoom << " scrolled " << view.h << "," << view.v
                        << ", canvas " << x << "," << y;
                }
        }
    }
}

TEST_F(ZoomedCanvasTest, GridFollowsTheZoomedCellBordersAcrossTheWholeCanvas) {
    struct Case {
        int h, v, zoom;
        std::vector<int> columns; // canvas x of the vertical lines on a 300-pixel-wide canvas
        std::vector<int> rows;    // canvas y of the horizontal lines on a 200-pixel-high one
    };
    const Case cases[] = {
        {0, 0, 1, {32, 64, 96, 128, 160, 192, 224, 256, 288}, {32, 64, 96, 128, 160, 192}},
        {0, 0, 2, {64, 128, 192, 256}, {64, 128, 192}},
        {1, 3, 2, {32, 96, 160, 224, 288}, {32, 96, 160}},
        {2, 0, 4, {64, 192}, {128}},
        {3, 1, 8, {160}, {}}, // 32 h + x = 256 at x = 160; rows: 32 + y reaches 256 past the canvas
        {9, 7, 16, {224}, {}},
        {16, 0, 16, {}, {}}, // the line falls at x = 0, where no line is drawn
    };
    for (const Case& c : cases) {
        CanvasScene s = scene(c.h, c.v, c.zoom, {false, false, false, true});
        const QImage got = render(s, QSize(300, 200));
        std::vector<int> columns;
        std::vector<int> rows;
        for (int x = 0; x < 300; ++x)
            if (got.pixel(x, 1) == kGridColor)
                columns.push_back(x);
        for (int y = 0; y < 200; ++y)
            if (got.pixel(1, y) == kGridColor)
                rows.push_back(y);
        // A row line is black across the whole canvas.
        if (!c.rows.empty()) {
            for (int x = 0; x < 300; ++x)
                ASSERT_EQ(got.pixel(x, c.rows.front()), kGridColor);
        }
        EXPECT_EQ(columns, c.columns) << "zoom " << c.zoom << " scrolled " << c.h;
        // Column 1 lies on a vertical line only when one is at x = 1, which no case has.
        EXPECT_EQ(rows, c.rows) << "zoom " << c.zoom << " scrolled " << c.v;
    }
}

// The whole-terrain picture (for kptool) equals one canvas big enough to show everything at scroll 0.
TEST_F(ZoomedCanvasTest, WholeTerrainPictureIsTheCanvasAtScrollZero) {
    for (const LayerToggles layers :
         {LayerToggles{true, true, true, true}, LayerToggles{true, false, false, false}})
        for (int zoom : {1, 2, 8}) {
            const QSize size(9 * 32 * zoom, 7 * 32 * zoom);
            const QImage whole =
                render(scene(0, 0, zoom, layers), size + QSize(17, 17)).copy(QRect({0, 0}, size));
            const QImage got = renderTerrainPicture(doc, 0, zoom, layers, strip);
            ASSERT_EQ(got.size(), size);
            EXPECT_TRUE(got == whole) << "zoom " << zoom << " grid " << layers.grid;
        }
    EXPECT_TRUE(renderTerrainPicture(doc, 1, 1, {}, strip).isNull());
    EXPECT_TRUE(renderTerrainPicture(doc, 0, 3, {}, strip).isNull());
}

TEST(CanvasMappingTest, PixelAndCellUnderTheCanvasPoint) {
    struct Case {
        int h, v, zoom;
        QPointF canvas;
        QPoint pixel;
        QPoint cell;
    };
    const Case cases[] = {
        {0, 0, 1, {0, 0}, {0, 0}, {0, 0}},
        {2, 3, 1, {40, 70}, {104, 166}, {3, 5}},
        {0, 0, 2, {63, 64}, {31, 32}, {0, 1}},
        {1, 0, 2, {0, 0}, {16, 0}, {0, 0}},           // scroll 1 at 2x: pixel 32 of the zoomed picture
        {3, 1, 2, {33, 31}, {64, 31}, {2, 0}},        // (96 + 33) / 2, (32 + 31) / 2
        {5, 2, 4, {3, 127}, {40, 47}, {1, 1}},        // (160 + 3) / 4 = 40, (64 + 127) / 4 = 47
        {7, 0, 8, {255, 8}, {59, 1}, {1, 0}},         // (224 + 255) / 8 = 59
        {31, 9, 16, {15.6, 511.4}, {63, 49}, {1, 1}}, // positions round first: 16 and 511
        {0, 0, 16, {511, 512}, {31, 32}, {0, 1}},
        // Left of or above the canvas, at 1x exactly the old cell formula h + x / 32.
        {2, 3, 1, {-10, -32}, {54, 64}, {2, 2}},
        {0, 0, 4, {-3, -130}, {-1, -33}, {0, -1}},
        {4, 4, 4, {-1, 0}, {31, 32}, {1, 1}}, // the edge cell (zoomed 128 / 128), less no whole cell
    };
    for (const Case& c : cases) {
        const CanvasMapping map{c.h, c.v, c.zoom};
        const std::string label = "zoom " + std::to_string(c.zoom) + " scrolled " + std::to_string(c.h) +
                                  "," + std::to_string(c.v) + " at " + std::to_string(c.canvas.x()) + "," +
                                  std::to_string(c.canvas.y());
        EXPECT_EQ(map.pixelAt(c.canvas.toPoint()), c.pixel) << label;
        EXPECT_EQ(map.cellAt(c.canvas), c.cell) << label;
        if (c.zoom == 1) {
            EXPECT_EQ(pointerCell(c.canvas, c.h, c.v), c.cell) << label;
        }
        // A pixel's square starts at the canvas point that maps back to it.
        EXPECT_EQ(map.pixelAt(map.canvasOf(c.pixel)), c.pixel) << label;
        EXPECT_EQ(map.toolPoint(c.canvas.toPoint()), c.pixel - map.pictureOrigin()) << label;
    }
}

TEST(CanvasMappingTest, ZoomLevelsStepUpAndDownAndStopAtTheEnds) {
    EXPECT_EQ(zoomedIn(1), 2);
    EXPECT_EQ(zoomedIn(8), 16);
    EXPECT_EQ(zoomedIn(16), 16);
    EXPECT_EQ(zoomedOut(16), 8);
    EXPECT_EQ(zoomedOut(2), 1);
    EXPECT_EQ(zoomedOut(1), 1);
    EXPECT_TRUE(isZoomLevel(4));
    EXPECT_FALSE(isZoomLevel(3));
    EXPECT_FALSE(isZoomLevel(32));
}

// Steps visible = (W - 17) div 32 at every zoom; maximum = size x zoom - steps, never below 0.
TEST(CanvasMappingTest, ScrollRangesCountZoomedSteps) {
    struct Case {
        int width, height, zoom;
        QSize canvas;
        int hMaximum, vMaximum, hPage, vPage;
    };
    const Case cases[] = {
        {20, 10, 1, {449, 337}, 7, 0, 13, 10}, // 13 columns and 10 rows visible
        {20, 10, 2, {449, 337}, 27, 10, 13, 10},    {20, 10, 4, {449, 337}, 67, 30, 13, 10},
        {20, 10, 16, {449, 337}, 307, 150, 13, 10}, {255, 255, 8, {1920, 1080}, 1981, 2007, 59, 33},
        {3, 2, 2, {449, 337}, 0, 0, 13, 10}, // still narrower than the canvas
    };
    for (const Case& c : cases) {
        const Terrain t = Terrain::blank(c.width, c.height);
        const ViewportLayout layout = computeViewport(c.canvas, &t, c.zoom);
        EXPECT_EQ(layout.hMaximum, c.hMaximum) << c.width << " at " << c.zoom;
        EXPECT_EQ(layout.vMaximum, c.vMaximum) << c.height << " at " << c.zoom;
        EXPECT_EQ(layout.hPageStep, c.hPage);
        EXPECT_EQ(layout.vPageStep, c.vPage);
    }
}

TEST(CanvasMappingTest, ZoomingKeepsTheAnchoredPointWhereWholeStepsAllow) {
    struct Case {
        int scroll, anchor, oldZoom, newZoom, maximum;
        int want;
    };
    const Case cases[] = {
        {0, 0, 1, 2, 100, 0},      // the origin stays at the origin
        {4, 0, 1, 2, 100, 8},      // terrain pixel 128 at the edge: zoomed 256 = step 8
        {4, 160, 1, 2, 100, 13},   // pixel 288 under x = 160 goes to 576 - 160 = 416 = 13 steps
        {13, 160, 2, 1, 100, 4},   // and back
        {10, 200, 1, 4, 1000, 59}, // (320 + 200) * 4 - 200 = 1880 = 58.75 steps, rounded
        {3, 100, 4, 16, 20, 20},   // clamped to the new maximum
        {1, 300, 2, 1, 100, 0},    // never below 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(anchoredScroll(c.scroll, c.anchor, c.oldZoom, c.newZoom, c.maximum), c.want)
            << c.scroll << " at " << c.oldZoom << " to " << c.newZoom << " about " << c.anchor;
    // Zooming in and out about the same point comes back to the same scroll value.
    for (int zoom : {2, 4, 8, 16})
        for (int scroll : {0, 3, 17})
            EXPECT_EQ(anchoredScroll(anchoredScroll(scroll, 190, 1, zoom, 100000), 190, zoom, 1, 100000),
                      scroll);
}

} // namespace
} // namespace kp
