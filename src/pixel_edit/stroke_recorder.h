#pragma once

#include "pixel_edit/raster.h"

#include <QImage>
#include <QRect>
#include <QRgb>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace kp {

// Pixels in memory from std::malloc, so a store can be shrunk in place with std::realloc.
struct FreePixels {
    void operator()(QRgb* p) const { std::free(p); }
};
using PixelStore = std::unique_ptr<QRgb[], FreePixels>;

// One rectangle of pixels kept for undo, row by row, in one of its step's stores.
struct StrokePatch {
    QRect rect;
    QRgb* pixels;
};

// What one stroke changed: for each 32 x 32 block of the picture it touched, the smallest rectangle
// holding the block's changed pixels, with the pixels the picture does not show at the moment (the
// old ones after the stroke, the stroke's own after an undo). Only those rectangles are kept, so a
// long thin stroke holds far less than the rectangle around it.
class StrokeStep {
public:
    StrokeStep() = default;
    StrokeStep(std::vector<PixelStore> stores, std::vector<StrokePatch> patches, QRect bounds,
               QSize pictureSize);

    bool empty() const { return m_patches.empty(); }
    // The rectangle around every changed pixel.
    QRect bounds() const { return m_bounds; }
    QSize pictureSize() const { return m_pictureSize; }
    std::size_t patchCount() const { return m_patches.size(); }
    // The memory the step holds: its pixels and the bookkeeping of its patches.
    std::size_t bytes() const { return m_bytes; }

    // Exchanges the kept pixels with the picture's: the same call undoes the stroke and redoes it.
    void swapWith(QImage& picture);

private:
    std::vector<PixelStore> m_stores;
    std::vector<StrokePatch> m_patches;
    QRect m_bounds;
    QSize m_pictureSize;
    std::size_t m_bytes = 0;
};

// Watches the writes of one stroke into a picture: before the first write into a 32 x 32 block it
// keeps a copy of the block, so the pixels a stroke overwrites are known however it draws (runs of a
// shape, a fill that gives way to the event loop part way). At the end each kept block is compared
// with the picture and cut down, in place, to the rectangle that really changed; large results keep
// the memory they were gathered in, so a stroke over the whole picture is not copied again.
class StrokeRecorder final : public raster::WriteObserver {
public:
    static constexpr int kBlockSide = 32;
    static constexpr int kBlockPixels = kBlockSide * kBlockSide;
    // Kept blocks are gathered in slabs of 8 MiB (backed by huge pages where the system has them:
    // a fill over the whole picture keeps 254 MiB, and 4 KiB page faults would cost more than the fill).
    static constexpr int kSlabBlocks = 2048;

    // Starts a stroke into picture, which must stay at its size until finish() or abandon().
    void start(const QImage& picture);
    bool recording() const { return m_picture != nullptr; }
    // No memory was left to keep a block: the stroke's old pixels are not all known.
    bool lost() const { return m_lost; }

    void beforeWrite(int y, int x0, int x1) override;

    // Ends the stroke: the pixels it changed, as they were before it (empty when it changed none or
    // was lost).
    StrokeStep finish();
    // Ends the stroke and forgets it.
    void abandon();

private:
    QRect blockRect(int block) const;
    QRgb* slot(std::size_t saved) const;
    void save(int block);
    void forgetSaved();

    const QImage* m_picture = nullptr;
    QSize m_size; // the picture's at start(); a picture resized since is not read again
    bool m_lost = false;
    int m_blocksAcross = 0;
    int m_blocksDown = 0;
    std::vector<std::uint8_t> m_kept; // per block: already saved
    std::vector<int> m_savedBlocks;   // the kept blocks in the order they were saved
    // Slab k holds saved blocks k * kSlabBlocks on, one kBlockPixels slot each. The first slab is
    // kept from one stroke to the next, so small strokes do not allocate.
    std::vector<PixelStore> m_slabs;
};

} // namespace kp
