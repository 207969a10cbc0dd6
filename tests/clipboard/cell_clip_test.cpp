/*
 * Checks the byte layout that carries a copied block of cells, by encoding clips with
 * encodeCellClip and reading them back with decodeCellClip. The bytes are a 16-byte head, a
 * 1024-byte palette, 1024 bytes per tile and 6 per cell, and the offsets in the tests are built
 * from these sizes. The layout, damage and truncation tests share the clip from sampleClip, the
 * last two altering a copy of its bytes or cutting them short. Changing its cells or its tile
 * count therefore means working out those offsets and expected values again.
 */
#include "clipboard/cell_clip.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using kp::CellClip;

// Steps of 7, wrapping at 256, make neighbouring bytes differ, and the seed shifts them all, so a
// swapped tile or a wrong offset shows: filledTile(2)[5] is 2 + 35 = 37.
kp::Tile filledTile(std::uint8_t seed) {
    kp::Tile t;
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = std::uint8_t(seed + i * 7);
    return t;
}

// 3 x 2 cells: a shared tile, a cell with only a top tile, a cell not selected and a selected empty one.
CellClip sampleClip() {
    CellClip clip;
    clip.width = 3;
    clip.height = 2;
    for (std::size_t i = 0; i < 256; ++i)
        clip.palette[i] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2), std::uint8_t(i % 3)};
    clip.tiles = {filledTile(1), filledTile(2), filledTile(3)};
    clip.cells = {{true, 0, 1, 5},   {true, 0, -1, 0},  {false, -1, -1, 0},
                  {true, -1, 2, 35}, {true, -1, -1, 9}, {true, 2, 2, 0}};
    return clip;
}

// 255 is the largest side that one byte can hold. Only the last of the 65025 cells names the tile,
// so an error at the far end of the cells shows as well.
CellClip largestClip() {
    CellClip clip;
    clip.width = clip.height = 255;
    clip.cells.assign(255 * 255, {true, -1, -1, 0});
    clip.tiles = {filledTile(9)};
    clip.cells.back() = {true, 0, 0, 1};
    return clip;
}

TEST(CellClipLayout, RoundTripsEveryField) {
    CellClip one;
    one.width = one.height = 1;
    one.cells = {{true, -1, -1, 0}};
    for (const CellClip& clip : {sampleClip(), one, largestClip()}) {
        ASSERT_TRUE(clip.isWellFormed());
        const std::vector<std::uint8_t> bytes = kp::encodeCellClip(clip);
        // For the 3 x 2 sample this is 1040 + 3 * 1024 + 6 * 6 = 4148 bytes, and for the single
        // empty cell 1046.
        EXPECT_EQ(bytes.size(), 1040 + clip.tiles.size() * 1024 + clip.cells.size() * 6);
        CellClip back;
        const kp::Status read = kp::decodeCellClip(bytes, back);
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(back, clip);
    }
}

TEST(CellClipLayout, FieldsStandWhereTheHeaderSays) {
    const std::vector<std::uint8_t> bytes = kp::encodeCellClip(sampleClip());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "KPCC");
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[5], 0);
    EXPECT_EQ(bytes[8], 3);
    EXPECT_EQ(bytes[9], 2);
    EXPECT_EQ(bytes[12], 3);
    EXPECT_EQ(bytes[16 + 4 * 7 + 0], 7);   // entry 7: blue
    EXPECT_EQ(bytes[16 + 4 * 7 + 1], 248); // green
    EXPECT_EQ(bytes[16 + 4 * 7 + 3], 1);   // reserved
    EXPECT_EQ(bytes[1040 + 1024 + 5], filledTile(2)[5]);
    const std::size_t cells = 1040 + 3 * 1024;
    // Cell 3: not selected... cell 0: selected, ground 0, top 1, attribute 5.
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + cells, bytes.begin() + cells + 6)),
              (std::vector<std::uint8_t>{1, 0, 0, 1, 0, 5}));
    // Cell 1: ground 0, no top (-1 as 0xFFFF).
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + cells + 6, bytes.begin() + cells + 12)),
              (std::vector<std::uint8_t>{1, 0, 0, 0xFF, 0xFF, 0}));
}

TEST(CellClipLayout, RefusesDamagedData) {
    const std::vector<std::uint8_t> good = kp::encodeCellClip(sampleClip());
    const std::size_t cells = 1040 + 3 * 1024;
    using Damage = std::function<void(std::vector<std::uint8_t>&)>;
    // Captures by value, because the returned function runs after this call has ended.
    const auto set = [](std::size_t at, std::uint8_t v) -> Damage {
        return [=](std::vector<std::uint8_t>& b) { b[at] = v; };
    };
    // Each case also names a piece of the expected message, so a refusal for another reason than
    // the one meant fails. With tiles 0 to 2, ground 3 is the first number out of range; FE FF
    // reads as -2; cell 2 is the sample's unselected one.
    const struct {
        const char* name;
        Damage damage;
        const char* says;
    } cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "end early"},
        {"cut inside the head", [](auto& b) { b.resize(12); }, "end early"},
        {"cut inside the palette", [](auto& b) { b.resize(600); }, "end early"},
        {"cut inside the tiles", [&](auto& b) { b.resize(cells - 1); }, "were expected"},
        {"cut inside the cells", [&](auto& b) { b.resize(b.size() - 1); }, "were expected"},
        {"one byte too many", [](auto& b) { b.push_back(0); }, "were expected"},
        {"another magic", set(0, 'X'), "KPCC"},
        {"a later version", set(4, 2), "version 2"},
        {"unknown flags", set(6, 1), "flags"},
        {"padding not 0", set(11, 1), "flags"},
        {"no columns", set(8, 0), "size is 0"},
        {"no rows", set(9, 0), "size is 0"},
        {"huge tile count", [](auto& b) { b[12] = b[13] = b[14] = b[15] = 0xFF; }, "more tiles"},
        {"more tiles than the size holds", set(12, 4), "were expected"},
        {"ground past the tiles", set(cells + 1, 3), "tile they do not hold"},
        {"top below -1", [&](auto& b) { b[cells + 3] = 0xFE, b[cells + 4] = 0xFF; }, "tile they do not hold"},
        {"unknown cell flags", set(cells, 3), "unknown flags"},
        {"unselected cell with an attribute", set(cells + 2 * 6 + 5, 1), "holds something"},
        {"unselected cell with a tile", [&](auto& b) { b[cells + 2 * 6 + 1] = 0, b[cells + 2 * 6 + 2] = 0; },
         "holds something"},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        // Filled beforehand, so that the last check proves a refused read leaves an empty clip and
        // not the old contents.
        CellClip out = sampleClip();
        const kp::Status read = kp::decodeCellClip(bytes, out);
        EXPECT_FALSE(read.ok()) << c.name;
        EXPECT_NE(read.error().find(c.says), std::string::npos) << c.name << ": " << read.error();
        EXPECT_EQ(out, CellClip{}) << c.name;
    }
}

TEST(CellClipLayout, EveryTruncationIsRefused) {
    const std::vector<std::uint8_t> good = kp::encodeCellClip(sampleClip());
    // Tries the lengths 0, 97, 194 and so on up to 4074 of the 4148 bytes, which end in the
    // palette or the tiles; the cases above cut the cells.
    for (std::size_t n = 0; n < good.size(); n += 97) {
        CellClip out;
        EXPECT_FALSE(kp::decodeCellClip(std::span(good).first(n), out).ok()) << n;
    }
}

} // namespace
