#pragma once

#include "document/bitmap_info.h"

#include <QRgb>

#include <array>
#include <cstdint>

namespace kp {

// The lowest palette index of each exact colour (alpha aside); a colour the palette does not hold gives
// 0. Either every entry counts, or only those whose reserved byte is 0. An open-addressed table four
// times the palette's size, since whole pictures are looked up a pixel at a time and a lookup must cost
// a few instructions.
class ColourLookup {
public:
    enum class Entries { All, Unreserved };

    explicit ColourLookup(const Palette& palette, Entries entries = Entries::All) {
        for (int i = 0; i < int(palette.size()); ++i) {
            const PaletteEntry& e = palette[std::size_t(i)];
            if (entries == Entries::Unreserved && e.reserved != 0)
                continue;
            const QRgb colour = qRgb(e.red, e.green, e.blue);
            std::size_t at = slotOf(colour);
            while (m_colours[at] != 0 && m_colours[at] != colour)
                at = (at + 1) % kSlots;
            if (m_colours[at] == 0) { // a repeated colour keeps its lowest entry
                m_colours[at] = colour;
                m_indices[at] = std::uint8_t(i);
            }
        }
    }
    std::uint8_t operator()(QRgb colour) const {
        colour |= 0xFF000000u;
        std::size_t at = slotOf(colour);
        while (m_colours[at] != colour && m_colours[at] != 0)
            at = (at + 1) % kSlots;
        return m_indices[at];
    }

private:
    static constexpr std::size_t kSlots = 1024;
    static std::size_t slotOf(QRgb colour) { return std::uint32_t(colour * 0x9E3779B1u) >> 22; }

    // Palette colours are opaque, so a colour of 0 (transparent black) marks an empty slot, whose index
    // stays 0.
    std::array<QRgb, kSlots> m_colours{};
    std::array<std::uint8_t, kSlots> m_indices{};
};

} // namespace kp
