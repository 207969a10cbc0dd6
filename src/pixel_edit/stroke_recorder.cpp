/*
 * Keeps the old pixels of one stroke and turns them into an undo step. start() lays a grid of
 * blocks over the picture; beforeWrite() copies each block a run touches, once, into the next slot
 * of a slab, so it has to come before the pixels change. finish() compares the kept blocks with
 * the picture and packs the changed rectangles into a StrokeStep, whose swapWith() exchanges them
 * with the picture. When beforeWrite() gets no memory for a slab or finds the picture at another
 * size, the copies are dropped and m_lost stays set until the next start().
 */
#include "pixel_edit/stroke_recorder.h"

#include "document/large_buffer.h"

#include <algorithm>
#include <cstring>

namespace kp {

namespace {

// A slab holding less than this is copied into memory of its own size, and the first slab is kept
// for the next stroke, its pages already touched; a fuller one goes to the step, shrunk in place, so
// a large result is not held twice.
constexpr std::size_t kCopyOutBytes = std::size_t(4) << 20;
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kSlabBytes =
    std::size_t(StrokeRecorder::kSlabBlocks) * StrokeRecorder::kBlockPixels * 4;
// std::aligned_alloc is given this size with huge-page alignment, so it must be a multiple of it:
// 2048 blocks x 1024 pixels x 4 bytes is 8 MiB, four huge pages.
static_assert(kSlabBytes % kHugePage == 0);

const QRgb* constRow(const QImage& picture, int y) {
    return reinterpret_cast<const QRgb*>(picture.constScanLine(y));
}

PixelStore allocatePixels(std::size_t count) {
    return PixelStore(static_cast<QRgb*>(std::malloc(count * sizeof(QRgb))));
}

PixelStore allocateSlab() {
    PixelStore slab(static_cast<QRgb*>(std::aligned_alloc(kHugePage, kSlabBytes)));
    if (slab)
        adviseHugePages(slab.get(), kSlabBytes);
    return slab;
}

// Asks for a block's rows of the picture ahead of use: they lie a picture row apart, too many
// streams for the processor to guess.
void prefetchBlock(const QImage& picture, QRect block) {
    for (int row = 0; row < block.height(); ++row) {
        const QRgb* at = constRow(picture, block.top() + row) + block.left();
        __builtin_prefetch(at);
        __builtin_prefetch(at + block.width() - 1);
    }
}

// Where a block's kept pixels (row by row, block.width() wide) differ from the picture, relative to
// the block; null when nowhere.
QRect changedPart(const QRgb* old, const QImage& picture, QRect block) {
    const int w = block.width();
    int left = w, right = -1, top = -1, bottom = -1;
    for (int row = 0; row < block.height(); ++row) {
        const QRgb* was = old + std::size_t(row) * w;
        const QRgb* now = constRow(picture, block.top() + row) + block.left();
        if (std::equal(was, was + w, now))
            continue;
        // The rows are known to differ, so both scans stop inside the row without a bounds check.
        int first = 0;
        while (was[first] == now[first])
            ++first;
        int last = w - 1;
        while (was[last] == now[last])
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0)
            top = row;
        bottom = row;
    }
    // Changes at columns 3 to 5 of row 2 and column 9 of row 4 give left 3, top 2, width 7 and
    // height 3.
    return top < 0 ? QRect() : QRect(left, top, right - left + 1, bottom - top + 1);
}

} // namespace

// The patches point into the stores' heap memory, which stays where it is when the vectors are
// moved.
StrokeStep::StrokeStep(std::vector<PixelStore> stores, std::vector<StrokePatch> patches, QRect bounds,
                       QSize pictureSize)
    : m_stores(std::move(stores)), m_patches(std::move(patches)), m_bounds(bounds),
      m_pictureSize(pictureSize) {
    for (const StrokePatch& patch : m_patches)
        m_bytes += sizeof(StrokePatch) + sizeof(QRgb) * std::size_t(patch.rect.width()) * patch.rect.height();
}

void StrokeStep::swapWith(QImage& picture) {
    if (picture.size() != m_pictureSize || picture.format() != QImage::Format_RGB32)
        return;
    for (StrokePatch& patch : m_patches) {
        const QRect& r = patch.rect;
        for (int row = 0; row < r.height(); ++row) {
            QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(r.top() + row)) + r.left();
            std::swap_ranges(line, line + r.width(), patch.pixels + std::size_t(row) * r.width());
        }
    }
}

void StrokeRecorder::start(const QImage& picture) {
    // Must run before the grid changes: the saved block numbers index m_kept as it was laid out
    // for the previous picture.
    forgetSaved();
    const int across = (picture.width() + kBlockSide - 1) / kBlockSide;
    const int down = (picture.height() + kBlockSide - 1) / kBlockSide;
    // With an unchanged grid m_kept is already all zero, because forgetSaved() has cleared the
    // flags that were set.
    if (across != m_blocksAcross || down != m_blocksDown) {
        m_blocksAcross = across;
        m_blocksDown = down;
        m_kept.assign(std::size_t(across) * down, 0);
    }
    m_picture = &picture;
    m_size = picture.size();
    m_lost = false;
}

void StrokeRecorder::beforeWrite(int y, int x0, int x1) {
    if (!m_picture || m_lost)
        return;
    if (m_picture->size() != m_size) {
        forgetSaved();
        m_lost = true;
        return;
    }
    if (y < 0 || y >= m_size.height())
        return;
    // A run from x0 = 30 to x1 = 70 touches block columns 0 to 2.
    const int first = std::max(x0, 0) / kBlockSide;
    const int last = std::min(x1, m_size.width() - 1) / kBlockSide;
    const int rowStart = y / kBlockSide * m_blocksAcross;
    for (int b = first; b <= last && !m_lost; ++b)
        if (!m_kept[std::size_t(rowStart + b)])
            save(rowStart + b);
}

QRect StrokeRecorder::blockRect(int block) const {
    const QRect whole(block % m_blocksAcross * kBlockSide, block / m_blocksAcross * kBlockSide, kBlockSide,
                      kBlockSide);
    // Blocks on the right and bottom edges are cut to the picture: at a width of 100, the fourth
    // column is only 4 pixels wide.
    return whole & QRect(QPoint(0, 0), m_size);
}

QRgb* StrokeRecorder::slot(std::size_t saved) const {
    // Saved block 2050 lies in slab 1, at slot 2, which starts 2048 pixels in.
    return m_slabs[saved / kSlabBlocks].get() + saved % kSlabBlocks * kBlockPixels;
}

void StrokeRecorder::save(int block) {
    const std::size_t n = m_savedBlocks.size();
    const std::size_t slab = n / kSlabBlocks;
    if (slab >= m_slabs.size())
        m_slabs.resize(slab + 1);
    if (!m_slabs[slab])
        m_slabs[slab] = allocateSlab();
    // One block that cannot be kept makes the whole stroke impossible to undo, so the copies made
    // so far are given up too.
    if (!m_slabs[slab]) {
        forgetSaved();
        m_lost = true;
        return;
    }
    const QRect r = blockRect(block);
    // Rows are packed at the block's own width, so a cut edge block fills only the front of its
    // slot; finish() reads them back with the same width.
    QRgb* to = slot(n);
    for (int row = 0; row < r.height(); ++row)
        std::copy_n(constRow(*m_picture, r.top() + row) + r.left(), r.width(),
                    to + std::size_t(row) * r.width());
    m_kept[std::size_t(block)] = 1;
    m_savedBlocks.push_back(block);
}

StrokeStep StrokeRecorder::finish() {
    // abandon() leaves m_lost as it is, so the caller can still ask lost() after this returns.
    if (!m_picture || m_lost || m_picture->size() != m_size) {
        abandon();
        return {};
    }
    std::vector<PixelStore> stores;
    std::vector<StrokePatch> patches;
    std::vector<std::size_t> offsets; // of the patches of the slab at hand
    QRect bounds;
    const std::size_t count = m_savedBlocks.size();
    for (std::size_t slab = 0; slab * kSlabBlocks < count; ++slab) {
        QRgb* const base = m_slabs[slab].get();
        const std::size_t firstPatch = patches.size();
        offsets.clear();
        std::size_t used = 0;
        for (std::size_t i = slab * kSlabBlocks; i < std::min(count, (slab + 1) * kSlabBlocks); ++i) {
            const QRect block = blockRect(m_savedBlocks[i]);
            if (i + 1 < count)
                prefetchBlock(*m_picture, blockRect(m_savedBlocks[i + 1]));
            const QRgb* old = slot(i);
            const QRect part = changedPart(old, *m_picture, block);
            if (part.isNull())
                continue; // written with the colours it already had
            // Gathers the part's rows at the front of the slab; a row never moves past where the rows
            // still to be read lie, so the slab is compacted in place.
            if (base + used != old || part != QRect(QPoint(0, 0), block.size()))
                for (int row = 0; row < part.height(); ++row)
                    std::memmove(base + used + std::size_t(row) * part.width(),
                                 old + std::size_t(part.top() + row) * block.width() + part.left(),
                                 sizeof(QRgb) * part.width());
            const QRect changed = part.translated(block.topLeft());
            // The pointer is filled in once the slab's store has its final address, since copying
            // or std::realloc may move the pixels.
            patches.push_back({changed, nullptr});
            offsets.push_back(used);
            used += std::size_t(part.width()) * part.height();
            bounds |= changed;
        }
        if (used == 0)
            continue;
        PixelStore store;
        if (used * sizeof(QRgb) < kCopyOutBytes) {
            store = allocatePixels(used);
            if (!store) {
                m_lost = true;
                abandon();
                return {};
            }
            std::copy_n(base, used, store.get());
        } else {
            store = std::move(m_slabs[slab]);
            // Ownership is released first because a successful std::realloc frees the old memory
            // itself; when it fails the old memory is still valid and is kept at full size. The
            // slab's entry is now null, which makes save() allocate a new one.
            QRgb* const whole = store.release();
            QRgb* const shrunk = static_cast<QRgb*>(std::realloc(whole, used * sizeof(QRgb)));
            store.reset(shrunk ? shrunk : whole);
        }
        for (std::size_t k = firstPatch; k < patches.size(); ++k)
            patches[k].pixels = store.get() + offsets[k - firstPatch];
        stores.push_back(std::move(store));
    }
    const QSize size = m_size;
    abandon();
    return StrokeStep(std::move(stores), std::move(patches), bounds, size);
}

void StrokeRecorder::abandon() {
    forgetSaved();
    m_picture = nullptr;
}

void StrokeRecorder::forgetSaved() {
    // Clears only the flags this stroke set, so a small stroke costs little on a large picture.
    for (const int block : m_savedBlocks)
        m_kept[std::size_t(block)] = 0;
    m_savedBlocks.clear();
    // Only the first slab is kept for the next stroke.
    if (m_slabs.size() > 1)
        m_slabs.resize(1);
}

} // namespace kp
