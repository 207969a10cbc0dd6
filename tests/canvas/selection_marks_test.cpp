/*
 * Checks the tints, outlines and band frame of a block selection against a plain reference that
 * paints them again on the unmarked picture. The fixture's selection is shared state: startBand
 * leaves a drag unfinished in it, and the next render with marks shows that drag's preview. A test
 * that draws several scenes therefore has to put the selection back between them. The remaining
 * tests pin single pixels whose colour can be worked out by hand.
 */
#include "canvas/canvas_renderer.h"
#include "canvas/mouse_dispatch.h"
#include "canvas/selection_marks.h"
#include "support/document_builder.h"
#include "tile_painter/tile_painter.h"

#include <gtest/gtest.h>

#include <string>

namespace kp {
namespace {

using T = SelectionTool;

// Marks exactly as defined: every cell of the terrain is looked at and clipped to the canvas. At zoom z
// a cell is 32 z canvas pixels and cell (c, r) starts at (32 z c - 32 h, 32 z r - 32 v).
void referenceMarks(QImage& image, const BlockSelection& s, int h, int v, int zoom) {
    const int side = 32 * zoom;
    // The selection must have a mask here, as the pointer is followed unchecked.
    const SelectionMask& m = *s.mask();
    const SelectionBand& b = s.band();
    const auto put = [&image](int x, int y, QRgb c) {
        if (image.rect().contains(x, y))
            image.setPixel(x, y, c);
    };
    for (int r = 0; r <= m.maxRow(); ++r)
        for (int c = 0; c <= m.maxColumn(); ++c) {
            // Without a drag in progress no cell counts as inside, whatever bounds the band holds.
            const bool sel = m.selected(c, r), in = b.inProgress && b.contains(c, r);
            bool tint = sel;
            if (b.inProgress) {
                // A selected cell inside the band is tinted by Rect, OrRect and AndRect but not by
                // XorRect and MinusRect. Outside the band it keeps its tint except under AndRect.
                switch (s.tool()) {
                case T::Rect:
                case T::OrRect:
                    tint = in || sel;
                    break;
                case T::XorRect:
                    tint = in != sel;
                    break;
                case T::MinusRect:
                    tint = sel && !in;
                    break;
                case T::AndRect:
                    tint = sel && in;
                    break;
                case T::Block:
                    break;
                }
            }
            const int x0 = c * side - 32 * h, y0 = r * side - 32 * v;
            // Or-ing with 0xFF fills the blue byte of a QRgb and keeps red and green, so 0x102030
            // becomes 0x1020FF.
            for (int y = y0; tint && y < y0 + side; ++y)
                for (int x = x0; x < x0 + side; ++x)
                    if (image.rect().contains(x, y))
                        image.setPixel(x, y, image.pixel(x, y) | 0xFF);
        }
    // The outlines need a pass of their own after all tints: each reaches one pixel into the cells
    // to the right and below, and a tint painted later could change its colour there.
    for (int r = 0; r <= m.maxRow(); ++r)
        for (int c = 0; c <= m.maxColumn(); ++c) {
            if (!(b.inProgress && s.tool() == T::AndRect && m.selected(c, r) && !b.contains(c, r)))
                continue;
            const int x0 = c * side - 32 * h, y0 = r * side - 32 * v;
            // The end is inclusive, so at zoom 1 an edge has 33 pixels and its last one lies in
            // the next cell.
            for (int k = 0; k <= side; ++k) {
                put(x0 + k, y0, kDroppedCellColor);
                put(x0 + k, y0 + side, kDroppedCellColor);
                put(x0, y0 + k, kDroppedCellColor);
                put(x0 + side, y0 + k, kDroppedCellColor);
            }
        }
    if (!b.inProgress)
        return;
    // The frame comes last and so covers tints and outlines where they meet.
    const int x0 = b.left * side - 32 * h, y0 = b.top * side - 32 * v;
    // Unlike the outlines, the frame stays inside its own cells: a band over columns 1 to 2 at
    // zoom 1 runs from x = 32 to 2 * 32 + 31 = 95. The loops below need left <= right and top <=
    // bottom, or they draw nothing.
    const int x1 = b.right * side - 32 * h + side - 1, y1 = b.bottom * side - 32 * v + side - 1;
    for (int x = x0; x <= x1; ++x) {
        put(x, y0, kBandColor);
        put(x, y1, kBandColor);
    }
    for (int y = y0; y <= y1; ++y) {
        put(x0, y, kBandColor);
        put(x1, y, kBandColor);
    }
}

class SelectionMarksTest : public ::testing::Test {
protected:
    SelectionMarksTest() {
        doc = kptest::DocumentBuilder()
                  .palette([](int i) {
                      return PaletteEntry{0, std::uint8_t(i), std::uint8_t(255 - i), 0};
                  })
                  .tiles(1, [](int, int x, int y) { return std::uint8_t((y * kTileSide + x) * 7); })
                  .terrain(12, 9, [](std::size_t i) { return kptest::Cell{i % 2 == 0 ? TileRef(0) : kNoTile}; })
                  .build();
        selection.recreate(&doc.terrains[0]);
        // A checkerboard-ish selection with a solid block.
        selection.setTool(T::Block);
        // With the Block tool a release alone acts on its cell, with no press before it. The
        // pattern takes (0, 0), (2, 1) and (1, 2), among others, and everything from (6, 4) to the
        // lower right corner.
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 12; ++c)
                if ((c + r) % 3 == 0 || (c >= 6 && r >= 4))
                    selection.release(kLeftButton, c, r);
    }

    QImage render(int h, int v, bool withMarks, QSize size = QSize(250, 170), int zoom = 1) {
        QImage image(size, QImage::Format_RGB32);
        CanvasScene scene{doc, 0, h, v, {true, true, false, true}, strip};
        scene.zoom = zoom;
        if (withMarks)
            scene.blockSelection = &selection;
        renderCanvas(image, scene);
        return image;
    }

    // Leaves out the release on purpose, so the band stays in progress and the selection itself is
    // not yet changed by the tool.
    void startBand(T tool, int c0, int r0, int c1, int r1) {
        selection.setTool(tool);
        selection.press(kLeftButton, c0, r0);
        selection.drag(kLeftButton, c1, r1);
    }

    KpDocument doc;
    QImage strip{kAttributeIconCount * 32, 32, QImage::Format_RGB32};
    BlockSelection selection;
};

// Every tool's preview, at scroll positions and zooms that put cells partly off the canvas on each side.
TEST_F(SelectionMarksTest, VisibleCellsGiveThePictureOfEveryCellClipped) {
    struct Scene {
        T tool;
        // Whether a drag is in progress; without one only the selected cells are tinted.
        bool band;
        int h, v;
        int zoom;
    };
    const Scene scenes[] = {
        {T::Rect, false, 0, 0, 1},     {T::Rect, true, 0, 0, 1},      {T::OrRect, true, 2, 1, 1},
        {T::XorRect, true, 3, 2, 1},   {T::MinusRect, true, 1, 3, 1}, {T::AndRect, true, 0, 0, 1},
        {T::AndRect, true, 2, 3, 1},   {T::Block, false, 4, 4, 1},    {T::Rect, true, 3, 5, 2},
        {T::XorRect, true, 1, 1, 2},   {T::AndRect, true, 5, 7, 2},   {T::MinusRect, true, 9, 3, 4},
        {T::AndRect, true, 3, 13, 4},  {T::OrRect, true, 19, 35, 8},  {T::AndRect, true, 17, 9, 8},
        {T::Block, false, 21, 40, 16}, {T::AndRect, true, 30, 33, 16}};
    for (const Scene& s : scenes) {
        const std::string label = "tool " + std::to_string(int(s.tool)) + " at " + std::to_string(s.h) + "," +
                                  std::to_string(s.v) + " zoom " + std::to_string(s.zoom);
        // Setting the tool and starting a band change the fixture's selection, so each scene works
        // from this copy's state and the copy is put back at the end.
        const BlockSelection saved = selection;
        // The drag runs up and to the left, from (4, 6) to (1, 2), so the band's bounds must come
        // out ordered as columns 1 to 4 and rows 2 to 6.
        if (s.band)
            startBand(s.tool, 4, 6, 1, 2);
        // Scenes without a band get their tool only here; for the others it is the same tool
        // again.
        selection.setTool(s.tool);
        // Starts from the renderer's own picture without marks, so a difference can come only from
        // the marks.
        QImage want = render(s.h, s.v, false, QSize(250, 170), s.zoom);
        referenceMarks(want, selection, s.h, s.v, s.zoom);
        const QImage got = render(s.h, s.v, true, QSize(250, 170), s.zoom);
        // Checked first because the loops read both images with the bounds of one.
        ASSERT_EQ(got.size(), want.size());
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << label << " at " << x << "," << y;
        selection = saved;
    }
}

TEST_F(SelectionMarksTest, MinusOverEverythingLeavesTheBandUntintedInsideARedOutline) {
    // This finished drag over all 12 x 9 cells selects everything, so that each cell outside the
    // next band is a selected one.
    selection.setTool(T::Rect);
    selection.press(kLeftButton, 0, 0);
    selection.drag(kLeftButton, 11, 8);
    selection.release(kLeftButton, 11, 8);
    startBand(T::MinusRect, 1, 1, 2, 2);
    const QImage plain = render(0, 0, false);
    const QImage got = render(0, 0, true);
    EXPECT_EQ(got.pixel(32, 40), kBandColor) << "the band's left edge";
    EXPECT_EQ(got.pixel(95, 40), kBandColor) << "the band's right edge";
    EXPECT_EQ(got.pixel(50, 50), plain.pixel(50, 50)) << "inside the band";
    // Pixel (10, 10) lies in cell (0, 0) and (200, 150) in cell (6, 4), both outside the band over
    // cells 1 to 2.
    EXPECT_EQ(got.pixel(10, 10), plain.pixel(10, 10) | 0xFF) << "outside the band";
    EXPECT_EQ(got.pixel(200, 150), plain.pixel(200, 150) | 0xFF);
}

TEST_F(SelectionMarksTest, AndOutlinesTheCellsItWouldDropAndReachesIntoTheNextCell) {
    // Cell (0, 0) is selected and lies outside the band: its outline runs from (0, 0) to (32, 32).
    startBand(T::AndRect, 3, 3, 5, 5);
    const QImage plain = render(0, 0, false);
    const QImage got = render(0, 0, true);
    // x = 32 is the first column of cell (1, 0), which is not selected and has no outline of its
    // own, so the colour comes from cell (0, 0).
    EXPECT_EQ(got.pixel(32, 10), kDroppedCellColor);
    EXPECT_EQ(got.pixel(10, 32), kDroppedCellColor);
    EXPECT_EQ(got.pixel(10, 10), plain.pixel(10, 10)) << "not tinted";
    // Scrolled one cell on, only the right and lower edges of that outline are left, at x or y = 0.
    const QImage scrolled = render(1, 0, true);
    EXPECT_EQ(scrolled.pixel(0, 10), kDroppedCellColor);
}

TEST_F(SelectionMarksTest, NoMarksOutsideBlockModeOrWithoutAMask) {
    const QImage plain = render(0, 0, false);
    // Fitting to no terrain leaves the selection without a mask, while render still hands the
    // selection to the scene.
    selection.fitTo(nullptr);
    EXPECT_EQ(render(0, 0, true), plain);
}

} // namespace
} // namespace kp
