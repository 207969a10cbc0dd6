// Dither: exact colours, nearest colours in CIELAB, ties, the per-run cache and the ordered mode.

#include "palettes/builtin_palettes.h"
#include "palettes/dither.h"
#include "support/palette_entry.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

using kp::DitherCache;
using kp::DitherMode;
using kp::Palette;
using kp::PaletteEntry;

using kptest::rgb;

// A palette of spread-out colours with a few doubles.
Palette testPalette() {
    Palette p{};
    // The fixed seed gives the same palette on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (auto& e : p)
        e = rgb(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256)));
    // Entry 40 repeats entry 12 exactly, while 41 and 42 share a colour and differ in the reserved
    // byte. The tests below rely on these indices, so a change here must be carried over to them.
    p[40] = p[12];
    p[41] = rgb(10, 20, 30, 9);
    p[42] = rgb(10, 20, 30);
    return p;
}

// The nearest entry by plain search over all 256, lowest index on a tie.
int bruteNearest(const Palette& p, PaletteEntry c) {
    // Compares squared distances, which order the entries as the distances themselves would, so no
    // root is needed.
    const auto lab = kp::cielab(c.red, c.green, c.blue);
    int best = 0;
    float bestDistance = 1e30f;
    for (int i = 0; i < 256; ++i) {
        const auto q = kp::cielab(p[std::size_t(i)].red, p[std::size_t(i)].green, p[std::size_t(i)].blue);
        const float d = (q[0] - lab[0]) * (q[0] - lab[0]) + (q[1] - lab[1]) * (q[1] - lab[1]) +
                        (q[2] - lab[2]) * (q[2] - lab[2]);
        // The strict comparison keeps the first of several equally near entries; with <= the
        // highest index would win.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

TEST(Dither, ExactColoursMapToTheirLowestEntry) {
    const Palette p = testPalette();
    DitherCache cache;
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry c = p[std::size_t(i)];
        // Looks for an earlier entry with the same red, green and blue, leaving the reserved byte
        // out, and falls back to the entry itself. For entry 40 this finds 12, for entry 42 it
        // finds 41.
        int lowest = i;
        for (int j = 0; j < i; ++j)
            if (p[std::size_t(j)].red == c.red && p[std::size_t(j)].green == c.green &&
                p[std::size_t(j)].blue == c.blue) {
                lowest = j;
                break;
            }
        EXPECT_EQ(kp::Dither(i, 3, c, p, cache), lowest) << "entry " << i;
    }
    // Entry 41 differs from 42 only in the reserved byte: the colour is the same.
    EXPECT_EQ(kp::Dither(0, 0, rgb(10, 20, 30), p, cache), 41);
    EXPECT_EQ(kp::Dither(0, 0, p[40], p, cache), 12);
}

TEST(Dither, OtherColoursMapToTheNearestEntryInCielab) {
    const Palette p = testPalette();
    DitherCache cache;
    QRandomGenerator random(99);
    for (int k = 0; k < 3000; ++k) {
        const PaletteEntry c =
            rgb(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256)));
        // The position walks over 50 columns and 60 rows although the expected entry depends on
        // the colour alone, so a result that shifted with the position would fail here.
        ASSERT_EQ(kp::Dither(k % 50, k / 50, c, p, cache), bruteNearest(p, c))
            << int(c.red) << "," << int(c.green) << "," << int(c.blue);
    }
    // Nearest by perception: grey 128 is as far from 96 as from 160 in RGB, but nearer to 160 in CIELAB.
    Palette greys{};
    // The filler is a strong magenta, far from any grey, which leaves entries 3 and 4 to compete.
    // Their lightness is about 41 and 66 against 54 for grey 128, so the gaps are roughly 12.9 and
    // 12.3 and entry 4 wins.
    greys.fill(rgb(255, 0, 255));
    greys[3] = rgb(96, 96, 96);
    greys[4] = rgb(160, 160, 160);
    DitherCache greyCache;
    EXPECT_EQ(kp::Dither(0, 0, rgb(128, 128, 128), greys, greyCache), 4);
}

TEST(Dither, TiesGoToTheLowestEntry) {
    Palette p{};
    p.fill(rgb(255, 255, 255));
    // Three equal blues compete for a blue that the palette lacks, and 5 is the lowest of them.
    // The near-white looked up last ties between all the white entries, the first of which is 0.
    p[5] = rgb(0, 0, 200);
    p[9] = rgb(0, 0, 200);
    p[200] = rgb(0, 0, 200);
    DitherCache cache;
    EXPECT_EQ(kp::Dither(0, 0, rgb(0, 0, 180), p, cache), 5);
    EXPECT_EQ(kp::Dither(0, 0, rgb(250, 250, 250), p, cache), 0);
}

TEST(Dither, EachColourIsWorkedOutOncePerRunAndNothingIsChanged) {
    const Palette p = testPalette();
    const Palette before = p;
    DitherCache cache;
    // Four inputs but two searches: the third is the first again with another reserved byte, which
    // must not count as a new colour, and p[17] is in the palette and needs no search.
    const PaletteEntry colours[] = {rgb(1, 2, 3), rgb(200, 100, 50), rgb(1, 2, 3, 7), p[17]};
    for (int round = 0; round < 100; ++round)
        for (const PaletteEntry& c : colours) {
            // Keeps the input as it was, to show that the call does not alter the colour it is
            // handed.
            const PaletteEntry copy = c;
            kp::Dither(round, round, c, p, cache);
            EXPECT_EQ(c, copy);
        }
    EXPECT_EQ(cache.searches(), 2u) << "two colours the palette does not hold, each searched once";
    EXPECT_EQ(p, before);
}

TEST(Dither, OrderedModeMixesEntriesInAnEightByEightPattern) {
    Palette p{};
    // Grey 80 lies halfway between the greys 64 and 96 at entries 2 and 3, while the other entries
    // are much further off. The pattern should therefore mix exactly those two.
    p.fill(rgb(255, 255, 255));
    p[0] = rgb(88, 0, 0);
    p[1] = rgb(0, 0, 0);
    p[2] = rgb(64, 64, 64);
    p[3] = rgb(96, 96, 96);
    DitherCache ordered(DitherMode::Ordered);
    std::set<int> used;
    int grid[8][8];
    // Sixteen pixels each way cover the pattern four times. Going row by row, the grid cell for a
    // pixel at x or y of 8 or more has been filled before it is read.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int index = kp::Dither(x, y, rgb(80, 80, 80), p, ordered);
            used.insert(index);
            if (x < 8 && y < 8)
                grid[y][x] = index;
            else
                EXPECT_EQ(index, grid[y % 8][x % 8]) << "the pattern repeats every 8 pixels";
        }
    EXPECT_EQ(used, (std::set<int>{2, 3}));
    // A colour the palette holds stays flat.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(kp::Dither(x, x * 3, rgb(64, 64, 64), p, ordered), 2);
}

TEST(Dither, TheCandidateGridGivesWhatASearchOfTheWholePaletteGives) {
    // Every colour whose red and green are multiples of 5, with blues on both sides of each cell's edges,
    // on palettes of even spread, of ramps, of random colours with doubles, and of a few far-apart colours.
    Palette few{};
    // White fills the unused entries, so this palette is also full of doubles and the lowest
    // white, entry 0, must be the one returned.
    few.fill(rgb(255, 255, 255));
    few[1] = rgb(0, 0, 0);
    few[2] = rgb(255, 0, 0);
    few[3] = rgb(0, 128, 255);
    const Palette palettes[] = {kp::LoadBuiltInPalette(kp::BuiltInPalette::Std),
                                kp::LoadBuiltInPalette(kp::BuiltInPalette::Highland), testPalette(), few};
    for (const Palette& p : palettes) {
        DitherCache cache;
        // Must come before nearestBySearch(), which is given a colour but no palette and so
        // depends on the one the cache was prepared with.
        cache.prepare(p);
        for (int r = 0; r < 256; r += 5)
            for (int g = 0; g < 256; g += 5)
                for (int b = 0; b < 256; b += (b % 8 == 0 ? 7 : 1)) {
                    // Blue runs 0, 7, 8, 15, 16 and so on, the first and last value of each block
                    // of eight. With 52 reds and 52 greens that makes 173056 colours for each
                    // palette.
                    const PaletteEntry c = rgb(r, g, b);
                    // Red goes in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so (5, 10,
                    // 15) becomes 0x050A0F.
                    const std::uint32_t packed =
                        std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
                    const int want = cache.nearestBySearch(packed);
                    const int got = kp::Dither(0, 0, c, p, cache);
                    // An exact colour goes to the lowest entry holding it, which the search finds too.
                    ASSERT_EQ(got, want) << r << "," << g << "," << b;
                }
    }
}

// CIELAB as the plain formulas give it with the library's cube root: the quicker root must round to the
// same floats, or nearest entries could change.
TEST(Dither, CielabIsExactlyThePlainFormulas) {
    // Each linear value is rounded to float here and widened to double again in the sums below.
    // Keeping doubles in the table could change the last bit of the results.
    std::array<float, 256> lin{};
    for (int i = 0; i < 256; ++i) {
        const double c = i / 255.0;
        lin[std::size_t(i)] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    // Works in double and rounds to float once, at the end. Near black, at or below 216/24389, a
    // straight line takes the place of the cube root.
    const auto f = [](double t) {
        return float(t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0);
    };
    int mismatches = 0;
    // The three steps and starts give 86 x 128 x 85 colours, 935680 in all. Mismatches are counted
    // so that a failure reports one number instead of a message for each colour.
    for (int r = 0; r < 256; r += 3)
        for (int g = 1; g < 256; g += 2)
            for (int b = 2; b < 256; b += 3) {
                const double lr = lin[std::size_t(r)], lg = lin[std::size_t(g)], lb = lin[std::size_t(b)];
                const float fx = f((0.4124564 * lr + 0.3575761 * lg + 0.1804375 * lb) / 0.95047);
                const float fy = f(0.2126729 * lr + 0.7151522 * lg + 0.0721750 * lb);
                const float fz = f((0.0193339 * lr + 0.1191920 * lg + 0.9503041 * lb) / 1.08883);
                const std::array<float, 3> want{116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
                const auto got = kp::cielab(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
                // Compares the bits and not the values, so even a zero of the other sign counts as
                // a mismatch.
                mismatches += std::memcmp(want.data(), got.data(), sizeof want) != 0;
            }
    EXPECT_EQ(mismatches, 0);
}

TEST(Dither, TwoThreadsSharingACacheGetWhatOneGets) {
    const Palette p = testPalette();
    std::vector<PaletteEntry> colours;
    QRandomGenerator random(5);
    for (int k = 0; k < 20000; ++k)
        colours.push_back(rgb(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256))));
    // The reference comes from one thread with a cache of its own. It is worked out at (0, 0),
    // which is enough for the nearest mode, where the position plays no part.
    DitherCache alone;
    std::vector<int> want;
    for (const PaletteEntry& c : colours)
        want.push_back(kp::Dither(0, 0, c, p, alone));
    for (const DitherMode mode : {DitherMode::Nearest, DitherMode::Ordered}) {
        DitherCache shared(mode), single(mode);
        // The palette is set up before the second thread starts; after that both threads call
        // map() on the same cache for the same colours in the same order, which makes them likely
        // to meet on new entries.
        shared.prepare(p);
        // Each thread writes to its own vector, so the cache is the one changing thing they share.
        std::vector<int> a(colours.size()), b(colours.size());
        std::thread other([&] {
            for (std::size_t k = 0; k < colours.size(); ++k)
                a[k] = shared.map(int(k), int(k / 7), colours[k], p);
        });
        for (std::size_t k = 0; k < colours.size(); ++k)
            b[k] = shared.map(int(k), int(k / 7), colours[k], p);
        // The results in a may be read only once the other thread has ended.
        other.join();
        for (std::size_t k = 0; k < colours.size(); ++k) {
            // The ordered mode depends on the position, so its expected value comes from an
            // unshared cache asked for the same pixel.
            const int expected =
                mode == DitherMode::Nearest ? want[k] : single.map(int(k), int(k / 7), colours[k], p);
            ASSERT_EQ(a[k], expected) << k;
            ASSERT_EQ(b[k], expected) << k;
        }
    }
}

} // namespace
