// Replacing a layer from a picture: the rule per cell, the saved bytes, and the round trip with the export.

#include "document/kp_writer.h"
#include "import_export/bmp_export.h"
#include "import_export/picture_replace.h"
#include "support/document_builder.h"
#include "support/picture_files.h"
#include "support/png_files.h"
#include "support/row_tiles.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace kp {
namespace {

using kptest::rowTile;

// The tile as a picture shows it: its stored rows in the document's row order.
Tile pictureOf(const Tile& t, bool topDown) {
    // With topDown false, picture row 0 comes from stored row 31, since the file then keeps its
    // lowest row first. Applying the function twice gives the tile back.
    Tile out;
    for (int k = 0; k < kTileSide; ++k)
        std::copy_n(t.begin() + (topDown ? k : kTileSide - 1 - k) * kTileSide, kTileSide,
                    out.begin() + k * kTileSide);
    return out;
}

// Documents are compared by what would be written to disk, which covers tiles, terrains, palette
// and header at once.
std::vector<std::uint8_t> saved(const KpDocument& doc) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(encodeKp(doc, bytes).ok());
    return bytes;
}

class LayerReplace : public ::testing::Test {
protected:
    LayerReplace() {
        // Every colour distinct, so colours map back to their own entries also through Dither. Tile 2 is
        // named by cell (2, 0) only, tile 3 by the top layer of cell (3, 2) only.
        const TileRef ground[] = {0, 1, 2, kNoTile, 0, 1, kNoTile, 0, 0, 0, 1, 1};
        // Cells are numbered row by row, n = row * 4 + column. Cell (2, 1) is therefore n = 6,
        // which has no ground tile, and n = 11 is cell (3, 2), which names tile 3 in its top
        // layer.
        doc = kptest::DocumentBuilder()
                  .palette(kptest::distinctEntry)
                  .tiles({rowTile(0, 1), rowTile(1, 1), rowTile(2, 1), rowTile(3, 1)})
                  .terrain(4, 3,
                           [&](std::size_t n) {
                               return kptest::Cell{ground[n], n == 11 ? TileRef(3) : kNoTile};
                           })
                  .build();
        const Terrain& t = doc.terrains[0];
        // The region is columns 0 to 2 of rows 0 and 1; cell (1, 1) inside it is not selected.
        selected.assign(t.cellCount(), 0);
        // The selected cells span three columns and two rows, so pictures of this region measure
        // 96 x 64 pixels, with the unselected cell (1, 1) still taking up its block.
        for (const auto& [c, r] : {std::pair{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}})
            selected[t.cellIndex(c, r)] = 1;
    }

    // The ground export of the selection as an 8-bit picture in a file, changed by edit first.
    QString exported(const std::function<void(QImage&)>& edit = {}) {
        const std::vector<std::uint8_t> bmp =
            layerBmpBytes(doc, doc.terrains[0], selected, BmpLayer::Ground, true);
        QImage image = QImage::fromData(bmp.data(), int(bmp.size()), "BMP");
        // The edits call setPixel with palette indices, which works this way only on an indexed
        // image; on a true-colour one the same numbers would be taken as colours.
        EXPECT_EQ(image.format(), QImage::Format_Indexed8);
        if (edit)
            edit(image);
        // The counter gives each picture its own name, so one case cannot read a file left by
        // another.
        const QString path = dir.filePath(QStringLiteral("picture%1.png").arg(++files));
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // The selection, layer and clip flag match those used by exported(), so a picture made there
    // has exactly the size that is expected here.
    PictureReplaceResult replace(const QString& path) {
        return replaceLayerFromPicture(doc, 0, selected, BmpLayer::Ground, true, path);
    }

    KpDocument doc;
    // One byte per cell of the whole terrain, in cell order, with 0 for cells that are not
    // selected.
    std::vector<std::uint8_t> selected;
    QTemporaryDir dir;
    int files = 0;
};

// Column and row count blocks inside the picture, not cells of the terrain. The fixture's region
// starts at cell (0, 0), so the two agree here. Block (2, 0) covers x from 64 to 95.
void putBlock(QImage& image, int column, int row, const Tile& picture) {
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x)
            image.setPixel(column * kTileSide + x, row * kTileSide + y,
                           picture[std::size_t(y * kTileSide + x)]);
}

TEST_F(LayerReplace, EachCellFollowsTheRuleAndTheDocumentSavesAsExpected) {
    // The new tile equals none of the four in the document, so it cannot be matched with an
    // existing one.
    const Tile fresh = rowTile(5, 1);
    struct Case {
        const char* name;
        std::function<void(QImage&)> edit;
        ReplaceStatus status;
        std::function<void(KpDocument&)> expect; // from the document before
    };
    // The returned edit runs later, from exported(), so it captures the block's position and tile
    // by value.
    const auto block = [](int c, int r, const Tile& t) {
        return [=](QImage& image) { putBlock(image, c, r, pictureOf(t, true)); };
    };
    // A block made of index 0 alone means no tile, so the emptied cell gets kNoTile. Tile 0
    // survives that case because other cells still name it. Edits in the block of cell (1, 1) are
    // ignored, since that cell lies in the region but is not selected.
    const Case cases[] = {
        {"unchanged picture", {}, ReplaceStatus::Unchanged, [](KpDocument&) {}},
        {"emptied block", block(0, 0, Tile{}), ReplaceStatus::Replaced,
         [](KpDocument& d) { d.terrains[0].ground[0] = kNoTile; }},
        {"block equal to another tile drops the tile no cell names", block(2, 0, rowTile(1, 1)),
         ReplaceStatus::Replaced,
         [](KpDocument& d) {
             // Cell 2 was the last user of tile 2. Once it names tile 1, tile 2 is dropped, tile 3
             // moves down to index 2, and the top reference at cell 11 must follow it from 3 to 2.
             d.terrains[0].ground[2] = 1;
             d.tiles = {rowTile(0, 1), rowTile(1, 1), rowTile(3, 1)};
             d.terrains[0].top[11] = 2;
         }},
        {"new tile after the others", block(1, 0, fresh), ReplaceStatus::Replaced,
         [&](KpDocument& d) {
             // Tile 1 is still named by cells 5, 10 and 11, so nothing is dropped and the new tile
             // takes index 4.
             d.tiles.push_back(fresh);
             d.terrains[0].ground[1] = 4;
         }},
        {"two equal new blocks share one new tile",
         [&](QImage& image) {
             putBlock(image, 0, 0, pictureOf(fresh, true));
             putBlock(image, 2, 0, pictureOf(fresh, true));
         },
         ReplaceStatus::Replaced,
         [&](KpDocument& d) {
             // Tile 2 loses its one user and is dropped, so tile 3 moves to 2 and the shared new
             // tile ends at 3 instead of 4. Both changed cells name that one copy.
             d.tiles = {rowTile(0, 1), rowTile(1, 1), rowTile(3, 1), fresh};
             d.terrains[0].ground[0] = 3;
             d.terrains[0].ground[2] = 3;
             d.terrains[0].top[11] = 2;
         }},
        {"a cell without a tile takes the lowest equal one", block(2, 1, rowTile(3, 1)),
         ReplaceStatus::Replaced, [](KpDocument& d) { d.terrains[0].ground[6] = 3; }},
        {"unselected cell inside the region", block(1, 1, fresh), ReplaceStatus::Unchanged,
         [](KpDocument&) {}},
    };
    const KpDocument before = doc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each replacement changes the document, so it is restored before exported() draws the
        // next picture from it.
        doc = before;
        const PictureReplaceResult result = replace(exported(c.edit));
        EXPECT_EQ(result.status, c.status);
        EXPECT_FALSE(result.failure);
        KpDocument expected = before;
        c.expect(expected);
        EXPECT_EQ(saved(doc), saved(expected));
    }
}

TEST_F(LayerReplace, PixelsBelowHalfAlphaBecomeIndexZero) {
    // A true-colour picture goes through Dither; half see-through counts as drawn.
    QImage image = QImage(exported()).convertToFormat(QImage::Format_ARGB32);
    // The first two blocks of the top row get alpha 127 and 128, one on each side of the limit.
    // The colours stay the same, so any difference in the result comes from alpha.
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < 2 * kTileSide; ++x) {
            const QRgb c = image.pixel(x, y);
            image.setPixel(x, y, qRgba(qRed(c), qGreen(c), qBlue(c), x < kTileSide ? 127 : 128));
        }
    const QString path = dir.filePath(QStringLiteral("alpha.png"));
    ASSERT_TRUE(image.save(path));
    KpDocument expected = doc;
    // At alpha 127 the whole first block turns into index 0, which is an empty cell. The second
    // block, at 128, still matches tile 1 and its cell does not change.
    expected.terrains[0].ground[0] = kNoTile;

    EXPECT_EQ(replace(path).status, ReplaceStatus::Replaced);
    EXPECT_EQ(saved(doc), saved(expected));
}

TEST_F(LayerReplace, RefusalsLeaveTheDocumentAlone) {
    const QString wrongSize = dir.filePath(QStringLiteral("small.png"));
    QImage small(64, 64, QImage::Format_RGB32);
    small.fill(Qt::black);
    ASSERT_TRUE(small.save(wrongSize));
    // The bytes are taken once, and both refusals are compared with them, because neither may
    // alter the document.
    const std::vector<std::uint8_t> before = saved(doc);

    const PictureReplaceResult sized = replace(wrongSize);
    EXPECT_EQ(sized.status, ReplaceStatus::WrongSize);
    ASSERT_TRUE(sized.failure);
    EXPECT_EQ(*sized.failure,
              (PromptMessage{QStringLiteral("The picture is 64 x 64 pixels, but the cells it replaces "
                                            "take 96 x 64 pixels."),
                             QStringLiteral("Replace from picture"), PromptIcon::Warning}));
    EXPECT_EQ(saved(doc), before);

    // The selection is valid and the path names no file, so this refusal concerns loading and has
    // a text without sizes.
    const PictureReplaceResult unreadable = replace(dir.filePath(QStringLiteral("missing.png")));
    ASSERT_TRUE(unreadable.failure);
    EXPECT_EQ(unreadable.failure->text, QStringLiteral("Failed to load the picture file."));
    EXPECT_EQ(saved(doc), before);
}

// A picture of the wrong size is refused from its header, before its pixels are decoded: a file whose
// header claims a whole terrain while it holds a row gives the sizes, not a decoding failure (nor the
// memory of 8160 x 8160 pixels). A header of the right size is still decoded and refused for what it lacks.
TEST_F(LayerReplace, AWrongSizeIsRefusedFromTheHeader) {
    // The compressed data holds a single row, one filter byte and three bytes per pixel, whatever
    // height the header claims. For a width of 8160 that is 24481 bytes before packing.
    const auto pngClaiming = [](std::uint32_t width, std::uint32_t height) {
        std::vector<std::uint8_t> head, row(1 + 3 * std::size_t(width), 0),
            packed(compressBound(uLong(row.size())));
        kptest::pngPut32(head, width);
        kptest::pngPut32(head, height);
        head.insert(head.end(), {8, 2, 0, 0, 0});
        uLongf packedSize = uLongf(packed.size());
        // packedSize goes in as the room available and comes out as the bytes written. The buffer
        // must be cut to it, or the chunk would carry unused bytes after the data.
        compress2(packed.data(), &packedSize, row.data(), uLong(row.size()), 9);
        packed.resize(packedSize);
        std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        kptest::pngChunk(out, "IHDR", head);
        kptest::pngChunk(out, "IDAT", packed);
        kptest::pngChunk(out, "IEND", {});
        return out;
    };
    // A complete 1 x 1 bitmap is built first and only its width and height are overwritten, so the
    // rest of the header stays valid.
    const auto bmpClaiming = [](int width, int height) {
        std::vector<std::uint8_t> bytes =
            kptest::bmpFile({1, 1, false, 24, {}, 0, [](int, int) { return 0; }});
        for (int i = 0; i < 4; ++i) {
            // The header stores both sizes with the lowest byte first. 8160 is 0x1FE0, so the
            // bytes are E0, 1F, 0, 0.
            bytes[std::size_t(18 + i)] = std::uint8_t(std::uint32_t(width) >> (8 * i));
            bytes[std::size_t(22 + i)] = std::uint8_t(std::uint32_t(height) >> (8 * i));
        }
        return bytes;
    };
    // wide.png has the right height and fails on width alone. fits.png passes the size check and
    // then fails in decoding, because it holds one row of its 64.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        QString refusal;
    } cases[] = {
        {"huge.png", pngClaiming(8160, 8160),
         QStringLiteral("The picture is 8160 x 8160 pixels, but the cells it replaces take 96 x 64 pixels.")},
        {"wide.png", pngClaiming(8160, 64),
         QStringLiteral("The picture is 8160 x 64 pixels, but the cells it replaces take 96 x 64 pixels.")},
        {"huge.bmp", bmpClaiming(8160, 8160),
         QStringLiteral("The picture is 8160 x 8160 pixels, but the cells it replaces take 96 x 64 pixels.")},
        {"fits.png", pngClaiming(96, 64), QStringLiteral("Failed to load the picture file.")},
    };
    const std::vector<std::uint8_t> before = saved(doc);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureReplaceResult result =
            replace(kptest::writeFile(dir, QString::fromLatin1(c.name), c.bytes));
        // A picture that cannot be decoded has the same status as one of the wrong size; the text
        // tells them apart.
        EXPECT_EQ(result.status, ReplaceStatus::WrongSize);
        ASSERT_TRUE(result.failure);
        EXPECT_EQ(result.failure->text, c.refusal);
        EXPECT_EQ(result.failure->title, QStringLiteral("Replace from picture"));
        EXPECT_EQ(saved(doc), before);
    }
}

TEST_F(LayerReplace, AResultPastTheTileLimitIsRefused) {
    // 32768 tiles, every one named, and a cell that asks for one more.
    KpDocument full;
    full.bitmapInfo = doc.bitmapInfo;
    full.tiles.resize(kMaxTileCount, Tile{});
    // 255 x 129 gives 32895 cells, 127 more than there are tiles. The numbering wraps, so cells
    // 32768 to 32894 name tiles 0 to 126 a second time.
    Terrain t = Terrain::blank(255, 129);
    for (std::size_t n = 0; n < t.cellCount(); ++n)
        t.ground[n] = TileRef(n % kMaxTileCount);
    full.terrains.push_back(t);
    std::vector<std::uint8_t> one(t.cellCount(), 0);
    one[0] = 1;
    IndexPicture picture{32, 32, std::vector<std::uint8_t>(kTileBytes, 7)};
    const KpDocument before = full;

    const ReplaceResult result = replaceLayerCells(full, 0, one, BmpLayer::Ground, {0, 0, 1, 1}, picture);
    // Cell 0 gives up tile 0, but cell 32768 still names it. No tile is freed, and the new one
    // would be number 32769.
    EXPECT_EQ(result.status, ReplaceStatus::TooManyTiles);
    EXPECT_EQ(result.tilesNeeded, kMaxTileCount + 1);
    EXPECT_EQ(full.tileCount(), kMaxTileCount);
    EXPECT_TRUE(full.terrains == before.terrains);

    // The cell that named the last copy of its tile frees that room.
    t.ground[std::size_t(kMaxTileCount)] = 1;
    // Cell 32768 now names tile 1, which leaves cell 0 as the last user of tile 0. Replacing it
    // drops one tile and adds one, so the count stays at the limit.
    full.terrains[0] = t;
    EXPECT_EQ(replaceLayerCells(full, 0, one, BmpLayer::Ground, {0, 0, 1, 1}, picture).status,
              ReplaceStatus::Replaced);
    EXPECT_EQ(full.tileCount(), kMaxTileCount);
    Tile sevens;
    sevens.fill(7);
    // The tile is looked up through the cell's reference, since dropping tile 0 shifts the indices
    // of those behind it.
    EXPECT_EQ(full.tiles[std::size_t(full.terrains[0].ground[0])], sevens);
}

TEST_F(LayerReplace, ExportThenReplaceChangesNothing) {
    // Entries 6 and 7 share a colour: an exported picture must still come back index for index.
    doc.palette()[7] = doc.palette()[6];
    doc.tiles = {rowTile(0, 1), rowTile(1, 1), rowTile(2, 1), rowTile(3, 1)};
    Tile twin = rowTile(4, 1);
    // Two neighbouring pixels use the twin entries in turn. Matching by colour would give both the
    // same index and show up as a changed tile.
    twin[3] = 7;
    twin[4] = 6;
    doc.tiles.push_back(twin);
    // The tile sits in the top layer of a selected cell, so the runs for that layer have something
    // to carry through the round trip.
    doc.terrains[0].top[0] = 4;
    for (const bool topDown : {true, false})
        for (const BmpLayer layer : {BmpLayer::Ground, BmpLayer::Top})
            for (const bool clip : {true, false})
                for (const char* format : {"BMP", "PNG"}) {
                    SCOPED_TRACE(testing::Message() << topDown << int(layer) << clip << format);
                    doc.bitmapInfo.header.height = topDown ? -32 : 32;
                    // The reference bytes are taken after the height is set, because the header is
                    // part of what is saved. The document needs no reset between rounds, as each
                    // must leave it unchanged.
                    const std::vector<std::uint8_t> before = saved(doc);
                    const std::vector<std::uint8_t> bmp =
                        layerBmpBytes(doc, doc.terrains[0], selected, layer, clip);
                    const QString path = dir.filePath(QStringLiteral("round.%1").arg(QLatin1String(format)));
                    if (QLatin1String(format) == QLatin1String("BMP"))
                        std::ofstream(path.toStdString(), std::ios::binary)
                            .write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
                    else
                        ASSERT_TRUE(QImage::fromData(bmp.data(), int(bmp.size()), "BMP").save(path));
                    EXPECT_EQ(replaceLayerFromPicture(doc, 0, selected, layer, clip, path).status,
                              ReplaceStatus::Unchanged);
                    EXPECT_EQ(saved(doc), before);
                }
}

} // namespace
} // namespace kp
