#include "clipboard/clip_transform.h"

#include "support/kp_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using kp::CellTransform;

// A 2 x 2 copy: cells 0 and 1 on top name tiles 0 and 1 (cell 1 also tile 0 on top), cell 2 below is
// not selected, cell 3 names tile 1. Tiles are top row first.
kp::CellClip clipTransformFixture() {
    kp::CellClip clip;
    clip.width = 2;
    clip.height = 2;
    clip.palette[5] = {1, 2, 3, 0};
    clip.tiles = {kptest::patternTile(1), kptest::patternTile(2)};
    clip.cells = {{true, 0, -1, 10}, {true, 1, 0, 11}, {}, {true, 1, -1, 13}};
    return clip;
}

} // namespace

TEST(ClipTransform, CellsMoveAndTilesTurnAndAreNumberedInTheirNewOrder) {
    struct Case {
        CellTransform transform;
        std::vector<int> order; // which old cell lands on each new one (the copy stays 2 x 2)
    };
    const Case cases[] = {
        {CellTransform::FlipHorizontal, {1, 0, 3, 2}},  {CellTransform::FlipVertical, {2, 3, 0, 1}},
        {CellTransform::RotateClockwise, {2, 0, 3, 1}}, {CellTransform::RotateCounterClockwise, {1, 3, 0, 2}},
        {CellTransform::Rotate180, {3, 2, 1, 0}},
    };
    const kp::CellClip clip = clipTransformFixture();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kp::cellTransformName(c.transform)));
        const kp::CellClip out = kp::transformClip(clip, c.transform);
        ASSERT_TRUE(out.isWellFormed());
        EXPECT_EQ(out.width, 2);
        EXPECT_EQ(out.height, 2);
        EXPECT_EQ(out.palette, clip.palette);
        // The tiles in the order the new cells first name them, ground before top.
        std::vector<std::int32_t> firstNamed;
        for (const int k : c.order)
            for (const std::int32_t ref : {clip.cells[std::size_t(k)].ground, clip.cells[std::size_t(k)].top})
                if (ref >= 0 && std::find(firstNamed.begin(), firstNamed.end(), ref) == firstNamed.end())
                    firstNamed.push_back(ref);
        ASSERT_EQ(out.tiles.size(), firstNamed.size());
        for (std::size_t j = 0; j < firstNamed.size(); ++j)
            EXPECT_EQ(out.tiles[j],
                      kp::transformTile(clip.tiles[std::size_t(firstNamed[j])], c.transform, true));
        const auto renumbered = [&](std::int32_t ref) -> std::int32_t {
            return ref < 0 ? -1
                           : std::int32_t(std::find(firstNamed.begin(), firstNamed.end(), ref) -
                                          firstNamed.begin());
        };
        for (std::size_t i = 0; i < 4; ++i) {
            const kp::CellClip::Cell& old = clip.cells[std::size_t(c.order[i])];
            EXPECT_EQ(out.cells[i], (kp::CellClip::Cell{old.selected, renumbered(old.ground),
                                                        renumbered(old.top), old.attribute}))
                << "cell " << i;
        }
    }
}

TEST(ClipTransform, AQuarterTurnSwapsTheSidesAndFourGiveTheCopyBack) {
    kp::CellClip clip = clipTransformFixture();
    clip.width = 4;
    clip.height = 1;
    const kp::CellClip turned = kp::transformClip(clip, CellTransform::RotateCounterClockwise);
    EXPECT_EQ(turned.width, 1);
    EXPECT_EQ(turned.height, 4);
    // Counter-clockwise, the copy's right end comes to the top.
    EXPECT_EQ(turned.cells[0].attribute, 13);
    EXPECT_EQ(turned.cells[3].attribute, 10);
    kp::CellClip back = clip;
    for (int i = 0; i < 4; ++i)
        back = kp::transformClip(back, CellTransform::RotateClockwise);
    EXPECT_EQ(back, clip);
}
