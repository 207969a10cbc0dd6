// The edit history and the shared pieces it rests on: tile-bank chunks and terrain layers.

#include "document/compaction.h"
#include "document/edit_history.h"

#include <gtest/gtest.h>

namespace {

using kp::DocumentContent;
using kp::EditHistory;
using kp::KpDocument;
using kp::TileBank;

// Puts the low 16 bits of k in the first two bytes, low byte first, and leaves the rest 0, so k =
// 258 gives 2, 1, 0 and so on. Tiles for different numbers below 65536 differ, and a misplaced one
// shows up in a comparison.
kp::Tile tileOf(std::size_t k) {
    kp::Tile t{};
    t[0] = std::uint8_t(k);
    t[1] = std::uint8_t(k >> 8);
    return t;
}

TileBank bankOf(std::size_t count) {
    TileBank bank;
    for (std::size_t k = 0; k < count; ++k)
        bank.push_back(tileOf(k));
    return bank;
}

// The chunks of a bank, to see which a copy still shares.
std::vector<const void*> blocks(const TileBank& bank) {
    std::vector<const void*> out;
    // Addresses prove sharing only while the banks compared are alive, since a freed chunk's
    // address may be handed out again.
    bank.forEachBlock([&out](const void* block, std::size_t) { out.push_back(block); });
    return out;
}

// A document of two terrains whose cells name every tile once.
KpDocument documentOf(int side, std::size_t tiles) {
    KpDocument doc;
    doc.tiles = bankOf(tiles);
    for (int k = 0; k < 2; ++k) {
        kp::Terrain t = kp::Terrain::blank(side, side);
        // The remainder wraps, so all tiles are named as long as side * side is at least tiles.
        // With side 4 and 8 tiles, tile 0 is in cells 0 and 8 of terrain 0 and in cells 7 and 15
        // of terrain 1.
        for (std::size_t c = 0; c < t.cellCount(); ++c)
            t.ground[c] = kp::TileRef((c + std::size_t(k)) % tiles);
        doc.terrains.push_back(t);
    }
    return doc;
}

TEST(TileBank, ACopySharesEveryChunkUntilOneIsChanged) {
    const std::size_t n = 2 * TileBank::kChunkTiles + 5;
    const TileBank original = bankOf(n);
    ASSERT_EQ(blocks(original).size(), 3u);
    for (std::size_t k : {std::size_t(0), TileBank::kChunkTiles - 1, TileBank::kChunkTiles, n - 1})
        EXPECT_EQ(original[k], tileOf(k)) << k;

    TileBank copy = original;
    // edit() gives the copy its own version of the chunk before the write. Byte 5 is 0 in what
    // tileOf makes, so 9 is a real difference.
    copy.edit(TileBank::kChunkTiles + 3)[5] = 9;
    EXPECT_EQ(original[TileBank::kChunkTiles + 3], tileOf(TileBank::kChunkTiles + 3)) << "the original stays";
    EXPECT_EQ(copy[TileBank::kChunkTiles + 3][5], 9);
    const auto a = blocks(original), b = blocks(copy);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_NE(a[1], b[1]);
    EXPECT_EQ(a[2], b[2]);

    TileBank grown = original;
    grown.push_back(tileOf(7));
    EXPECT_EQ(blocks(grown)[1], a[1]) << "appending touches the last chunk only";
    EXPECT_EQ(original.size(), n);

    TileBank shrunk = original;
    shrunk.resize(TileBank::kChunkTiles + 1);
    EXPECT_EQ(shrunk.size(), TileBank::kChunkTiles + 1);
    EXPECT_EQ(shrunk.back(), tileOf(TileBank::kChunkTiles));
    EXPECT_EQ(original.back(), tileOf(n - 1));
}

TEST(TileBank, CompactionWritesOnlyFromTheFirstDroppedTileAndOnlyTheLayersThatChange) {
    KpDocument doc = documentOf(80, 3 * TileBank::kChunkTiles);
    // A tile of the last chunk that no cell names any more: the tiles after it move down.
    const std::size_t dropped = 2 * TileBank::kChunkTiles + 2;
    // One reference left over would keep the tile in the bank, so both terrains are searched.
    // std::as_const picks the reading operator[], and only a matching cell asks for a writable
    // layer.
    for (kp::Terrain& t : doc.terrains)
        for (std::size_t c = 0; c < t.cellCount(); ++c)
            if (std::as_const(t.ground)[c] == kp::TileRef(dropped))
                t.ground[c] = kp::kNoTile;
    // Taken after the cells were cleared, so a piece that differs from it below was written by the
    // compaction itself.
    const KpDocument before = doc;
    kp::compactTileBank(doc.tiles, doc.terrains);

    EXPECT_EQ(doc.tiles.size(), before.tiles.size() - 1);
    const auto a = blocks(before.tiles), b = blocks(doc.tiles);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
    EXPECT_NE(a[2], b[2]);
    // Ground cells hold numbers above the dropped one, which go down by one, so both ground layers
    // are rewritten. Attributes are not tile numbers and stay shared.
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_NE(doc.terrains[k].ground.block(), before.terrains[k].ground.block()) << "renumbered";
        EXPECT_EQ(doc.terrains[k].attributes.block(), before.terrains[k].attributes.block());
    }
    EXPECT_EQ(doc.terrains[0].top.block(), before.terrains[0].top.block()) << "no tiles, nothing to change";
    const KpDocument again = doc;
    kp::compactTileBank(doc.tiles, doc.terrains);
    EXPECT_EQ(blocks(doc.tiles), blocks(again.tiles)) << "nothing to drop, nothing written";
    EXPECT_EQ(doc.terrains[1].ground.block(), again.terrains[1].ground.block());
    EXPECT_EQ(doc.tiles[dropped], tileOf(dropped + 1));
}

// Paints one attribute of terrain 0 as one step.
void paintStep(EditHistory& history, KpDocument& doc, std::size_t cell, std::uint8_t value) {
    // The snapshot has to come before the write, because record() finds the step by comparing it
    // with the document as it is afterwards. The two pairs are the terrain selections before and
    // after.
    const DocumentContent before = DocumentContent::of(doc);
    doc.terrains[0].attributes[cell] = value;
    history.record(before, {0, 0}, doc, {0, 0});
}

TEST(EditHistory, AStepKeepsOnlyWhatItChangedAndNothingForNoChange) {
    KpDocument doc = documentOf(100, 50);
    EditHistory history;
    const DocumentContent original = DocumentContent::of(doc);

    // A command that copied pieces on the way but left them as they were is no step at all.
    doc.terrains[1].ground.edit();
    doc.tiles.edit(3);
    // The document now has its own copies of two pieces, at new addresses but with equal content,
    // so the comparison must go by value.
    EXPECT_FALSE(history.record(original, {0, 0}, doc, {0, 0}));

    const DocumentContent before = DocumentContent::of(doc);
    doc.terrains[0].ground.edit(); // copied, not changed: shared again with before
    doc.terrains[0].attributes[17] = 4;
    ASSERT_TRUE(history.record(before, {0, 0}, doc, {1, 0}));
    EXPECT_EQ(doc.terrains[0].ground.block(), before.terrains[0].ground.block());
    EXPECT_EQ(blocks(doc.tiles), blocks(before.tiles));
    EXPECT_NE(doc.terrains[0].attributes.block(), before.terrains[0].attributes.block());
    // One attribute byte for each of 100 * 100 cells makes 10,000. A second layer of as many cells
    // would already break the upper bound.
    EXPECT_GE(history.bytes(), 100u * 100u);
    EXPECT_LT(history.bytes(), 100u * 100u + 2048u) << "the attribute layer and a little bookkeeping";

    EXPECT_EQ(history.undo(doc)->current, 0);
    EXPECT_EQ(DocumentContent::of(doc), before);
    EXPECT_EQ(history.redo(doc)->current, 1);
    EXPECT_EQ(doc.terrains[0].attributes[17], 4);
    EXPECT_FALSE(history.redo(doc));
}

TEST(EditHistory, TheOldestStepsGoFirstPastEitherLimit) {
    KpDocument doc = documentOf(100, 50);
    EditHistory history;
    // Each step paints another cell from 0 to 1, so the cells tell which steps were kept: after
    // all the undos cell 0, painted by the dropped step, is still 1.
    for (int k = 0; k < 101; ++k)
        paintStep(history, doc, std::size_t(k), 1);
    EXPECT_EQ(history.stepCount(), 100u);
    while (history.undo(doc)) {
    }
    EXPECT_EQ(doc.terrains[0].attributes[0], 1) << "the first step is gone";
    EXPECT_EQ(doc.terrains[0].attributes[1], 0);

    // Each step costs one 10,000-byte attribute layer: a cap of 35,000 bytes keeps three.
    EditHistory capped({100, 35000});
    // The undos left 1 in cell 0 and 0 in the others, so painting 2 is a change each time. A
    // fourth layer would make 40,000 bytes.
    for (int k = 0; k < 10; ++k)
        paintStep(capped, doc, std::size_t(k), 2);
    EXPECT_EQ(capped.stepCount(), 3u);
    EXPECT_LE(capped.bytes(), 35000u);
    EditHistory tooSmall({100, 100});
    // Cell 0 holds 2 by now, so this is a real change and only the 100-byte cap keeps it out.
    paintStep(tooSmall, doc, 0, 3);
    EXPECT_EQ(tooSmall.stepCount(), 0u) << "a step larger than the cap is not kept";
}

TEST(EditHistory, UndoRestoresTheContentButKeepsThePath) {
    KpDocument doc = documentOf(4, 8);
    doc.filePath = "/somewhere/file.kp";
    EditHistory history;
    const DocumentContent before = DocumentContent::of(doc);
    doc.terrainType = kp::kDesert;
    doc.palette()[3] = {1, 2, 3, 0};
    doc.terrains.erase(doc.terrains.begin());
    doc.tiles.push_back(tileOf(99));
    history.record(before, {1, 0}, doc, {0, 0});
    // A new history counts its starting point as saved: the first step leaves that place and the
    // undo returns to it.
    EXPECT_FALSE(history.atSaved());
    history.undo(doc);
    EXPECT_EQ(DocumentContent::of(doc), before);
    EXPECT_EQ(doc.filePath, "/somewhere/file.kp");
    EXPECT_TRUE(history.atSaved()) << "back to the document as it was read";
}

// The saved version is a place in the history; once no undo or redo can reach it, nothing is saved.
TEST(EditHistory, TheSavedPlaceIsLostWithItsStepOrItsBranch) {
    // mark must differ from the value already in the cell, or record() finds no change and adds no
    // step.
    const auto step = [](EditHistory& h, KpDocument& d, int mark) {
        const DocumentContent before = DocumentContent::of(d);
        d.terrains[0].attributes[0] = std::uint8_t(mark);
        h.record(before, {}, d, {});
    };
    KpDocument doc = documentOf(2, 2);
    EditHistory history;
    step(history, doc, 1);
    history.markSaved();
    history.undo(doc);
    EXPECT_FALSE(history.atSaved());
    history.redo(doc);
    EXPECT_TRUE(history.atSaved());
    history.undo(doc);
    step(history, doc, 2); // cuts off the redo of the saved step
    history.undo(doc);
    EXPECT_FALSE(history.atSaved()) << "the saved version is on the branch cut off";

    EditHistory short_({.maxSteps = 1});
    step(short_, doc, 3);
    step(short_, doc, 4); // the first step, which the read document was before, goes
    // Goes back from 4 to 3. The starting point, with 0 in the cell, could be reached only through
    // the dropped step.
    EXPECT_TRUE(short_.undo(doc));
    EXPECT_FALSE(short_.atSaved());
    short_.markSaved();
    short_.forgetSaved();
    EXPECT_FALSE(short_.atSaved());
}

// Afterwards current lies in 0 to count - 1 and current + extent does not pass count - 1. {1, 4}
// in 3 terrains becomes {1, 1}, which covers 1 and 2; {5, 1} becomes {2, 0}; an empty list gives
// {0, 0}.
TEST(TerrainSelection, KeepWithinMovesTheRunIntoTheList) {
    struct Case {
        kp::TerrainSelection in;
        std::int32_t count;
        kp::TerrainSelection want;
    };
    const Case cases[] = {
        {{2, 0}, 3, {2, 0}}, {{5, 1}, 3, {2, 0}},  {{1, 4}, 3, {1, 1}},
        {{3, 0}, 0, {0, 0}}, {{-1, 0}, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        kp::TerrainSelection s = c.in;
        s.keepWithin(c.count);
        EXPECT_EQ(s.current, c.want.current) << c.in.current << "+" << c.in.extent << " in " << c.count;
        EXPECT_EQ(s.extent, c.want.extent) << c.in.current << "+" << c.in.extent << " in " << c.count;
    }
}

} // namespace
