#pragma once

#include "document/bitmap_info.h"

#include <array>

namespace kp {

// The four palettes shipped with the program, in the order the palette dialog lists them last to first.
enum class BuiltInPalette { Std, Highland, Urban, Desert };

constexpr std::array<BuiltInPalette, 4> kBuiltInPalettes = {BuiltInPalette::Std, BuiltInPalette::Highland,
                                                            BuiltInPalette::Urban, BuiltInPalette::Desert};

// The resource name: "STD", "HIGHLAND", "URBAN" or "DESERT".
const char* builtInPaletteName(BuiltInPalette which);

// The palette's 1024 bytes, read afresh from the program's resources: blue, green, red and a reserved 0
// for each of the 256 entries. Entry 0 is the see-through colour and entry 1 black in all four.
Palette LoadBuiltInPalette(BuiltInPalette which);

} // namespace kp
