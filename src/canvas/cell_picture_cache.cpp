/*
 * Hands out picture slots in rising order from blocks that are allocated on demand and outlive a
 * clear.
 */
#include "canvas/cell_picture_cache.h"

namespace kp {

void CellPictureCache::prepare(const Sources& sources) {
    if (m_prepared && sources == m_sources)
        return;
    clear();
    m_sources = sources;
    m_prepared = true;
}

bool CellPictureCache::reserve(std::size_t count) {
    if (count > kMaxCells)
        return false;
    if (m_used + count > kMaxCells)
        clear();
    return true;
}

QRgb* CellPictureCache::add(std::uint64_t key) {
    if (m_used >= kMaxCells)
        clear();
    const std::uint32_t index = m_used++;
    // Slot 255 is the last in block 0 and slot 256 needs block 1; after a clear the block already
    // exists.
    if (index / kBlockCells >= m_blocks.size())
        m_blocks.push_back(std::make_unique<QRgb[]>(kBlockCells * kCellPixels));
    m_slots[key] = index;
    return slot(index);
}

void CellPictureCache::clear() {
    m_slots.clear();
    m_used = 0;
}

} // namespace kp
