/*
 * Checks the export of a terrain layer's selected cells as an 8-bit picture, as bytes in memory
 * and as a file. The fixture builds a small document, a 5 x 4 terrain and a selection mask with
 * one byte a cell. Its helpers work out each pixel from the tiles, and the BMP bytes are compared
 * with that. The PNG test then uses the BMP bytes as its reference, so a fault in the BMP export
 * can show up there as well.
 */
#include "document/byte_order.h"
#include "import_export/bmp_export.h"
#include "support/document_builder.h"
#include "support/row_tiles.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kp {
namespace {

using kptest::rowTile;

class BmpExportTest : public ::testing::Test {
protected:
    BmpExportTest() {
        doc = kptest::DocumentBuilder()
                  .palette(kptest::distinctEntry)
                  .tiles({rowTile(0), rowTile(1), rowTile(2), rowTile(3)})
                  .build();
        terrain = Terrain::blank(5, 4);
        // The next cell to the right has another tile, and so has the one below, as 5 more is 2
        // more modulo 3. A picture cut from the wrong place therefore differs. Tile 3 is in the
        // top layer only, which tells the layers apart.
        for (std::size_t n = 0; n < terrain.cellCount(); ++n) {
            terrain.ground[n] = TileRef(n % 3);
            terrain.top[n] = TileRef(3);
        }
        selected.assign(terrain.cellCount(), 0);
    }

    void select(int c, int r) { selected[terrain.cellIndex(c, r)] = 1; }

    // The picture's pixel (x, y) as the layer and selection say it should be.
    std::uint8_t expectedPixel(std::span<const TileRef> layer, int c0, int r0, int x, int y) const {
        // c0 and r0 are the terrain cell at the picture's top left. With both at 1, pixel (70, 40)
        // lies in cell (1 + 2, 1 + 1) = (3, 2).
        const std::size_t cell = terrain.cellIndex(c0 + x / 32, r0 + y / 32);
        // The picture is a rectangle, so it can hold cells that are not selected. They come out as
        // index 0, just like cells without a tile.
        if (!selected[cell] || layer[cell] < 0)
            return 0;
        // In a bottom-up document the top row of a tile is stored last, as row 31.
        const int stored = doc.bitmapInfo.topDown() ? y % 32 : 31 - y % 32;
        return doc.tiles[std::size_t(layer[cell])][std::size_t(stored * 32 + x % 32)];
    }

    void expectPicture(const std::vector<std::uint8_t>& bytes, std::span<const TileRef> layer, int c0,
                       int r0, int cols, int rows) const {
        const int w = cols * 32, h = rows * 32;
        // 1078 is 14 + 40 bytes of headers and 256 * 4 of colours. Rows need no padding, since a
        // width in whole cells is a multiple of 4.
        ASSERT_EQ(bytes.size(), 1078u + std::size_t(w * h));
        EXPECT_EQ(getLe32(&bytes[18]), std::uint32_t(w));
        // A negative height marks rows stored from the top down, so pixel (x, y) lies at y * w + x
        // without a flip.
        EXPECT_EQ(std::int32_t(getLe32(&bytes[22])), -h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(bytes[1078 + std::size_t(y * w + x)], expectedPixel(layer, c0, r0, x, y))
                    << x << "," << y;
    }

    KpDocument doc;
    Terrain terrain;
    std::vector<std::uint8_t> selected;
};

TEST_F(BmpExportTest, OneCellGivesItsTileBehindTheExactHeaders) {
    select(2, 1);
    const std::vector<std::uint8_t> bytes = layerBmpBytes(doc, terrain, selected, BmpLayer::Ground, true);
    ASSERT_EQ(bytes.size(), 1078u + 1024u);
    // Header fields at their offsets: type, size, reserved, offset, info size, width, height, planes,
    // bits, compression, image size, resolutions, colours used and important.
    const std::uint8_t header[54] = {'B',  'M',  0x36, 0x08, 0,  0, 0, 0, 0,    0,    0x36, 0x04, 0, 0,
                                     40,   0,    0,    0,    32, 0, 0, 0, 0xE0, 0xFF, 0xFF, 0xFF, 1, 0,
                                     8,    0,    0,    0,    0,  0, 0, 4, 0,    0,    0xB8, 0x0B, 0, 0,
                                     0xB8, 0x0B, 0,    0,    0,  1, 0, 0, 0,    1,    0,    0};
    // The size check above guarantees that there are at least 54 bytes to compare with.
    EXPECT_TRUE(std::equal(std::begin(header), std::end(header), bytes.begin()));
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = doc.palette()[std::size_t(i)];
        const std::uint8_t* p = &bytes[54 + 4 * std::size_t(i)];
        ASSERT_EQ(p[0], e.blue);
        ASSERT_EQ(p[1], e.green);
        ASSERT_EQ(p[2], e.red);
        ASSERT_EQ(p[3], e.reserved) << "reserved bytes are copied too";
    }
    expectPicture(bytes, terrain.ground, 2, 1, 1, 1);
}

TEST_F(BmpExportTest, ACellWithoutATileIsIndexZero) {
    select(2, 1);
    // The cell stays selected, so a picture is still made, with 1024 zero bytes.
    terrain.ground[terrain.cellIndex(2, 1)] = kNoTile;
    const std::vector<std::uint8_t> bytes = layerBmpBytes(doc, terrain, selected, BmpLayer::Ground, true);
    ASSERT_EQ(bytes.size(), 1078u + 1024u);
    EXPECT_TRUE(std::all_of(bytes.begin() + 1078, bytes.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(BmpExportTest, TwoCellsClippedOrWholeAndTheirTopLayer) {
    // The smallest rectangle around the two cells starts at (1, 1) and is 3 x 2 cells. Without
    // clipping the picture covers the whole 5 x 4 terrain, with the same two cells filled.
    select(1, 1);
    select(3, 2);
    const auto clipped = layerBmpBytes(doc, terrain, selected, BmpLayer::Ground, true);
    expectPicture(clipped, terrain.ground, 1, 1, 3, 2);
    expectPicture(layerBmpBytes(doc, terrain, selected, BmpLayer::Ground, false), terrain.ground, 0, 0, 5, 4);
    const auto top = layerBmpBytes(doc, terrain, selected, BmpLayer::Top, true);
    expectPicture(top, terrain.top, 1, 1, 3, 2);
    EXPECT_TRUE(std::equal(top.begin(), top.begin() + 1078, clipped.begin())) << "same headers and colours";
    EXPECT_NE(top, clipped);
}

TEST_F(BmpExportTest, BottomUpTilesAreTurnedTheRightWayUp) {
    // A positive height makes the document's tiles bottom-up. The exported picture is still
    // top-down, so each tile has to be flipped on the way.
    doc.bitmapInfo.header.height = 32;
    select(0, 0);
    select(1, 0);
    expectPicture(layerBmpBytes(doc, terrain, selected, BmpLayer::Ground, true), terrain.ground, 0, 0, 2, 1);
}

TEST_F(BmpExportTest, NothingSelectedOrAMismatchedMaskGivesNothing) {
    EXPECT_TRUE(layerBmpBytes(doc, terrain, selected, BmpLayer::Ground, true).empty());
    // 7 bytes for 20 cells. A mask of the wrong length is refused even though all its cells are
    // set.
    std::vector<std::uint8_t> wrong(7, 1);
    EXPECT_TRUE(layerBmpBytes(doc, terrain, wrong, BmpLayer::Ground, true).empty());
}

TEST_F(BmpExportTest, TheFileHoldsTheBytesAndAFailedWriteLeavesTheOldFile) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kp_bmp_export_test";
    // This accepts a directory that is already there, and opening the file for writing below
    // empties it, so remains of a stopped run do no harm.
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "old.bmp";
    std::ofstream(file) << "old";
    const auto contents = [&file] {
        std::ifstream in(file, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
    // With nothing to write, the call must fail before it touches the file, which still reads
    // "old" afterwards.
    EXPECT_FALSE(writeLayerBmp(file, doc, terrain, selected, BmpLayer::Ground, true).ok())
        << "nothing selected";
    EXPECT_EQ(contents(), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    select(4, 3);
    // The export does not create directories, so a path through a missing one fails.
    EXPECT_FALSE(
        writeLayerBmp(dir / "missing" / "new.bmp", doc, terrain, selected, BmpLayer::Ground, true).ok());
    ASSERT_TRUE(writeLayerBmp(file, doc, terrain, selected, BmpLayer::Top, false).ok());
    EXPECT_EQ(contents(), layerBmpBytes(doc, terrain, selected, BmpLayer::Top, false));
    std::filesystem::remove_all(dir);
}

TEST_F(BmpExportTest, PngExportReadsBackAsTheSameIndicesAndPalette) {
    // Two entries of one colour, so a reader that matched colours instead of keeping indices would show.
    doc.palette()[41] = doc.palette()[40];
    select(1, 1);
    select(3, 2);
    for (const bool topDown : {true, false})
        for (const BmpLayer layer : {BmpLayer::Ground, BmpLayer::Top}) {
            SCOPED_TRACE(testing::Message() << topDown << int(layer));
            // The sign alone turns the row order, and the tiles' bytes stay the same.
            doc.bitmapInfo.header.height = topDown ? -32 : 32;
            const std::vector<std::uint8_t> bmp = layerBmpBytes(doc, terrain, selected, layer, true);
            const std::vector<std::uint8_t> png = layerPngBytes(doc, terrain, selected, layer, true);
            const QImage read = QImage::fromData(png.data(), int(png.size()), "PNG");
            // Checked first, because pixelIndex() and color() below need an image with a colour
            // table.
            ASSERT_EQ(read.format(), QImage::Format_Indexed8);
            ASSERT_EQ(read.size(), QSize(96, 64));
            ASSERT_EQ(read.colorCount(), 256);
            for (int i = 0; i < 256; ++i) {
                const PaletteEntry& e = doc.palette()[std::size_t(i)];
                // Only the three colours are compared, as a PNG palette has no room for the
                // reserved byte.
                ASSERT_EQ(read.color(i), qRgb(e.red, e.green, e.blue)) << i;
            }
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 96; ++x)
                    ASSERT_EQ(read.pixelIndex(x, y), bmp[1078 + std::size_t(y * 96 + x)]) << x << "," << y;
        }
    // 20 zeros match the 5 x 4 cells, so it is the empty selection that gives no bytes here.
    EXPECT_TRUE(
        layerPngBytes(doc, terrain, std::vector<std::uint8_t>(20, 0), BmpLayer::Ground, true).empty());
    // Only the last ending counts, in capitals or not.
    EXPECT_TRUE(namesPng("a/b.PnG"));
    EXPECT_FALSE(namesPng("a.png.bmp"));
}

} // namespace
} // namespace kp
