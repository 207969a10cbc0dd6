// The canvas with its cell pictures kept between redraws shows exactly what it shows without them,
// after every kind of change the pictures are made from, and the cache stays within its memory.

#include "canvas/canvas_renderer.h"
#include "canvas/cell_picture_cache.h"
#include "canvas/mouse_dispatch.h"
#include "canvas/viewport.h"
#include "support/document_builder.h"
#include "tile_painter/tile_painter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kp {
namespace {

// A 12 x 9 terrain of six tiles (the odd ones with see-through pixels), top tiles and icons in some
// cells, no tile in others, and a block selection over some cells.
struct Editor {
    Editor() {
        doc =
            kptest::DocumentBuilder()
                .palette([](int i) {
                    return PaletteEntry{std::uint8_t(i * 5), std::uint8_t(255 - i), std::uint8_t(i * 13), 0};
                })
                .seeThrough({0}) // in the top layer
                .tiles(6,
                       [](int k, int x, int y) {
                           const int i = y * kTileSide + x;
                           return std::uint8_t(k % 2 == 1 && (i % 5) < 2 ? 0
                                                                         : 1 + (i * (k + 2) + k * 31) % 250);
                       })
                .terrain(12, 9,
                         [](std::size_t i) {
                             return kptest::Cell{i % 13 == 4 ? kNoTile : TileRef(i % 6),
                                                 i % 3 == 0 ? TileRef((i / 3) % 6) : kNoTile,
                                                 std::uint8_t(i % 4 == 0 ? 1 + i % 30 : 0)};
                         })
                .build();
        strip = QImage(kAttributeIconCount * kCellSide, kCellSide, QImage::Format_RGB32);
        strip.fill(kAttributeKeyColor);
        for (int k = 1; k < kAttributeIconCount; ++k)
            for (int y = 2; y < 22; ++y)
                for (int x = 3 + k % 4; x < 29; x += 3)
                    strip.setPixel(k * kCellSide + x, y, qRgb(250, 190, k * 7));
        selection.recreate(&doc.terrains[0]);
        selection.setTool(SelectionTool::Block);
        selection.release(kLeftButton, 2, 3);
    }

    // The canvas with and without the cache; the one with it is drawn twice, so the second draw is
    // made from the cache.
    void expectSamePicture(const std::string& step) {
        for (const int zoom : {1, 2}) {
            for (const bool block : {false, true}) {
                CanvasScene scene{doc, 0, 1, 1, layers, strip};
                scene.zoom = zoom;
                scene.blockSelection = block ? &selection : nullptr;
                QImage plain(300, 250, QImage::Format_RGB32);
                renderCanvas(plain, scene);
                scene.cellCache = &cache;
                QImage cached(300, 250, QImage::Format_RGB32);
                renderCanvas(cached, scene);
                renderCanvas(cached, scene);
                ASSERT_EQ(cached, plain) << step << " at " << zoom << "x" << (block ? " in block mode" : "");
            }
        }
        EXPECT_GT(cache.size(), 0u) << step;
    }

    KpDocument doc;
    QImage strip;
    LayerToggles layers{true, true, true, true};
    BlockSelection selection;
    CellPictureCache cache;
};

TEST(CellPictureCache, ShowsTheSamePictureAsComposingAfterEveryChange) {
    Editor e;
    KpDocument older;
    struct Step {
        const char* name;
        std::function<void(Editor&, KpDocument&)> change;
    };
    const Step steps[] = {
        {"first redraw", [](Editor&, KpDocument&) {}},
        {"a tile's pixels changed",
         [](Editor& e, KpDocument& older) {
             older = e.doc;
             for (int i = 0; i < 200; ++i)
                 e.doc.tiles.edit(1)[std::size_t(i * 3)] = std::uint8_t(7 + i);
         }},
        {"a cell's tile changed", [](Editor& e, KpDocument&) { e.doc.terrains[0].ground[13 + 1] = 5; }},
        {"a cell's attribute changed", [](Editor& e, KpDocument&) { e.doc.terrains[0].attributes[14] = 9; }},
        {"undo: the older document back", [](Editor& e, KpDocument& older) { e.doc = older; }},
        {"a palette colour changed",
         [](Editor& e, KpDocument&) {
             e.doc.palette()[9] = PaletteEntry{1, 2, 3, 0};
         }},
        {"a second see-through colour",
         [](Editor& e, KpDocument&) {
             e.doc.palette()[7] = PaletteEntry{0, 0, 88, 0};
         }},
        {"rows stored the other way", [](Editor& e, KpDocument&) { e.doc.bitmapInfo.header.height *= -1; }},
        {"top layer off", [](Editor& e, KpDocument&) { e.layers.top = false; }},
        {"ground off, icons off",
         [](Editor& e, KpDocument&) {
             e.layers.ground = false;
             e.layers.attributes = false;
         }},
        {"every layer back on",
         [](Editor& e, KpDocument&) {
             e.layers = {true, true, true, false};
         }},
        {"the tints changed", [](Editor& e, KpDocument&) { e.selection.release(kLeftButton, 4, 4); }},
        {"an icon of the strip changed",
         [](Editor& e, KpDocument&) { e.strip.setPixel(5 * kCellSide + 1, 1, qRgb(1, 2, 3)); }},
        {"a tile added and used",
         [](Editor& e, KpDocument&) {
             Tile t;
             t.fill(42);
             e.doc.tiles.push_back(t);
             e.doc.terrains[0].top[15] = TileRef(e.doc.tiles.size() - 1);
         }},
        {"another document opened",
         [](Editor& e, KpDocument&) {
             KpDocument other = e.doc;
             other.tiles.edit(0).fill(200);
             e.doc = std::move(other);
         }},
    };
    for (const Step& step : steps) {
        step.change(e, older);
        e.expectSamePicture(step.name);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// More different cells than the cache holds: it starts over when full, never holds more than its
// 64 MiB, and the picture stays the composed one while it does.
TEST(CellPictureCache, StaysWithinItsMemoryAndStillShowsTheRightCells) {
    // Every cell its own pair of tiles: 255 x 255 different cells.
    const KpDocument doc =
        kptest::DocumentBuilder()
            .palette([](int i) {
                return PaletteEntry{std::uint8_t(i), std::uint8_t(i * 3), std::uint8_t(i * 7), 0};
            })
            .tiles(255,
                   [](int k, int x, int y) { return std::uint8_t(y * kTileSide + x == k * 4 ? k + 1 : k); })
            .terrain(255, 255,
                     [](std::size_t n) {
                         return kptest::Cell{TileRef(n % 255), TileRef(n / 255)};
                     })
            .build();
    const QImage strip;
    CellPictureCache cache;
    std::size_t most = 0;
    // 48 canvases of 40 x 14 cells, 26,880 different cells in all.
    for (int k = 0; k < 48; ++k) {
        CanvasScene scene{doc, 0, (k % 6) * 40, (k / 6) * 14, {true, true, false, true}, strip};
        QImage plain(40 * kCellSide + 17, 14 * kCellSide + 17, QImage::Format_RGB32);
        renderCanvas(plain, scene);
        scene.cellCache = &cache;
        QImage cached(plain.size(), QImage::Format_RGB32);
        renderCanvas(cached, scene);
        ASSERT_EQ(cached, plain) << "canvas " << k;
        most = std::max(most, cache.size());
        ASSERT_LE(cache.memoryUsed(), std::size_t(64) << 20);
        ASSERT_LE(cache.size(), CellPictureCache::kMaxCells);
    }
    EXPECT_GT(most, CellPictureCache::kMaxCells - 600); // it did fill up before starting over
}

} // namespace
} // namespace kp
