/*
 * Compares the marks on flagged cells with rings painted pixel by pixel onto the same picture
 * rendered without flags. The fixture keeps one terrain and a flag list with one byte per cell in
 * row order, and render hands that list to the scene by pointer, where null stands for no marks.
 * The last test covers lists that flag nothing, end early or have no terrain to belong to.
 */
#include "canvas/canvas_renderer.h"
#include "canvas/odd_cell_marks.h"
#include "support/document_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace kp {
namespace {

class OddCellMarksTest : public ::testing::Test {
protected:
    OddCellMarksTest() {
        // Cells whose index is a multiple of 3 have no tile, so the flags fall on both sorts: 0,
        // 30 and 60 are empty, 1, 2 and 13 are not.
        doc = kptest::DocumentBuilder()
                  .palette([](int i) {
                      return PaletteEntry{0, std::uint8_t(i), std::uint8_t(255 - i), 0};
                  })
                  .tiles(1, [](int, int x, int y) { return std::uint8_t((y * kTileSide + x) * 7); })
                  .terrain(kColumns, kRows,
                           [](std::size_t i) { return kptest::Cell{i % 3 ? TileRef(0) : kNoTile}; })
                  .build();
        // Neighbours side by side, one above another, and the terrain's corners.
        for (std::size_t cell : {0u, 1u, 2u, 13u, 25u, 30u, 59u, 60u, 71u})
            odd[cell] = 1;
    }

    QImage render(int h, int v, int zoom, const std::vector<std::uint8_t>* flags) {
        // A new QImage has uninitialised pixels, so the comparisons need renderCanvas to paint the
        // whole image, even without a terrain.
        QImage image(QSize(250, 170), QImage::Format_RGB32);
        CanvasScene scene{doc, 0, h, v, {true, true, false, true}, strip};
        scene.zoom = zoom;
        scene.oddCells = flags;
        renderCanvas(image, scene);
        return image;
    }

    static constexpr int kColumns = 12;
    static constexpr int kRows = 6;
    KpDocument doc;
    QImage strip{kAttributeIconCount * 32, 32, QImage::Format_RGB32};
    // The parentheses matter: braces would make a list of two elements, 72 and 0.
    std::vector<std::uint8_t> odd = std::vector<std::uint8_t>(kColumns * kRows, 0);
};

// Each flagged cell gets a two-pixel ring inside its own square, clipped to the canvas, over the picture
// without marks; at scroll positions and zooms that cut cells on each side.
TEST_F(OddCellMarksTest, FlaggedCellsAreRingedInsideTheirSquares) {
    struct Scene {
        int h, v, zoom;
    };
    for (const Scene s : {Scene{0, 0, 1}, Scene{2, 1, 1}, Scene{5, 3, 2}, Scene{7, 9, 4}, Scene{0, 0, 8}}) {
        const std::string label =
            "at " + std::to_string(s.h) + "," + std::to_string(s.v) + " zoom " + std::to_string(s.zoom);
        QImage want = render(s.h, s.v, s.zoom, nullptr);
        const int side = 32 * s.zoom;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                if (!odd[std::size_t(r * kColumns + c)])
                    continue;
                // A scroll step is 32 canvas pixels at every zoom, so at zoom 2 with h = 5 column
                // 3 starts at 3 * 64 - 160 = 32.
                const int x0 = c * side - 32 * s.h, y0 = r * side - 32 * s.v;
                for (int y = y0; y < y0 + side; ++y)
                    for (int x = x0; x < x0 + side; ++x) {
                        // The ring stays two canvas pixels wide at every zoom; at zoom 1 it takes
                        // columns 0, 1, 30 and 31 of the cell.
                        const bool ring =
                            x < x0 + 2 || x >= x0 + side - 2 || y < y0 + 2 || y >= y0 + side - 2;
                        if (ring && want.rect().contains(x, y))
                            want.setPixel(x, y, kOddCellColor);
                    }
            }
        EXPECT_EQ(render(s.h, s.v, s.zoom, &odd), want) << label;
    }
}

TEST_F(OddCellMarksTest, NoFlagsOrNoTerrainMarkNothing) {
    const std::vector<std::uint8_t> none(kColumns * kRows, 0);
    EXPECT_EQ(render(1, 1, 1, &none), render(1, 1, 1, nullptr));
    // A list shorter than the terrain (a stale one) marks only what it covers.
    const std::vector<std::uint8_t> shorter(odd.begin(), odd.begin() + 3);
    // The short list covers cells 0 to 2. Cell 2 starts at x = 64 and is ringed; cell 13 is
    // flagged in the full list but lies beyond this one.
    QImage image = render(0, 0, 1, &shorter);
    EXPECT_EQ(image.pixel(64 + 5, 0), kOddCellColor);
    EXPECT_NE(image.pixel(32 + 5, 32), kOddCellColor); // cell 13
    doc.terrains.clear();
    EXPECT_EQ(render(0, 0, 1, &odd), render(0, 0, 1, nullptr));
}

} // namespace
} // namespace kp
