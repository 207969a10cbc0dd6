/*
 * Checks copying cells out of a document, pasting them into a terrain or as a new one, and turning
 * clips into pictures and back. Most paste tests take the same 2 x 2 clip from sourceCopy, read a
 * document from generated file bytes, paste, and compare the saved file with one built from the
 * expected contents. That comparison covers tile order, renumbering and attributes at once.
 * Expected tile numbers depend on the order in which the clip lists its tiles and on unused tiles
 * being dropped, so a change to sourceSpec or sourceCopy reaches nearly all of them.
 */
#include "clipboard/cell_paste.h"

#include "support/kp_bytes.h"
#include "document/kp_reader.h"
#include "document/kp_writer.h"

#include <gtest/gtest.h>

#include <QColor>

namespace {

using kptest::brixFile;
using kptest::FileSpec;
using kptest::patternTile;
using kptest::terrain;

// Row r goes to row 31 - r, which turns a tile stored top row first into the same picture stored
// bottom row first, and back again.
kp::Tile flippedTile(const kp::Tile& t) {
    kp::Tile out;
    for (int r = 0; r < 32; ++r)
        std::copy_n(t.data() + r * 32, 32, out.data() + (31 - r) * 32);
    return out;
}

// Goes with withReversedPalette: index i under the seed-1 palette and 255 - i under the reversed
// one show the same colour.
kp::Tile reversedTile(const kp::Tile& t) {
    kp::Tile out;
    for (std::size_t i = 0; i < t.size(); ++i)
        out[i] = std::uint8_t(255 - t[i]);
    return out;
}

// Palette seed 1 backwards: entry i holds what entry 255 - i of the seed-1 palette holds.
std::vector<std::uint8_t> withReversedPalette(std::vector<std::uint8_t> file) {
    // The palette starts at byte 60 of the file and takes four bytes per entry.
    constexpr std::size_t kPalette = 20 + 40;
    for (int i = 0; i < 256; ++i) {
        const std::size_t at = kPalette + std::size_t(i) * 4;
        file[at] = std::uint8_t(255 - i);
        file[at + 1] = 1;
        file[at + 2] = std::uint8_t(i);
        file[at + 3] = 0;
    }
    return file;
}

// A failed read is reported but does not stop the test, so the caller still gets a document back.
kp::KpDocument documentOf(const std::vector<std::uint8_t>& file) {
    kp::KpDocument doc;
    const kp::Status read = kp::readKp(file, doc);
    EXPECT_TRUE(read.ok()) << read.error();
    return doc;
}

std::vector<std::uint8_t> saved(const kp::KpDocument& doc) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(kp::encodeKp(doc, bytes).ok());
    return bytes;
}

const kp::Tile T0 = patternTile(0), T1 = patternTile(1), T2 = patternTile(2);

// 3 x 2 cells over tiles T0, T1, T2.
FileSpec sourceSpec() {
    // Row 0 holds T0, T1, and T2 under T1; row 1 holds only a top T2, then T0, then T1. The
    // attributes 1 to 6 number the cells, so a misplaced cell can be told by its attribute.
    FileSpec s;
    s.tiles = {T0, T1, T2};
    s.terrains = {terrain(3, 2, {0, 1, 2, -1, 0, 1}, {-1, -1, 1, 2, -1, -1}, {1, 2, 3, 4, 5, 6})};
    return s;
}

// Cells (1, 0), (2, 0) and (2, 1) of the source: a 2 x 2 copy whose lower left cell is not selected.
kp::CellClip sourceCopy() {
    // The result holds T1 with attribute 2, T2 under T1 with 3, a hole, and T1 with 6. T0 is named
    // by no selected cell and stays out, so the source's tiles 1 and 2 become the clip's 0 and 1.
    const kp::KpDocument doc = documentOf(brixFile(sourceSpec()));
    kp::SelectionMask mask(3, 2);
    mask.set(1, 0, true);
    mask.set(2, 0, true);
    mask.set(2, 1, true);
    return kp::copyCells(doc, doc.terrains[0], mask).value();
}

TEST(CopyCells, TakesTheEnclosingRectangleWithItsTilesOnceEach) {
    const kp::CellClip clip = sourceCopy();
    EXPECT_EQ(clip.width, 2);
    EXPECT_EQ(clip.height, 2);
    ASSERT_EQ(clip.tiles.size(), 2u);
    EXPECT_EQ(clip.tiles[0], T1);
    EXPECT_EQ(clip.tiles[1], T2);
    const std::vector<kp::CellClip::Cell> cells{
        {true, 0, -1, 2}, {true, 1, 0, 3}, {false, -1, -1, 0}, {true, 0, -1, 6}};
    EXPECT_EQ(clip.cells, cells);
    EXPECT_EQ(clip.palette, documentOf(brixFile(sourceSpec())).palette());

    // Rows come out top first whatever the document stores.
    FileSpec bottomUp = sourceSpec();
    // A positive height marks rows stored bottom first. The same tile bytes now mean the
    // upside-down picture, hence the flipped T1 below.
    bottomUp.height = 32;
    const kp::KpDocument doc = documentOf(brixFile(bottomUp));
    kp::SelectionMask mask(3, 2);
    mask.set(1, 0, true);
    EXPECT_EQ(kp::copyCells(doc, doc.terrains[0], mask)->tiles.at(0), flippedTile(T1));

    // An empty selection and a mask of another size than the terrain both give no clip.
    mask.clear();
    EXPECT_FALSE(kp::copyCells(doc, doc.terrains[0], mask));
    EXPECT_FALSE(kp::copyCells(doc, doc.terrains[0], kp::SelectionMask(2, 2)));
}

// Ctrl+C lays the cells out straight from the document: byte for byte what the copy encodes to, in
// either row order, with references to no tile, past the bank and below -1, and holes in the selection.
TEST(CopyCells, CtrlCBytesAreTheCopysLayout) {
    for (const int height : {-32, 32}) {
        FileSpec contents = sourceSpec();
        contents.height = height;
        kp::KpDocument doc = documentOf(brixFile(contents));
        kp::Terrain& t = doc.terrains[0];
        // Index 3 is cell (0, 1) and index 5 is cell (2, 1). The first mask takes in both, the
        // second only cell 3.
        t.ground[3] = 7;  // past the bank
        t.top[5] = -5;    // below -1
        // The masks are every cell, two opposite corners whose 3 x 2 rectangle has four holes, and
        // a single cell.
        std::vector<kp::SelectionMask> masks(3, kp::SelectionMask(3, 2));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                masks[0].set(c, r, true);
        masks[1].set(2, 0, true);
        masks[1].set(0, 1, true);
        masks[2].set(1, 1, true);
        for (const kp::SelectionMask& mask : masks) {
            std::vector<std::uint8_t> direct;
            // The encoder asks for its memory through this function, passing the size it needs,
            // and writes into the span it gets; the vector has to outlive the call.
            const bool made = kp::encodeCopiedCells(doc, t, mask, [&direct](std::size_t size) {
                direct.resize(size);
                return std::span<std::uint8_t>(direct);
            });
            ASSERT_TRUE(made);
            EXPECT_EQ(direct, kp::encodeCellClip(kp::copyCells(doc, t, mask).value())) << "height " << height;
        }
        // Stands in for the allocation where nothing can be copied: being called at all is the
        // failure. The return type is spelled out because it can't be deduced from the empty
        // braces.
        const auto never = [](std::size_t) -> std::span<std::uint8_t> {
            ADD_FAILURE() << "memory asked for with nothing to copy";
            return {};
        };
        EXPECT_FALSE(kp::encodeCopiedCells(doc, t, kp::SelectionMask(3, 2), never));
        EXPECT_FALSE(kp::encodeCopiedCells(doc, t, kp::SelectionMask(2, 2), never));
    }
}

TEST(PasteCells, SavesTheExpectedBytes) {
    // The paste leaves only cell (0, 1) alone, so tiles 0 and 3 fall out of use. Of the two equal
    // T2 the pasted cell must take the lower, while the untouched cell goes on naming the other,
    // so both stay.
    FileSpec other;
    other.tiles = {patternTile(7), T2, T2, patternTile(8)};
    other.terrains = {terrain(2, 2, {0, 1, 2, 3}, {-1, -1, -1, -1}, {0, 0, 0, 0})};
    // Holds T2's picture in the reversed palette's indices. It is found again only if the clip's
    // pixels are mapped to the document's palette before tiles are compared.
    FileSpec reversed;
    reversed.tiles = {patternTile(5), reversedTile(T2)};
    reversed.terrains = {terrain(2, 1, {0, 1}, {-1, -1}, {0, 0})};
    // T2 as a bottom-first document stores it. The paste must flip the clip's tiles both to
    // recognise this one and to append T1.
    FileSpec bottomUp;
    bottomUp.height = 32;
    bottomUp.tiles = {flippedTile(T2)};
    bottomUp.terrains = {terrain(2, 1, {0, -1}, {-1, -1}, {0, 0})};

    // In the first case the pasted grounds are 1, 2, 2, -1, 1, 1 in the old numbering; T0 then
    // goes, and each number drops by one to 0, 1, 1, -1, 0, 0. In the second only the clip's upper
    // left cell lands, so just the last attribute changes, from 6 to 2.
    const struct {
        const char* name;
        std::vector<std::uint8_t> before;
        QPoint at;
        FileSpec expected;
        bool reversedPalette = false;
    } cases[] = {
        {"within the terrain: T0 is used no more and goes",
         brixFile(sourceSpec()),
         {0, 0},
         {0,
          -32,
          1,
          {T1, T2},
          {terrain(3, 2, {0, 1, 1, -1, 0, 0}, {-1, 0, 0, 1, -1, -1}, {2, 3, 3, 4, 6, 6})}}},
        {"onto the edge: cells falling outside are dropped",
         brixFile(sourceSpec()),
         {2, 1},
         {0,
          -32,
          1,
          {T0, T1, T2},
          {terrain(3, 2, {0, 1, 2, -1, 0, 1}, {-1, -1, 1, 2, -1, -1}, {1, 2, 3, 4, 5, 2})}}},
        {"another document, same palette: the lowest equal tile is reused, T1 appended once",
         brixFile(other),
         {0, 0},
         {0, -32, 1, {T2, T2, T1}, {terrain(2, 2, {2, 0, 1, 2}, {-1, 2, -1, -1}, {2, 3, 0, 6})}}},
        {"another palette: pixels mapped first, then compared",
         withReversedPalette(brixFile(reversed)),
         {0, 0},
         {0, -32, 1, {reversedTile(T2), reversedTile(T1)}, {terrain(2, 1, {1, 0}, {-1, 1}, {2, 3})}},
         true},
        {"a document storing rows bottom first",
         brixFile(bottomUp),
         {0, 0},
         {0, 32, 1, {flippedTile(T2), flippedTile(T1)}, {terrain(2, 1, {1, 0}, {-1, 1}, {2, 3})}}},
    };
    const kp::CellClip clip = sourceCopy();
    for (const auto& c : cases) {
        kp::KpDocument doc = documentOf(c.before);
        const kp::PasteResult result = kp::pasteCells(doc, 0, clip, c.at);
        ASSERT_EQ(result.status, kp::PasteStatus::Placed) << c.name;
        std::vector<std::uint8_t> expected = brixFile(c.expected);
        // The expected file is built with the ordinary palette too, so it needs the same exchange
        // as the input.
        if (c.reversedPalette)
            expected = withReversedPalette(expected);
        EXPECT_EQ(saved(doc), expected) << c.name;
    }
}

TEST(PasteCells, PlacedCellsBecomeTheSelection) {
    kp::KpDocument doc = documentOf(brixFile(sourceSpec()));
    // The clip covers columns 1 and 2 of both rows. Its hole falls on (1, 1), which is therefore
    // not selected afterwards.
    const kp::PasteResult result = kp::pasteCells(doc, 0, sourceCopy(), {1, 0});
    ASSERT_TRUE(result.placed);
    std::vector<std::uint8_t> flags(result.placed->flags().begin(), result.placed->flags().end());
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{0, 1, 1, 0, 0, 1}));

    // Nothing lands: nothing changes.
    const std::vector<std::uint8_t> before = saved(doc);
    // Cleared after the successful paste, so that the flag can tell whether the two pastes below
    // touch the document.
    doc.modified = false;
    // Column 3 is just past the right edge, and from (-2, -2) the 2 x 2 clip ends at (-1, -1), so
    // no cell lands in either case.
    EXPECT_EQ(kp::pasteCells(doc, 0, sourceCopy(), {3, 0}).status, kp::PasteStatus::NothingPlaced);
    EXPECT_EQ(kp::pasteCells(doc, 0, sourceCopy(), {-2, -2}).status, kp::PasteStatus::NothingPlaced);
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(saved(doc), before);
}

TEST(PasteCells, StopsAtTheTileLimitWithNothingChanged) {
    // Distinct tiles, each named by one cell of a 255 x 129 terrain; the last row's right part is empty.
    const auto document = [](int tiles) {
        // The bank and terrains are replaced below; the rest of the document stays as read,
        // palette included, so the clip's pixels need no mapping.
        kp::KpDocument doc = documentOf(brixFile(sourceSpec()));
        doc.tiles.clear();
        kp::Tile t{};
        for (int k = 0; k < tiles; ++k) {
            // The low and high byte of k make each tile unique, so none can be matched with
            // another.
            t[0] = std::uint8_t(k);
            t[1] = std::uint8_t(k >> 8);
            doc.tiles.push_back(t);
        }
        // Has 32895 cells, enough to name each tile once. That keeps the tiles in use; an unnamed
        // one would be dropped by the paste and spoil the count.
        kp::Terrain big = kp::Terrain::blank(255, 129);
        for (int k = 0; k < tiles; ++k)
            big.ground[std::size_t(k)] = kp::TileRef(k);
        doc.terrains = {big};
        return doc;
    };
    const kp::CellClip clip = sourceCopy(); // two tiles new to these documents
    const struct {
        int tiles;
        kp::PasteStatus status;
        int needed;
    } cases[] = {{32766, kp::PasteStatus::Placed, 32768}, {32767, kp::PasteStatus::TooManyTiles, 32769}};
    // The paste lands on (200, 128) and (201, 128), beyond the last filled cell of that row at
    // column 125 or 126, so it frees no tile. Two new tiles make 32768, which still fits, or
    // 32769, which is refused.
    for (const auto& c : cases) {
        kp::KpDocument doc = document(c.tiles);
        const kp::KpDocument before = doc;
        const kp::PasteResult result = kp::pasteCells(doc, 0, clip, {200, 128});
        EXPECT_EQ(result.status, c.status) << c.tiles;
        EXPECT_EQ(result.tilesNeeded, c.needed) << c.tiles;
        if (c.status == kp::PasteStatus::Placed) {
            EXPECT_EQ(doc.tileCount(), 32768);
            EXPECT_EQ(doc.tiles[32766], T1);
            // T1 was appended first and got number 32766; here it is the top tile, over T2.
            EXPECT_EQ(doc.terrains[0].top[doc.terrains[0].cellIndex(201, 128)], 32766);
        } else {
            EXPECT_EQ(doc.tiles, before.tiles);
            EXPECT_EQ(doc.terrains, before.terrains);
            EXPECT_FALSE(doc.modified);
        }
    }
}

TEST(PasteAsNewTerrain, AppendsTheCopyWithEmptyCellsWhereNothingWasSelected) {
    kp::KpDocument doc = documentOf(brixFile(sourceSpec()));
    const kp::PasteResult result = kp::pasteAsNewTerrain(doc, sourceCopy());
    ASSERT_EQ(result.status, kp::PasteStatus::Placed);
    // The index of the appended terrain. Its tiles are already in the bank, so the clip's 0 and 1
    // become 1 and 2 and nothing is added.
    EXPECT_EQ(result.terrain, 1);
    FileSpec expected = sourceSpec();
    expected.terrains.push_back(terrain(2, 2, {1, 2, -1, 1}, {-1, 1, -1, -1}, {2, 3, 0, 6}));
    EXPECT_EQ(saved(doc), brixFile(expected));
}

TEST(PasteAsNewTerrain, AnEmptyDocumentTakesThePaletteAndTheImportHeader) {
    kp::KpDocument doc;
    doc.terrainType = kp::kDesert;
    doc.bitmapInfo.header.height = 32; // whatever it held before
    const kp::CellClip clip = sourceCopy();
    ASSERT_EQ(kp::pasteAsNewTerrain(doc, clip).status, kp::PasteStatus::Placed);
    // The type and header set above are both replaced, and the palette is taken from the clip.
    // With no tiles to match against, the clip's two keep their own numbers.
    EXPECT_EQ(doc.terrainType, kp::kOstrel);
    EXPECT_EQ(doc.bitmapInfo.header, kp::BitmapInfo::editorHeader());
    EXPECT_EQ(doc.palette(), clip.palette);
    FileSpec expected;
    expected.word = 256;
    expected.typeCode = 3; // Ostrel's code in a terrain record
    expected.tiles = {T1, T2};
    expected.terrains = {terrain(2, 2, {0, 1, -1, 0}, {-1, 0, -1, -1}, {2, 3, 0, 6})};
    EXPECT_EQ(saved(doc), brixFile(expected));
}

TEST(ClipPicture, ShowsGroundAndTopWithNothingElseOpaque) {
    kp::CellClip clip;
    clip.width = 2;
    clip.height = 1;
    clip.palette[0] = {0, 0, 88, 0}; // the see-through colour
    // Entries are blue, green, red, reserved, so this one is blue; the 7 must not affect the
    // picture.
    clip.palette[1] = {255, 0, 0, 7};
    clip.palette[2] = {0, 255, 0, 0};
    kp::Tile ground;
    ground.fill(1);
    kp::Tile top;
    top.fill(0);
    top[33] = 2; // pixel (1, 1)
    clip.tiles = {ground, top};
    // The same top tile lies once over a ground and once over nothing, to tell see-through pixels
    // apart from opaque ones.
    clip.cells = {{true, 0, 1, 0}, {true, -1, 1, 0}};
    const QImage picture = kp::clipPicture(clip);
    ASSERT_EQ(picture.size(), QSize(64, 32));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(picture.pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_EQ(qAlpha(picture.pixel(32, 0)), 0); // top's see-through pixel, no ground
    EXPECT_EQ(picture.pixel(33, 1), qRgb(0, 255, 0));
    clip.cells[1] = {false, -1, -1, 0};
    EXPECT_EQ(qAlpha(kp::clipPicture(clip).pixel(33, 1)), 0);
}

TEST(ClipFromPicture, CutsIntoCellsMappingEveryPixel) {
    // Entries not set below stay zero and so equal entry 1. The black pixel must still come out as
    // 1, the lowest of the equal matches.
    kp::Palette palette{};
    palette[0] = {0, 0, 88, 0};
    palette[1] = {0, 0, 0, 0};
    palette[2] = {0, 0, 255, 0};
    palette[3] = {255, 0, 0, 0};
    // 40 x 33 pixels need two columns and two rows of 32-pixel cells, with the rest of the right
    // and lower cells padded.
    QImage picture(40, 33, QImage::Format_ARGB32);
    picture.fill(qRgb(250, 0, 0)); // nearest to entry 2
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    picture.setPixel(2, 0, qRgba(0, 0, 255, 127)); // see-through: index 0
    picture.setPixel(35, 0, qRgb(0, 0, 0));
    const std::optional<kp::CellClip> clip = kp::clipFromPicture(picture, palette);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->width, 2);
    EXPECT_EQ(clip->height, 2);
    ASSERT_EQ(clip->tiles.size(), 4u);
    EXPECT_EQ(clip->tiles[0][0], 2);
    EXPECT_EQ(clip->tiles[0][1], 3);
    EXPECT_EQ(clip->tiles[0][2], 0);
    // Picture column 35 is column 3 of the second cell.
    EXPECT_EQ(clip->tiles[1][3], 1);
    EXPECT_EQ(clip->tiles[1][8], 0);  // past the picture's right edge
    EXPECT_EQ(clip->tiles[2][32], 0); // past its lower edge
    for (const kp::CellClip::Cell& cell : clip->cells)
        EXPECT_TRUE(cell.selected && cell.top == -1 && cell.attribute == 0);

    // A block of nothing but index 0 has no tile.
    QImage clear(32, 32, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    EXPECT_EQ(kp::clipFromPicture(clear, palette)->cells[0].ground, -1);

    // 8160 pixels are 255 cells, the largest side a clip has; one more pixel would need a 256th.
    // The pixels are never set, as only the presence of a result is checked.
    EXPECT_TRUE(kp::clipFromPicture(QImage(8160, 1, QImage::Format_ARGB32), palette));
    EXPECT_FALSE(kp::clipFromPicture(QImage(8161, 1, QImage::Format_ARGB32), palette));
    EXPECT_FALSE(kp::clipFromPicture(QImage(1, 8161, QImage::Format_ARGB32), palette));
    EXPECT_FALSE(kp::clipFromPicture(QImage(), palette));
}

} // namespace
