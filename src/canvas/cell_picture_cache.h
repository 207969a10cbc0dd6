#pragma once

#include "tile_painter/tile_painter.h"

#include <QRgb>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kp {

// Finished 32 x 32 pictures of canvas cells at 1x (ground, top keyed by the see-through colour, and the
// attribute icon), kept between redraws so a redraw mostly copies rows of them. A cell's picture is
// known by what it is made of: its ground tile, its top tile and its icon. The pictures hold only while
// the tiles, the colours, the row order and the icon strip they were made from stay the same; the
// redraw hands those over first through prepare(), which empties the cache when any of them differs.
// The tiles are compared by the bank's stamp, which changes with every change to the bank.
//
// At most kMaxCells pictures (64 MiB) are kept; when a new one does not fit, the cache starts over.
class CellPictureCache {
public:
    static constexpr int kCellPixels = 32 * 32;
    static constexpr std::size_t kMaxCells = 16384;

    // What every picture was made from.
    struct Sources {
        std::uint64_t bankStamp = 0;
        ColourTable colours{};
        bool topDown = false;
        qint64 stripKey = 0;
        friend bool operator==(const Sources&, const Sources&) = default;
    };

    // A cell's parts: tile indices (-1 for none) and the icon number (0 for none).
    static std::uint64_t key(int ground, int top, int icon) {
        return (std::uint64_t(std::uint32_t(ground + 1)) & 0x0FFFFFFF) |
               ((std::uint64_t(std::uint32_t(top + 1)) & 0x0FFFFFFF) << 28) |
               (std::uint64_t(icon & 0xFF) << 56);
    }

    // Empties the cache unless its pictures were made from these sources.
    void prepare(const Sources& sources);

    // The picture for key, or null when it has not been made yet.
    const QRgb* find(std::uint64_t key) const {
        const auto it = m_slots.find(key);
        return it == m_slots.end() ? nullptr : slot(it->second);
    }
    // Room for the picture of key (kCellPixels pixels, picture rows top to bottom) to be written now.
    // Starts over first when the cache is full, so pointers from find() and add() made before may then
    // show another cell: a redraw asks for room for all the cells it holds at once through reserve().
    QRgb* add(std::uint64_t key);
    // Makes sure count more pictures fit without starting over; false when count is more than the cache
    // can ever hold.
    bool reserve(std::size_t count);

    std::size_t size() const { return m_slots.size(); }
    // Bytes held by the pictures.
    std::size_t memoryUsed() const { return m_blocks.size() * kBlockCells * kCellPixels * sizeof(QRgb); }
    void clear();

private:
    static constexpr std::size_t kBlockCells = 256; // pictures are allocated 1 MiB at a time
    QRgb* slot(std::uint32_t index) const {
        return m_blocks[index / kBlockCells].get() + std::size_t(index % kBlockCells) * kCellPixels;
    }

    Sources m_sources;
    bool m_prepared = false;
    std::unordered_map<std::uint64_t, std::uint32_t> m_slots;
    std::vector<std::unique_ptr<QRgb[]>> m_blocks;
    std::uint32_t m_used = 0;
};

} // namespace kp
