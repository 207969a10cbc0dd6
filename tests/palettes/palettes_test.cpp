// The four shipped palettes and the rules they keep.

#include "palettes/builtin_palettes.h"
#include "support/palette_entry.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

using kp::BuiltInPalette;
using kp::PaletteEntry;

using kptest::rgb;

TEST(BuiltInPalettes, DefaultFollowsItsRule) {
    const kp::Palette std = kp::LoadBuiltInPalette(BuiltInPalette::Std);
    // Each row is an entry's index followed by its red, green and blue. The rows cover the first
    // ten and the last ten entries; the formula below covers the 236 between them.
    const int fixed[20][4] = {
        {0, 0x58, 0, 0},         {1, 0, 0, 0},          {2, 0, 0x80, 0},         {3, 0x80, 0x80, 0},
        {4, 0, 0, 0x80},         {5, 0x80, 0, 0x80},    {6, 0, 0x80, 0x80},      {7, 0xC0, 0xC0, 0xC0},
        {8, 0xC0, 0xDC, 0xC0},   {9, 0xA6, 0xCA, 0xF0}, {246, 0xFF, 0xFB, 0xF0}, {247, 0xA0, 0xA0, 0xA4},
        {248, 0x80, 0x80, 0x80}, {249, 0xFF, 0, 0},     {250, 0, 0xFF, 0},       {251, 0xFF, 0xFF, 0},
        {252, 0, 0, 0xFF},       {253, 0xFF, 0, 0xFF},  {254, 0, 0xFF, 0xFF},    {255, 0xFF, 0xFF, 0xFF}};
    for (const auto& f : fixed)
        EXPECT_EQ(std[std::size_t(f[0])], rgb(f[1], f[2], f[3])) << "entry " << f[0];
    // Red takes the low three bits of the index, green the next three and blue the top two. For
    // 245 these are 5, 6 and 3, giving 160, 192 and 192.
    for (int k = 10; k <= 245; ++k)
        EXPECT_EQ(std[std::size_t(k)], rgb(32 * (k % 8), 32 * (k / 8 % 8), 64 * (k / 64))) << "entry " << k;
    EXPECT_EQ(std[10], rgb(64, 32, 0));
    EXPECT_EQ(std[245], rgb(160, 192, 192));
}

TEST(BuiltInPalettes, TerrainPalettesKeepTheirRules) {
    for (BuiltInPalette which : {BuiltInPalette::Highland, BuiltInPalette::Urban, BuiltInPalette::Desert}) {
        SCOPED_TRACE(kp::builtInPaletteName(which));
        const kp::Palette p = kp::LoadBuiltInPalette(which);
        EXPECT_EQ(p[0], rgb(0x58, 0, 0));
        EXPECT_EQ(p[1], rgb(0, 0, 0));
        // Holds the colours without the reserved byte, so reaching 256 members means that no
        // colour occurs twice.
        std::set<std::tuple<int, int, int>> seen;
        for (const PaletteEntry& e : p) {
            // Remainders of unsigned values cannot cancel out, so a sum of 0 means that each
            // channel is a multiple of 8.
            EXPECT_EQ(e.red % 8 + e.green % 8 + e.blue % 8, 0);
            EXPECT_EQ(e.reserved, 0);
            seen.insert({e.red, e.green, e.blue});
        }
        EXPECT_EQ(seen.size(), 256u) << "no two entries alike";
    }
    // The three are different palettes, loaded afresh each time.
    EXPECT_NE(kp::LoadBuiltInPalette(BuiltInPalette::Highland),
              kp::LoadBuiltInPalette(BuiltInPalette::Urban));
    EXPECT_NE(kp::LoadBuiltInPalette(BuiltInPalette::Urban), kp::LoadBuiltInPalette(BuiltInPalette::Desert));
    // Two separate loads must give equal palettes.
    EXPECT_EQ(kp::LoadBuiltInPalette(BuiltInPalette::Desert), kp::LoadBuiltInPalette(BuiltInPalette::Desert));
}

} // namespace
