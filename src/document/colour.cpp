/*
 * Finds a palette index by comparing packed entries in order, starting from index 0.
 */
#include "document/colour.h"

namespace kp {

int paletteLookup(const Palette& palette, std::uint32_t value) {
    for (int i = 0; i < int(palette.size()); ++i) {
        if (palette[std::size_t(i)].packed() == value)
            return i;
    }
    return 0;
}

} // namespace kp
