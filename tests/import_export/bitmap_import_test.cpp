// Picture import: the cell grid and tile layout, the palette decision, failures and limits.

#include "import_export/bitmap_import.h"
#include "palettes/builtin_palettes.h"
#include "pictures/png_stream.h"
#include "support/picture_files.h"
#include "support/recording_host.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using kp::PromptIcon;
using kp::PromptMessage;
using kptest::BmpSpec;

// Loaded once on first use and then shared, so the references that the helpers below take into it
// stay valid.
const kp::Palette& stdPalette() {
    static const kp::Palette p = kp::LoadBuiltInPalette(kp::BuiltInPalette::Std);
    return p;
}

// Pixel (x, y) of the test pictures is the colour of default-palette entry 10 + (x + 3y) mod 236.
int entryAt(int x, int y) {
    // The result runs from 10 to 245. Going one pixel right adds 1 and one row down adds 3, so a
    // shifted or flipped row shows up: (5, 2) gives 10 + 11 = 21, (5, 3) gives 24.
    return 10 + (x + 3 * y) % 236;
}
// The index that colour must get: the lowest entry holding it.
int expectedIndex(int x, int y) {
    // The loop needs no upper bound, because it stops at entryAt(x, y) at the latest. It stops
    // earlier if a lower entry holds the same colour, and that lower index is what the import must
    // choose.
    const kp::PaletteEntry& e = stdPalette()[std::size_t(entryAt(x, y))];
    for (int i = 0;; ++i)
        if (stdPalette()[std::size_t(i)] == e)
            return i;
}
// Packs the colour as 0xRRGGBB, the form bmpFile() takes for the pixels of a 24-bit picture.
int colourAt(int x, int y) {
    const kp::PaletteEntry& e = stdPalette()[std::size_t(entryAt(x, y))];
    return e.red << 16 | e.green << 8 | e.blue;
}

using kptest::RecordingHost;

// GoogleTest builds a new fixture for each test, so directory, document and host start out fresh.
// Tests that loop over cases have to reset the document and the host themselves.
class BitmapImport : public ::testing::Test {
protected:
    QString put(const QString& name, const std::vector<std::uint8_t>& bytes) {
        return kptest::writeFile(m_dir, name, bytes);
    }
    // The pixels come from colourAt(), which is what lets expectCut() work out the right index for
    // each of them without reading the file again.
    QString picture(const QString& name, int width, int height, bool topDown = false) {
        return put(name, kptest::bmpFile({width, height, topDown, 24, {}, 0, colourAt}));
    }
    // Checks terrain t against the picture of the given size, cut from tile first on.
    void expectCut(const kp::Terrain& t, int width, int height, int first, bool bottomUp) {
        // Part cells count as whole ones: a width of 40 gives (40 + 31) / 32 = 2 cells, a height
        // of 33 also 2.
        ASSERT_EQ(t.width, (width + 31) / 32);
        ASSERT_EQ(t.height, (height + 31) / 32);
        for (int cell = 0; cell < int(t.cellCount()); ++cell) {
            // Cells are numbered row by row and each takes the next tile, so the ground layer is a
            // plain run of numbers starting at first.
            ASSERT_EQ(t.ground[std::size_t(cell)], first + cell);
            EXPECT_EQ(t.top[std::size_t(cell)], kp::kNoTile);
            EXPECT_EQ(t.attributes[std::size_t(cell)], 0);
            const kp::Tile& tile = m_doc.tiles[std::size_t(first + cell)];
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const int px = 32 * (cell % t.width) + x, py = 32 * (cell / t.width) + y;
                    // Where the picture ends inside a cell, the rest of the tile must be index 0.
                    // With a width of 40, the second cell covers x = 32 to 63, and 40 to 63 are
                    // filled with 0.
                    const int want = px < width && py < height ? expectedIndex(px, py) : 0;
                    // A bottom-up document stores the lowest row first, so picture row 0 of a cell
                    // is found in row 31 of its tile.
                    ASSERT_EQ(tile[std::size_t((bottomUp ? 31 - y : y) * 32 + x)], want) << px << "," << py;
                }
        }
    }

    QTemporaryDir m_dir;
    kp::KpDocument m_doc;
    RecordingHost m_host;
};

// Both row orders of the file must end in the same tiles, since the importer has to undo the
// file's order. The last case is 8160 pixels wide, the widest picture allowed, and one pixel high,
// so its cells are nearly all fill.
TEST_F(BitmapImport, CutsAPictureIntoCellsOfTheirOwnTiles) {
    struct Case {
        const char* name;
        int width, height;
        bool topDown;
    };
    for (const Case& c :
         {Case{"64 x 40, stored bottom-up", 64, 40, false}, Case{"64 x 40, stored top-down", 64, 40, true},
          Case{"one cell", 32, 32, false}, Case{"255 cells wide", 255 * 32, 1, false}}) {
        SCOPED_TRACE(c.name);
        // Without this reset, terrains, tiles and captions of the previous case would still be
        // there, and the counts below would be wrong.
        m_doc = {};
        m_host = {};
        const QString path = picture(QStringLiteral("p.bmp"), c.width, c.height, c.topDown);
        ASSERT_EQ(kp::importPictures(m_doc, {path}, m_host), 1);
        ASSERT_EQ(m_doc.terrainCount(), 1);
        expectCut(m_doc.terrains[0], c.width, c.height, 0, false);
        // One tile for each cell and none besides.
        EXPECT_EQ(m_doc.tileCount(), int(m_doc.terrains[0].cellCount()));
        EXPECT_EQ(m_doc.bitmapInfo.header, kp::BitmapInfo::editorHeader());
        EXPECT_EQ(m_doc.terrainType, 256);
        EXPECT_FALSE(m_doc.loaded);
        // The document had no content, so its palette has to be settled, and that happens once for
        // the import.
        EXPECT_EQ(m_host.decisions, 1);
    }
    // Only the last case is left in the host, as each round clears it. Its 255 cells form a single
    // row, hence a single count.
    EXPECT_EQ(m_host.captions, (QStringList{"Analyzing file", "Adding tiles 255/255"}));
}

// 64 x 40 pixels make two rows of two cells. The caption moves on after each row, to 2 and then 4,
// and not after each cell.
TEST_F(BitmapImport, CaptionCountsCellsOncePerRow) {
    kp::importPictures(m_doc, {picture(QStringLiteral("p.bmp"), 64, 40)}, m_host);
    EXPECT_EQ(m_host.captions, (QStringList{"Analyzing file", "Adding tiles 2/4", "Adding tiles 4/4"}));
}

TEST_F(BitmapImport, IntoAnOpenDocumentKeepsItsPaletteHeaderAndRowOrder) {
    m_doc.terrainType = 1;
    m_doc.bitmapInfo.header = kp::BitmapInfo::editorHeader();
    // A positive height means bottom-up rows, as in a BMP header. The import must write its tiles
    // in that order too, whatever the order in the picture file.
    m_doc.bitmapInfo.header.height = 32; // rows stored bottom first
    m_doc.palette() = stdPalette();
    m_doc.palette()[77].reserved = 3;
    // Two tiles and one terrain are there already, so the new terrain is number 1 and its four
    // cells take tiles 2 to 5.
    m_doc.tiles.resize(2);
    m_doc.terrains.push_back(kp::Terrain::blank(1, 1));
    // Copied after the setup and before the import, so the comparison below finds a change to any
    // part of the header information.
    const kp::BitmapInfo info = m_doc.bitmapInfo;

    ASSERT_EQ(kp::importPictures(m_doc, {picture(QStringLiteral("p.bmp"), 40, 33)}, m_host), 1);

    // A document that is already in use keeps its colours, so the host must not be asked to decide
    // on a palette.
    EXPECT_EQ(m_host.decisions, 0);
    EXPECT_EQ(m_doc.bitmapInfo, info);
    EXPECT_EQ(m_doc.terrainType, 1);
    ASSERT_EQ(m_doc.terrainCount(), 2);
    expectCut(m_doc.terrains[1], 40, 33, 2, true);
}

// The import does not merge equal tiles. Each cell keeps a tile of its own, even if the pixels are
// the same, so the ground layer reads 0, 1 and not 0, 0.
TEST_F(BitmapImport, TwoEqualCellsGetTwoTiles) {
    const QString path = put(QStringLiteral("flat.bmp"),
                             kptest::bmpFile({64, 32, false, 24, {}, 0, [](int, int) { return 0x204060; }}));
    kp::importPictures(m_doc, {path}, m_host);
    ASSERT_EQ(m_doc.tileCount(), 2);
    EXPECT_EQ(m_doc.tiles[0], m_doc.tiles[1]);
    EXPECT_EQ(m_doc.terrains[0].ground, (std::vector<kp::TileRef>{0, 1}));
}

// Each case must end in exactly one notice, with the text, title and icon listed, and must leave
// the document empty.
TEST_F(BitmapImport, AFailingPictureIsReportedAndSkipped) {
    struct Case {
        const char* name;
        QString file;
        PromptMessage notice;
    };
    // A sound file at first. Byte 14 is the lowest byte of the info header's size, right behind
    // the 14-byte file header, and changing it to 64 gives a size the reader does not know.
    std::vector<std::uint8_t> os2 = kptest::bmpFile({4, 4, false, 24, {}, 0, colourAt});
    os2[14] = 64;
    // This copy has the unknown header size as well as the wrong first letter. The notice expected
    // for it is the one about the letter, so the signature has to be checked before the header
    // size.
    std::vector<std::uint8_t> notBm = os2;
    notBm[0] = 'X';
    const PromptMessage loadFailed{"Failed to load the picture file.", "Load failed.", PromptIcon::Warning};
    const PromptMessage tooLarge{
        "The picture is too large: it may be at most 8160 pixels (255 cells) wide and high.", "Add tiles",
        PromptIcon::Warning};
    // The ending .bmp decides on the reader: PNG bytes under that name are refused as a wrong BMP
    // and not decoded as a PNG. The two size cases lie one pixel past the limit, 255 * 32 + 1 =
    // 8161.
    const Case cases[] = {
        {"not BM", put("a.bmp", notBm), {"Wrong BMP file.", "Add tiles", PromptIcon::Warning}},
        {"a PNG named .bmp",
         put("png.bmp", {0x89, 'P', 'N', 'G'}),
         {"Wrong BMP file.", "Add tiles", PromptIcon::Warning}},
        {"info header of 64 bytes",
         put("b.bmp", os2),
         {"Unknown BMP format.", "Add tiles", PromptIcon::Warning}},
        {"width 0",
         picture("c.bmp", 0, 5),
         {"Failed to load the picture file.", "Add tiles", PromptIcon::Warning}},
        {"one pixel too wide", picture("d.bmp", 8161, 1), tooLarge},
        {"one pixel too high", picture("e.bmp", 1, 8161), tooLarge},
        {"not a picture", put("f.jpg", {'n', 'o', 'p', 'e'}), loadFailed},
        {"no such file", m_dir.filePath("missing.png"), loadFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_doc = {};
        m_host = {};
        EXPECT_EQ(kp::importPictures(m_doc, {c.file}, m_host), 0);
        ASSERT_EQ(m_host.failures.size(), 1);
        EXPECT_EQ(m_host.failures[0], c.notice);
        EXPECT_EQ(m_doc.terrainCount(), 0);
        EXPECT_EQ(m_doc.tileCount(), 0);
        // The palette is decided only once a picture has been read, so a user is not asked about
        // colours for a file that then fails.
        EXPECT_EQ(m_host.decisions, 0);
    }
}

// The size of the info header moves the colour table and the pixels, so a reader that assumed 40
// bytes would take header fields for colours.
TEST_F(BitmapImport, LongInfoHeadersAreReadLikeTheShortOne) {
    // Four colours of the default palette in a table of its own, in reverse order, and one more entry past
    // the colour count that must not be read.
    std::vector<QRgb> four;
    // Counting down puts the colour of pixel (3, 0), entry 13, first and that of (0, 0), entry 10,
    // last. A reader that took the default palette's order for the table's would be found out.
    for (int i = 3; i >= 0; --i) {
        const kp::PaletteEntry& e = stdPalette()[std::size_t(entryAt(i, 0))];
        four.push_back(qRgb(e.red, e.green, e.blue));
    }
    four.push_back(qRgb(1, 2, 3));
    const auto fourColours = [](int x, int y) { return (x + y) % 4; };
    struct Case {
        int headerSize;
        int bits;
        bool topDown;
        std::uint32_t colourCount;
    };
    // A count of 2 with five entries in the file shows that the count decides how many are read.
    // The 24-bit cases have no table.
    const Case cases[] = {{108, 24, false, 0}, {124, 24, true, 0}, {40, 8, false, 4},
                          {108, 8, true, 4},   {124, 8, false, 4}, {124, 8, false, 2}};
    for (const Case& c : cases) {
        // Asking for a streamed load must make no difference to the result for a BMP.
        for (const bool stream : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.headerSize << " bytes, " << c.bits << " bits, count "
                                            << c.colourCount << (stream ? ", streamed" : ""));
            const bool eight = c.bits == 8;
            const QString path =
                put(QStringLiteral("long%1.bmp").arg(c.headerSize),
                    kptest::bmpFile({40, 33, c.topDown, c.bits, eight ? four : std::vector<QRgb>{}, 0,
                                     eight ? std::function<int(int, int)>(fourColours) : colourAt,
                                     c.headerSize, c.colourCount}));
            kp::Picture picture;
            // loadPicture() returns something that tests true on failure, so false here means the
            // picture was loaded.
            ASSERT_FALSE(kp::loadPicture(path, picture, stream));
            EXPECT_EQ(picture.size, QSize(40, 33));
            EXPECT_EQ(picture.eightBit, eight);
            if (eight) {
                // The table is read from right after the header, as far as the colour count says.
                for (std::uint32_t i = 0; i < 5; ++i) {
                    const kp::PaletteEntry& got = picture.palette[i];
                    // Entries from the colour count on stay black. With a count of 2 that holds
                    // for entries 2 to 4, although the file has colours there.
                    EXPECT_EQ(qRgb(got.red, got.green, got.blue), i < c.colourCount ? four[i] : qRgb(0, 0, 0))
                        << i;
                }
                // With a count of 2, pixels of value 2 and 3 have no colour in the table, so
                // colours are compared only when all four are present. The points give 0, 1, 71 %
                // 4 = 3 and 70 % 4 = 2, two of them in the last row.
                if (c.colourCount == 4) {
                    for (const QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(39, 32), QPoint(38, 32)})
                        EXPECT_EQ(picture.image.pixel(p), four[std::size_t((p.x() + p.y()) % 4)]);
                }
                // expectCut() reckons with the default palette, so only the true-colour cases go
                // on to be imported.
                continue;
            }
            m_doc = {};
            m_host = {};
            ASSERT_EQ(kp::importPictures(m_doc, {path}, m_host), 1);
            expectCut(m_doc.terrains[0], 40, 33, 0, false);
        }
    }
}

TEST_F(BitmapImport, APngDecodedWhileItIsCutGivesWhatAWholeDecodeGives) {
    // The import through this host stands for the whole decode. It says that it shows the picture
    // and sets the default palette itself.
    struct ShowingHost final : kp::ImportHost {
        bool showsPicture() const override { return true; }
        bool pictureFailed(const QString&, const PromptMessage&) override { return true; }
        void decidePalette(kp::KpDocument& doc, const kp::Picture&) override { doc.palette() = stdPalette(); }
    };
    // 70 x 45 pixels are three by two cells, with part cells at the right (6 pixels) and at the
    // bottom (13), so the end of the rows and of the picture are tested too.
    QImage plain(70, 45, QImage::Format_RGB32);
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            plain.setPixel(x, y, qRgb((x * 7 + y) & 255, (y * 5) & 255, (x * y) & 255));
    QImage seeThrough = plain.convertToFormat(QImage::Format_ARGB32);
    // A single clear pixel in an image with an alpha channel. This case must be loaded without
    // streaming and still give the same tiles.
    seeThrough.setPixel(3, 4, qRgba(0, 0, 0, 0));
    // 16-bit levels, among them the ones just either side of where rounding to 8 bits changes.
    QImage deep(70, 45, QImage::Format_RGBX64);
    for (int y = 0; y < deep.height(); ++y)
        for (int x = 0; x < deep.width(); ++x) {
            // An 8-bit level n is n * 257 in 16 bits, and rounding changes between n * 257 + 128
            // and + 129. For k = 3, 4, 5 this gives 384, 385 and 386: the first two round to 1,
            // the last to 2. The green level below may pass 65535 and wrap, which does no harm as
            // any level will do.
            const auto level = [](int k) { return quint16((k / 3) * 257 + 127 + k % 3); };
            deep.setPixelColor(x, y,
                               QColor::fromRgba64(level(x * 3 + y), quint16(x * 937 + y * 71), level(y * 5)));
        }
    struct Case {
        const char* name;
        QImage image;
        bool streamed;
    };
    const Case cases[] = {
        {"8-bit RGB", plain, true}, {"16-bit RGB", deep, true}, {"with alpha", seeThrough, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_dir.filePath(QStringLiteral("%1.png").arg(QLatin1String(c.name)));
        ASSERT_TRUE(c.image.save(path));
        kp::Picture picture;
        ASSERT_FALSE(kp::loadPicture(path, picture, true));
        EXPECT_EQ(bool(picture.png), c.streamed);
        EXPECT_EQ(picture.size, QSize(70, 45));

        if (c.image.format() == QImage::Format_RGBX64) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // The bit depth is the 25th byte of a PNG, after the signature, the chunk's length and
            // type, width and height. Had the image been saved with 8 bits, the case would pass
            // without testing 16-bit rounding.
            ASSERT_EQ(file.read(25).back(), 16) << "the file holds 16 bits a channel";
        }
        if (c.streamed) {
            kp::PngStream stream(path, picture.size);
            // Rows may be read only once they are decoded, so wait for all 45 before comparing.
            stream.waitForRows(45);
            const QImage decoded = QImage(path).convertToFormat(QImage::Format_RGB32);
            // The comparison covers all four bytes of a pixel, so the unused one must match Qt's
            // RGB32 as well.
            for (int y = 0; y < 45; ++y)
                ASSERT_EQ(std::memcmp(stream.row(y), decoded.constScanLine(y), 70 * 4), 0)
                    << "row " << y << ": the same pixels as a whole decode";
        }

        kp::KpDocument streamed, whole;
        RecordingHost quiet;
        ShowingHost showing;
        ASSERT_EQ(kp::importPictures(streamed, {path}, quiet), 1);
        ASSERT_EQ(kp::importPictures(whole, {path}, showing), 1);
        EXPECT_EQ(streamed.terrains, whole.terrains);
        // The form with both ends also fails if the two imports made different numbers of tiles.
        EXPECT_TRUE(
            std::equal(streamed.tiles.begin(), streamed.tiles.end(), whole.tiles.begin(), whole.tiles.end()));
    }
}

// A failure must not stop the files after it or use up tile numbers. The first picture takes tiles
// 0 to 3, so the third starts at 4.
TEST_F(BitmapImport, ThreeFilesWithTheSecondFailing) {
    QImage png(33, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 33; ++x)
            png.setPixel(x, y, 0xFF000000u | unsigned(colourAt(x, y)));
    ASSERT_TRUE(png.save(m_dir.filePath("third.png")));
    // The second file has the right two letters but ends before its info header. The third path
    // stands in quotes, which the import must take off before it opens the file.
    const QStringList paths = {picture("first.bmp", 40, 40), put("second.bmp", {'B', 'M', 0}),
                               "\"" + m_dir.filePath("third.png") + "\""};

    EXPECT_EQ(kp::importPictures(m_doc, paths, m_host), 2);

    ASSERT_EQ(m_host.failures.size(), 1);
    EXPECT_EQ(m_host.failures[0].text, "Unknown BMP format.");
    ASSERT_EQ(m_doc.terrainCount(), 2);
    expectCut(m_doc.terrains[0], 40, 40, 0, false);
    expectCut(m_doc.terrains[1], 33, 20, 4, false);
}

TEST_F(BitmapImport, APictureWhoseTilesWouldPass32768IsRefused) {
    m_doc.bitmapInfo.header = kp::BitmapInfo::editorHeader();
    m_doc.palette() = stdPalette();
    // One short of the limit. Two more tiles would make 32769, so the first picture is refused as
    // a whole and not cut down to the one that fits. A single cell then brings the count to
    // exactly 32768, and its tile is number 32767.
    m_doc.tiles.resize(32767);
    m_doc.terrains.push_back(kp::Terrain::blank(1, 1));

    EXPECT_EQ(kp::importPictures(m_doc, {picture("two.bmp", 64, 32)}, m_host), 0);
    ASSERT_EQ(m_host.failures.size(), 1);
    EXPECT_EQ(m_host.failures[0].title, "Add tiles");
    EXPECT_EQ(m_doc.tileCount(), 32767);

    EXPECT_EQ(kp::importPictures(m_doc, {picture("one.bmp", 32, 32)}, m_host), 1);
    EXPECT_EQ(m_doc.terrains.back().ground[0], 32767);
}

TEST_F(BitmapImport, EightBitPicturesBringTheirOwnPalette) {
    // A BMP with a colour table of four entries: the rest of the palette is black, the stored bytes kept.
    const std::vector<QRgb> four = {qRgb(1, 2, 3), qRgb(10, 20, 30), qRgb(200, 100, 50), qRgb(7, 8, 9)};
    kp::Picture bmp;
    ASSERT_FALSE(kp::loadPicture(
        put("eight.bmp", kptest::bmpFile({3, 2, false, 8, four, 5, [](int x, int) { return x + 1; }})), bmp));
    EXPECT_TRUE(bmp.eightBit);
    // PaletteEntry lists blue, green, red and then the reserved byte, so qRgb(200, 100, 50) reads
    // 50, 100, 200. The 5 is the reserved value given to bmpFile().
    EXPECT_EQ(bmp.palette[2], (kp::PaletteEntry{50, 100, 200, 5}));
    EXPECT_EQ(bmp.palette[4], kp::PaletteEntry{});
    EXPECT_EQ(bmp.palette[255], kp::PaletteEntry{});
    // Entries 0 and 1 are replaced for the document, by the dark red of the empty colour and by
    // black, so the picture's own first two colours are lost. Entry 3 is carried over with its
    // reserved byte.
    const kp::Palette mine = kp::pictureDocumentPalette(bmp.palette);
    EXPECT_EQ(mine[0], (kp::PaletteEntry{0, 0, 0x58, 0}));
    EXPECT_EQ(mine[1], kp::PaletteEntry{});
    EXPECT_EQ(mine[3], (kp::PaletteEntry{9, 8, 7, 5}));

    // A GIF (decoded by Qt to true colour) counts by its colour table: 2 x 1 pixels of entries 1 and 2.
    const std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 2,   0, 1, 0,    0x81, 0,    0,   0,
                                           0,   0,   255, 0,   0,   0,   255, 0, 0, 0,    255,  0x2C, 0,   0,
                                           0,   0,   2,   0,   1,   0,   0,   2, 2, 0x8C, 0x0A, 0,    0x3B};
    kp::Picture fromGif;
    ASSERT_FALSE(kp::loadPicture(put("two.gif", gif), fromGif));
    EXPECT_TRUE(fromGif.eightBit);
    EXPECT_EQ(fromGif.palette[1], (kp::PaletteEntry{0, 0, 255, 0}));
    EXPECT_EQ(fromGif.palette[3], (kp::PaletteEntry{255, 0, 0, 0}));
    EXPECT_EQ(fromGif.palette[4], kp::PaletteEntry{});
    EXPECT_EQ(fromGif.image.pixel(1, 0), qRgb(0, 255, 0));

    // An indexed PNG counts by its table; a true-colour one has no palette.
    QImage indexed(4, 4, QImage::Format_Indexed8);
    // Two entries only, and every pixel is set to the second.
    indexed.setColorTable({qRgb(9, 9, 9), qRgb(40, 50, 60)});
    indexed.fill(1);
    ASSERT_TRUE(indexed.save(m_dir.filePath("indexed.png")));
    kp::Picture png;
    ASSERT_FALSE(kp::loadPicture(m_dir.filePath("indexed.png"), png));
    EXPECT_TRUE(png.eightBit);
    EXPECT_EQ(png.palette[1], (kp::PaletteEntry{60, 50, 40, 0}));
    kp::Picture trueColour;
    ASSERT_FALSE(kp::loadPicture(picture("true.bmp", 2, 2), trueColour));
    EXPECT_FALSE(trueColour.eightBit);
}

TEST_F(BitmapImport, SeeThroughPartsShowTheEmptyColour) {
    QImage png(32, 32, QImage::Format_ARGB32);
    // Clear pixels have black in their colour bytes, so going by colour alone would give them the
    // index of black. They must become 0, while the one solid black pixel at (3, 4) becomes 1.
    png.fill(Qt::transparent);
    png.setPixel(3, 4, qRgb(0, 0, 0));
    ASSERT_TRUE(png.save(m_dir.filePath("clear.png")));
    kp::importPictures(m_doc, {m_dir.filePath("clear.png")}, m_host);
    ASSERT_EQ(m_doc.tileCount(), 1);
    EXPECT_EQ(m_doc.tiles[0][0], 0);
    EXPECT_EQ(m_doc.tiles[0][4 * 32 + 3], 1);
}

// The questions that settle a new document's palette.
struct ScriptedQuestions final : kp::PaletteQuestions {
    // Taken from the front, one for each question. A case has to supply as many answers as it
    // expects questions, since takeFirst() needs a list that is not empty.
    QList<bool> answers;
    // Questions, notices and the dialog share one list, so their order is checked along with their
    // number.
    QStringList shown;
    // Empty stands for a dialog closed without a choice, in which case the palette passed in stays
    // as it was.
    std::optional<kp::Palette> dialogGives;
    bool askYesNo(const PromptMessage& q) override {
        shown << q.text;
        EXPECT_EQ(q.title, "Palette");
        return answers.takeFirst();
    }
    void tell(const PromptMessage& n) override {
        shown << n.text;
        EXPECT_EQ(n.icon, PromptIcon::Information);
    }
    void choosePalette(kp::Palette& p) override {
        shown << "dialog";
        if (dialogGives)
            p = *dialogGives;
    }
};

// A yes to the first question takes the picture's palette, a no leads to the second. A yes there
// opens the dialog, a no gives the default palette with a notice. A true-colour picture goes
// straight to that notice.
TEST(PaletteDecision, FollowsTheAnswers) {
    const QString own = "256 colors bitmap found. Use this BMP's palette for this KP?";
    const QString official = "Use KKND2's official palette for this KP?";
    const QString fallback = "We will use the default palette.";
    kp::Picture eight;
    eight.eightBit = true;
    eight.palette.fill({1, 2, 3, 4});
    kp::Palette highland = kp::LoadBuiltInPalette(kp::BuiltInPalette::Highland);
    // The document starts with a palette of its own making, so a palette left alone can be told
    // from one that was set.
    kp::Palette before{};
    before.fill({9, 9, 9, 9});
    struct Case {
        const char* name;
        bool eightBit;
        QList<bool> answers;
        std::optional<kp::Palette> dialogGives;
        QStringList shown;
        kp::Palette result;
    };
    const Case cases[] = {
        {"own palette", true, {true}, {}, {own}, kp::pictureDocumentPalette(eight.palette)},
        {"official, OK", true, {false, true}, highland, {own, official, "dialog"}, highland},
        {"official, closed", true, {false, true}, {}, {own, official, "dialog"}, before},
        {"neither", true, {false, false}, {}, {own, official, fallback}, stdPalette()},
        {"true colour", false, {}, {}, {fallback}, stdPalette()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kp::KpDocument doc;
        doc.palette() = before;
        ScriptedQuestions q;
        q.answers = c.answers;
        q.dialogGives = c.dialogGives;
        // The picture's palette stays filled in the true-colour case too, so it is this flag that
        // must decide whether the first question is asked.
        eight.eightBit = c.eightBit;
        kp::choosePaletteByQuestions(doc, eight, q);
        EXPECT_EQ(q.shown, c.shown);
        EXPECT_EQ(doc.palette(), c.result);
    }
}

} // namespace
