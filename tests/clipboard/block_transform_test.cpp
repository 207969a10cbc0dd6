// The flips and turns of block mode without a window: on the floating paste, on selected cells lifted
// into a paste, and on the whole terrain; the saved bytes against what the rule gives.

#include "clipboard/block_transform.h"

#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "support/cell_rows.h"
#include "support/kp_bytes.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kp::CellTransform;
using kp::kNoTile;

constexpr kp::TileRef kBtNone = kNoTile;

// The steps begun and ended, as 'b' and 'e'.
class BlockTransformSteps final : public kp::StepScope {
public:
    std::string log;
    void beginStep() override { log += 'b'; }
    void endStep() override { log += 'e'; }
};

kp::Tile blockTransformUniform(std::uint8_t colour) {
    kp::Tile t;
    t.fill(colour);
    return t;
}

// Tile 0 is asymmetric (a), tile 1 one colour (s). A 3 x 2 terrain: a s . / . . . on the ground, . . a
// on top, attributes 1 to 6.
kptest::FileSpec blockTransformBefore() {
    kptest::FileSpec contents;
    contents.tiles = {kptest::patternTile(1), blockTransformUniform(3)};
    contents.terrains = {kptest::terrain(3, 2, {0, 1, kBtNone, kBtNone, kBtNone, kBtNone},
                                         {kBtNone, kBtNone, 0, kBtNone, kBtNone, kBtNone},
                                         {1, 2, 3, 4, 5, 6})};
    return contents;
}

class BlockTransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kp::readKp(kptest::brixFile(blockTransformBefore()), m_doc).ok());
        m_blocks.recreate(&m_doc.terrains[0]);
    }

    std::vector<std::uint8_t> saved() const {
        std::vector<std::uint8_t> out;
        EXPECT_TRUE(kp::encodeKp(m_doc, out).ok());
        return out;
    }
    kp::BlockTransformResult transform(CellTransform t) {
        return kp::transformInBlockMode(t, m_tool, m_doc, m_terrains, m_blocks, m_steps, m_prompts);
    }
    // A press and release of the left button over cell (column, row), at zoom 1 without scrolling.
    void clickCell(int column, int row) {
        const QPointF at(column * 32 + 5, row * 32 + 5);
        m_tool.mouse({kp::MouseEventKind::Press, kp::kLeftButton, false, at});
        m_tool.mouse({kp::MouseEventKind::Release, kp::kLeftButton, false, at});
    }

    kp::KpDocument m_doc;
    kp::TerrainSelection m_terrains;
    kp::BlockSelection m_blocks;
    BlockTransformSteps m_steps;
    kptest::ScriptedPrompts m_prompts;
    int m_canvasRedraws = 0;
    const kp::CanvasToolHost m_host{.mapping =
                                        [] {
                                            return kp::CanvasMapping{0, 0, 1};
                                        },
                                    .terrain = [this] { return &m_doc.terrains[0]; },
                                    .redrawCanvas = [this] { ++m_canvasRedraws; }};
    kp::FloatingPasteTool m_tool{m_doc,     m_terrains,          m_blocks, m_steps,
                                 m_prompts, [] { return true; }, m_host};
};

TEST_F(BlockTransformTest, NothingSelectedTurnsTheWholeTerrainAsOneStep) {
    EXPECT_EQ(transform(CellTransform::FlipHorizontal), kp::BlockTransformResult::TerrainTransformed);
    EXPECT_EQ(m_steps.log, "be");
    // s is its own mirror picture and stays; a's mirror picture is new, and a goes.
    kptest::FileSpec after = blockTransformBefore();
    after.tiles = {blockTransformUniform(3),
                   kp::transformTile(kptest::patternTile(1), CellTransform::FlipHorizontal, true)};
    after.terrains = {kptest::terrain(3, 2, {kBtNone, 0, 1, kBtNone, kBtNone, kBtNone},
                                      {1, kBtNone, kBtNone, kBtNone, kBtNone, kBtNone}, {3, 2, 1, 6, 5, 4})};
    EXPECT_EQ(saved(), kptest::brixFile(after));
    EXPECT_FALSE(m_tool.paste());

    // A quarter turn swaps the sides; the selection follows the terrain's new size.
    EXPECT_EQ(transform(CellTransform::RotateClockwise), kp::BlockTransformResult::TerrainTransformed);
    EXPECT_EQ(m_doc.terrains[0].width, 2);
    EXPECT_EQ(m_doc.terrains[0].height, 3);
    EXPECT_EQ(kptest::maskRows(m_blocks.mask()), "../../..");
    EXPECT_TRUE(m_prompts.shown.isEmpty());
}

TEST_F(BlockTransformTest, SelectedCellsAreLiftedTurnedAndPlacedWithTheirPlaceEmptiedInOneStep) {
    kp::SelectionMask cells(3, 2);
    cells.set(0, 0, true);
    cells.set(1, 0, true);
    m_blocks.select(cells);
    const std::vector<std::uint8_t> before = saved();

    EXPECT_EQ(transform(CellTransform::RotateClockwise), kp::BlockTransformResult::SelectionLifted);
    // Nothing changes until the click; the lifted cells float over their old place, turned to 1 x 2.
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(m_steps.log, "");
    ASSERT_TRUE(m_tool.paste());
    EXPECT_EQ(m_tool.paste()->cell, QPoint(0, 0));
    EXPECT_EQ(m_tool.paste()->clip.width, 1);
    EXPECT_EQ(m_tool.paste()->clip.height, 2);
    EXPECT_EQ(kptest::maskRows(m_blocks.mask()), ".../...");
    // The canvas shows their place emptied meanwhile.
    const std::optional<kp::KpDocument> shown = m_tool.shownDocument();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->terrains[0].ground,
              std::vector<kp::TileRef>({kBtNone, kBtNone, kBtNone, kBtNone, kBtNone, kBtNone}));
    EXPECT_EQ(shown->terrains[0].top, m_doc.terrains[0].top);
    EXPECT_EQ(shown->terrains[0].attributes, m_doc.terrains[0].attributes);
    EXPECT_TRUE(shown->tiles == m_doc.tiles);

    clickCell(2, 0);
    EXPECT_FALSE(m_tool.shownDocument());
    EXPECT_EQ(m_steps.log, "be");
    // a turned lands on (2, 0) with its attribute 1, s below it with 2; the old place is emptied as a cut
    // empties it (attributes stay); a is no longer named and goes, its turned picture is appended.
    kptest::FileSpec after = blockTransformBefore();
    after.tiles = {blockTransformUniform(3),
                   kp::transformTile(kptest::patternTile(1), CellTransform::RotateClockwise, true)};
    after.terrains = {kptest::terrain(3, 2, {kBtNone, kBtNone, 1, kBtNone, kBtNone, 0},
                                      {kBtNone, kBtNone, kBtNone, kBtNone, kBtNone, kBtNone},
                                      {1, 2, 1, 4, 5, 2})};
    EXPECT_EQ(saved(), kptest::brixFile(after));
    EXPECT_EQ(kptest::maskRows(m_blocks.mask()), "..#/..#");
    EXPECT_TRUE(m_prompts.shown.isEmpty());
}

TEST_F(BlockTransformTest, ALiftedPasteDroppedLeavesEverythingAsItWas) {
    kp::SelectionMask cells(3, 2);
    cells.set(2, 0, true);
    m_blocks.select(cells);
    const std::vector<std::uint8_t> before = saved();
    EXPECT_EQ(transform(CellTransform::FlipVertical), kp::BlockTransformResult::SelectionLifted);
    EXPECT_TRUE(m_tool.shownDocument());
    EXPECT_TRUE(m_tool.cancel());
    EXPECT_FALSE(m_tool.shownDocument());
    EXPECT_EQ(saved(), before);
    EXPECT_FALSE(m_doc.modified);
    EXPECT_EQ(m_steps.log, "");
}

TEST_F(BlockTransformTest, AFloatingPasteTurnsWhereItFloatsAndEachTurnAddsToTheLast) {
    kp::CellClip clip;
    clip.width = 2;
    clip.height = 1;
    clip.palette = m_doc.palette();
    clip.tiles = {kptest::patternTile(4)};
    clip.cells = {{true, 0, -1, 9}, {true, -1, 0, 8}};
    m_tool.start(clip, QPoint(1, 1));
    kp::SelectionMask cells(3, 2);
    cells.set(0, 0, true);
    m_blocks.select(cells);
    const std::vector<std::uint8_t> before = saved();

    EXPECT_EQ(transform(CellTransform::Rotate180), kp::BlockTransformResult::PasteTransformed);
    EXPECT_EQ(transform(CellTransform::RotateCounterClockwise), kp::BlockTransformResult::PasteTransformed);
    EXPECT_FALSE(m_tool.shownDocument()) << "a copy that was not lifted hides nothing";
    ASSERT_TRUE(m_tool.paste());
    EXPECT_EQ(m_tool.paste()->cell, QPoint(1, 1));
    EXPECT_EQ(m_tool.paste()->clip, kp::transformClip(kp::transformClip(clip, CellTransform::Rotate180),
                                                      CellTransform::RotateCounterClockwise));
    EXPECT_EQ(m_tool.paste()->pixelSize(), QSize(32, 64));
    // The document and the selection are left alone until the paste is placed.
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(m_steps.log, "");
    EXPECT_EQ(kptest::maskRows(m_blocks.mask()), "#../...");

    clickCell(0, 0);
    EXPECT_EQ(m_steps.log, "be");
    // Turned a half, the copy's cells change places (9 on the right); a quarter counter-clockwise then
    // brings the right one to the top.
    EXPECT_EQ(kptest::attributeRows(m_doc.terrains[0]), "923/856");
}

// Each transform on a floating 2 x 1 copy (a cell with an asymmetric tile p, and one with the
// document's one-colour tile on the ground and an asymmetric q on top), placed at cell (0, 0): the
// saved file against the rule (s found in the bank, p and q turned and appended in visiting order).
TEST_F(BlockTransformTest, EachTransformOfAFloatingPasteSavesAsTheRuleGives) {
    const kp::Tile p = kptest::patternTile(5), q = kptest::patternTile(6);
    kp::CellClip clip;
    clip.width = 2;
    clip.height = 1;
    clip.palette = m_doc.palette();
    clip.tiles = {p, blockTransformUniform(3), q};
    clip.cells = {{true, 0, -1, 9}, {true, 1, 2, 8}};
    const std::vector<std::uint8_t> fresh = saved();
    for (const CellTransform t :
         {CellTransform::FlipHorizontal, CellTransform::FlipVertical, CellTransform::RotateClockwise,
          CellTransform::RotateCounterClockwise, CellTransform::Rotate180}) {
        SCOPED_TRACE(std::string(kp::cellTransformName(t)));
        ASSERT_TRUE(kp::readKp(fresh, m_doc).ok());
        m_tool.start(clip, QPoint(0, 0));
        ASSERT_EQ(transform(t), kp::BlockTransformResult::PasteTransformed);
        clickCell(0, 0);

        // The copy's cells in the order the turned copy holds them, and where they land.
        const bool reversed = t == CellTransform::FlipHorizontal || t == CellTransform::Rotate180 ||
                              t == CellTransform::RotateCounterClockwise;
        const std::size_t first = reversed ? 1 : 0;
        const std::size_t second = 1 - first;
        const std::size_t places[2] = {0, kp::swapsSides(t) ? std::size_t(3) : std::size_t(1)};
        const auto turned = [&](const kp::Tile& tile) { return kp::transformTile(tile, t, true); };
        kptest::FileSpec after = blockTransformBefore();
        // New tiles follow a and s, which cells still name, in the order the placed cells name them.
        after.tiles.push_back(turned(reversed ? q : p));
        after.tiles.push_back(turned(reversed ? p : q));
        const kp::TileRef pRef = reversed ? 3 : 2, qRef = reversed ? 2 : 3;
        kp::Terrain& expected = after.terrains[0];
        const kp::TileRef grounds[2] = {pRef, 1}, tops[2] = {kBtNone, qRef};
        const std::uint8_t attributes[2] = {9, 8};
        for (const std::size_t k : {first, second}) {
            const std::size_t at = places[k == first ? 0 : 1];
            expected.ground[at] = grounds[k];
            expected.top[at] = tops[k];
            expected.attributes[at] = attributes[k];
        }
        EXPECT_EQ(saved(), kptest::brixFile(after));
    }
    EXPECT_EQ(m_steps.log, "bebebebebe");
}

TEST_F(BlockTransformTest, NoTerrainDoesNothing) {
    m_terrains.current = 5;
    EXPECT_EQ(transform(CellTransform::FlipVertical), kp::BlockTransformResult::Nothing);
    EXPECT_EQ(m_steps.log, "");
    EXPECT_FALSE(m_doc.modified);
}

// A bank one tile short of full, every tile kept by a second terrain: turning the first, whose two tiles
// are asymmetric, would need two more. The user is told and nothing changes.
TEST(BlockTransformLimit, TooManyTilesIsToldAndChangesNothing) {
    constexpr int kTiles = kp::kMaxTileCount - 1;
    kp::KpDocument doc;
    doc.bitmapInfo.header = kp::BitmapInfo::editorHeader();
    int next = 0;
    doc.tiles.appendFilled(kTiles, [&next](kp::Tile* first, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i, ++next) {
            first[i] = kptest::patternTile(0);
            first[i][0] = std::uint8_t(next);
            first[i][1] = std::uint8_t(next >> 8);
        }
    });
    kp::Terrain keeper = kp::Terrain::blank(255, 129);
    for (std::size_t c = 0; c < keeper.cellCount(); ++c)
        keeper.ground[c] = kp::TileRef(c % kTiles);
    doc.terrains = {kptest::terrain(2, 1, {0, 1}, {kBtNone, kBtNone}, {1, 2}), keeper};
    const kp::KpDocument before = doc;
    kp::TerrainSelection terrains;
    kp::BlockSelection blocks;
    BlockTransformSteps steps;
    kptest::ScriptedPrompts prompts;
    const kp::CanvasToolHost host{.mapping =
                                      [] {
                                          return kp::CanvasMapping{0, 0, 1};
                                      },
                                  .terrain = [&] { return &doc.terrains[0]; },
                                  .redrawCanvas = [] {}};
    kp::FloatingPasteTool tool(
        doc, terrains, blocks, steps, prompts, [] { return true; }, host);

    EXPECT_EQ(
        kp::transformInBlockMode(CellTransform::FlipHorizontal, tool, doc, terrains, blocks, steps, prompts),
        kp::BlockTransformResult::Refused);
    EXPECT_TRUE(doc.tiles == before.tiles);
    EXPECT_EQ(doc.terrains, before.terrains);
    EXPECT_FALSE(doc.modified);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].message.text,
              QStringLiteral("This would need 32769 tiles, but a KP file holds at most 32768."));
    EXPECT_EQ(prompts.shown[0].message.icon, kp::PromptIcon::Warning);
}

} // namespace
