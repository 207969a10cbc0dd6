// Floating pixels as palette indices: every pixel kept exactly through flips, turns and parts, a byte a
// pixel (a bit more with empty ones); and pictures from elsewhere read into them a row at a time with the
// colours pixelsInPalette gives the whole picture.

#include "pictures/picture_heads.h"
#include "pictures/picture_loader.h"
#include "pixel_edit/pixel_clip_mime.h"
#include "pixel_edit/pixel_patch.h"
#include "pixel_edit/pixel_selection.h"
#include "support/png_files.h"

#include <QBuffer>
#include <QMimeData>
#include <QTransform>

#include <gtest/gtest.h>

#include <functional>

namespace kp {
namespace {

// The alpha byte is 0xFF because QImage::pixel gives opaque colours for an RGB32 picture; with
// another alpha the comparisons with it would fail.
constexpr QRgb kPatchEmpty = 0xFF580000;

QImage patchPicture(int width, int height, const std::function<QRgb(int x, int y)>& colour) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colour(x, y));
    return image;
}

TEST(PixelPatch, KeepsEveryPixelThroughFlipsTurnsAndParts) {
    const struct {
        const char* name;
        QImage picture;
        // A byte a pixel, plus a bit a pixel rounded up to whole bytes if there are empty ones: 9
        // x 5 takes 45 + 6. The last picture has 340 - 17 = 323 colours besides the empty one, too
        // many for a byte, so its pixels take four bytes each.
        std::size_t bytes; // what its pixels take
    } cases[] = {
        {"a few colours and empty pixels",
         patchPicture(
             9, 5,
             [](int x, int y) { return (x + y) % 4 == 0 ? kPatchEmpty : qRgb(40 * (x % 3), 7, 90 * y); }),
         45 + 6},
        {"no empty pixel", patchPicture(6, 4, [](int x, int y) { return qRgb(x % 2, y % 2, 200); }), 24},
        {"every pixel empty", patchPicture(3, 2, [](int, int) { return kPatchEmpty; }), 6 + 1},
        {"more colours than a table holds, empty among them",
         patchPicture(20, 17, [](int x, int y) { return x == y ? kPatchEmpty : qRgb(x, y, 3); }), 4 * 340},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage& picture = c.picture;
        const PixelPatch patch = PixelPatch::ofPicture(picture, kPatchEmpty);
        EXPECT_EQ(patch.size(), picture.size());
        EXPECT_EQ(patch.bytes(), c.bytes);
        EXPECT_EQ(patch.toImage(), picture);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                EXPECT_EQ(patch.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
        // Starts at (1, 1) so that a mistake in the row or column offset shows, and still fits the
        // smallest picture: in 3 x 2 pixels it is columns 1 and 2 of row 1.
        const QRect part(1, 1, 2, picture.height() / 2);
        EXPECT_EQ(patch.toImage(part), picture.copy(part));
        EXPECT_EQ(PixelPatch::ofPicture(picture, part, kPatchEmpty).toImage(), picture.copy(part));
        // The patch takes one flag, true for left to right, where QImage takes one for each
        // direction.
        EXPECT_EQ(patch.mirrored(true).toImage(), picture.mirrored(true, false));
        EXPECT_EQ(patch.mirrored(false).toImage(), picture.mirrored(false, true));
        // Image rows count downwards, so a positive angle in QTransform turns clockwise.
        EXPECT_EQ(patch.turned(true).toImage(), picture.transformed(QTransform().rotate(90)));
        EXPECT_EQ(patch.turned(false).toImage(), picture.transformed(QTransform().rotate(-90)));
        // After a quarter turn the picture's columns lie as rows, so a flip top to bottom between
        // two opposite turns comes out as a flip left to right.
        EXPECT_EQ(patch.turned(true).mirrored(false).turned(false).toImage(), picture.mirrored(true, false));
        // The bits for empty pixels run on from row to row: 45 of them take 6 bytes both as 9 x 5
        // and as 5 x 9, while padding each row would take 10 and 9.
        EXPECT_EQ(patch.turned(true).bytes(), c.bytes);
    }
}

// 29 is odd, so i * 29 % 256 differs for each i and no colour comes twice; the nearest colour is
// then never a choice between equal entries.
Palette patchPalette() {
    Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {std::uint8_t(i * 29 % 256), std::uint8_t(i * 13 % 256), std::uint8_t(i * 7 % 256), 0};
    return palette;
}

QByteArray pngOf(const QImage& picture) {
    QByteArray png;
    QBuffer file(&png);
    file.open(QIODevice::WriteOnly);
    // An EXPECT, since GoogleTest's ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(picture.save(&file, "PNG"));
    return png;
}

ClipboardPixels pastedPng(const QByteArray& png, const Palette& palette) {
    QMimeData data;
    data.setData(QStringLiteral("image/png"), png);
    // The clipboard data ends with this call, so the result has to hold its pixels on its own.
    return pixelsFromClipboard(&data, palette);
}

// This QByteArray constructor copies the bytes, so the result may outlive the vector, as it does
// for the temporary files built below.
QByteArray bytesOf(const std::vector<std::uint8_t>& file) {
    return QByteArray(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
}

// Every kind of PNG pastes as the whole picture does through pixelsInPalette: the nearest colour, and
// pixels less than half opaque empty. Those not interlaced and without chunks that change their colours
// (significant bits here) are read a row at a time (whatever their colour type, depth, colour table or
// transparent colour); the others are decoded whole. The patch holds a byte a pixel and a bit more.
TEST(PixelPatch, APngPastesAsPixelsInPaletteHasItInAByteAPixel) {
    const QImage argb = [] {
        QImage image(37, 9, QImage::Format_ARGB32);
        // 127 and 128 lie on either side of half opaque: the first must paste as empty, the second
        // as a colour.
        const int alphas[] = {0, 1, 127, 128, 200, 255};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgba(7 * x, 31 * y, 255 - 5 * x, alphas[(x + y) % 6]));
        return image;
    }();
    QImage indexed(argb.size(), QImage::Format_Indexed8);
    // The table comes before the pixels because setPixel on an indexed picture refuses an index
    // that the table does not have. The alpha of 100 makes entry 2 paste as empty, as entry 0
    // does.
    indexed.setColorTable(
        {qRgba(0, 0, 0, 0), qRgba(200, 10, 10, 255), qRgba(10, 200, 10, 100), qRgba(10, 10, 200, 255)});
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x)
            indexed.setPixel(x, y, uint((x * y + x) % 4));
    // Hand-made kinds, 37 x 9 pixels: each channel a level of its depth (at most top) that varies over
    // the picture.
    const auto level = [](unsigned top) {
        return [top](int x, int y, int c) {
            // The factor spreads small steps over deep levels: it is 1 for a top of 15, 8 for 255
            // and 1821 for 65535. The remainder keeps each level from 0 to top.
            return unsigned(x * 7 + y * 13 + c * 29) * (top / 36 + 1) % (top + 1);
        };
    };
    const auto made = [&](int depth, int colourType,
                          const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& chunks = {},
                          unsigned top = 0) {
        // A top of 0 stands for the highest level of the depth, 15 for 4 bits. The 4-bit colour
        // table passes 4 instead, because the table has five entries and a higher index would name
        // none.
        return bytesOf(
            kptest::pngFileOf(37, 9, depth, colourType, level(top ? top : (1u << depth) - 1), chunks));
    };
    const std::vector<std::uint8_t> table = {255, 0, 0, 0, 255, 0, 0, 0, 255, 90, 90, 90, 250, 250, 0};
    const struct {
        const char* name;
        QByteArray png;
        bool streamed;
    } kinds[] = {
        {"8-bit with alpha", pngOf(argb), true},
        {"8-bit without alpha", pngOf(argb.convertToFormat(QImage::Format_RGB32)), true},
        {"16-bit with alpha", pngOf(argb.convertToFormat(QImage::Format_RGBA64)), true},
        {"16-bit without alpha", pngOf(argb.convertToFormat(QImage::Format_RGBX64)), true},
        {"a colour table with alpha, from Qt", pngOf(indexed), true},
        {"grey, from Qt", pngOf(argb.convertToFormat(QImage::Format_Grayscale8)), true},
        {"grey of 1 bit", made(1, 0), true},
        {"grey of 2 bits", made(2, 0), true},
        {"grey of 4 bits with a transparent level", made(4, 0, {{"tRNS", {0, 5}}}), true},
        {"grey of 8 bits with a transparent level", made(8, 0, {{"tRNS", {0, 20}}}), true},
        {"grey of 16 bits", made(16, 0), true},
        {"grey and alpha, 8 bits", made(8, 4), true},
        {"grey and alpha, 16 bits", made(16, 4), true},
        {"a colour table of 1 bit", made(1, 3, {{"PLTE", table}}), true},
        {"a colour table of 2 bits, some of it see-through",
         made(2, 3, {{"PLTE", table}, {"tRNS", {0, 127, 128}}}), true},
        {"a colour table of 4 bits", made(4, 3, {{"PLTE", table}}, 4), true},
        {"8 bits with a transparent colour", made(8, 2, {{"tRNS", {0, 13, 0, 42, 0, 71}}}), true},
        {"significant bits", made(8, 2, {{"sBIT", {5, 6, 5}}}), false},
    };
    const Palette palette = patchPalette();
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        SpanSource source(
            {reinterpret_cast<const std::uint8_t*>(k.png.constData()), std::size_t(k.png.size())});
        // Checks the route apart from the result, as both routes must give the same picture and
        // the comparison below could not tell them apart.
        EXPECT_EQ(probeStreamablePng(source, true).has_value(), k.streamed);
        const QImage decoded = QImage::fromData(k.png, "PNG");
        ASSERT_FALSE(decoded.isNull());
        const QImage want = pixelsInPalette(decoded, palette);
        const ClipboardPixels content = pastedPng(k.png, palette);
        EXPECT_FALSE(content.refused);
        ASSERT_FALSE(content.pixels.isNull());
        EXPECT_EQ(content.pixels.toImage(), want);
        const std::size_t pixels = std::size_t(want.width()) * std::size_t(want.height());
        // For 37 x 9 = 333 pixels the limit is 333 + 42 = 375 bytes. It is an upper limit because
        // a picture without empty pixels needs no bits for them.
        EXPECT_LE(content.pixels.bytes(), pixels + (pixels + 7) / 8);
    }

    // Qt misreads a 16-bit picture with a transparent colour (its channels shift); ours keeps the file's
    // colours, each level rounded to the nearest of 8 bits, and that colour alone see-through.
    const auto sample = level(0xFFFF);
    // A transparent colour is stored as two bytes a channel, high byte first. This is the colour
    // of pixel (0, 0): red 0, green 29 * 1821 = 52809, so the bytes 206 and 73, and blue 40082.
    const std::vector<std::uint8_t> clear = {0,
                                             0,
                                             std::uint8_t(sample(0, 0, 1) >> 8),
                                             std::uint8_t(sample(0, 0, 1)),
                                             std::uint8_t(sample(0, 0, 2) >> 8),
                                             std::uint8_t(sample(0, 0, 2))};
    QImage file(37, 9, QImage::Format_ARGB32);
    for (int y = 0; y < file.height(); ++y)
        for (int x = 0; x < file.width(); ++x) {
            // 65535 / 255 is 257, and adding 128 rounds to the nearest: 52809 gives 205, where
            // dropping the low byte would give 206.
            const auto at = [&](int c) { return int((sample(x, y, c) + 128) / 257); };
            // Compared at the full 16 bits, before rounding; another colour that only rounds to
            // the same 8 bits must stay opaque.
            const bool see = sample(x, y, 0) == 0 && sample(x, y, 1) == sample(0, 0, 1) &&
                             sample(x, y, 2) == sample(0, 0, 2);
            file.setPixel(x, y, qRgba(at(0), at(1), at(2), see ? 0 : 255));
        }
    const ClipboardPixels content = pastedPng(made(16, 2, {{"tRNS", clear}}), palette);
    ASSERT_FALSE(content.pixels.isNull());
    EXPECT_EQ(content.pixels.toImage(), pixelsInPalette(file, palette));
    EXPECT_EQ(content.pixels.pixel(0, 0), kPatchEmpty);
}

// A damaged PNG is refused as the whole picture's decoding refuses it, even when it is found only after
// some rows were read.
TEST(PixelPatch, ADamagedPngIsRefused) {
    using kptest::PngDamage;
    const auto colour = [](int x, int y) { return std::uint32_t(x * 0x010203 + y * 0x300000); };
    for (const PngDamage damage : {PngDamage::ChecksumOfPictureData, PngDamage::FilterByte,
                                   PngDamage::CompressedData, PngDamage::TooFewRows}) {
        SCOPED_TRACE(int(damage));
        const std::vector<std::uint8_t> file = kptest::rgbPngFile(40, 30, colour, damage);
        const QByteArray png(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
        QImage whole;
        // decodePictureBytes gives a result that tests true when it fails, so this expects a
        // refusal.
        EXPECT_TRUE(decodePictureBytes(png, whole)) << "the whole picture's decoding refuses it too";
        const ClipboardPixels content = pastedPng(png, patchPalette());
        // Rows read before the damage was found must not come out as a partial picture.
        EXPECT_TRUE(content.pixels.isNull());
        ASSERT_TRUE(content.refused);
        EXPECT_EQ(content.refused->text,
                  QStringLiteral(
                      "The picture on the clipboard cannot be pasted.\n\nFailed to load the picture file."));
        EXPECT_EQ(content.refused->title, QStringLiteral("Paste"));
    }
    // The same picture without damage has to paste, which shows that the refusals above come from
    // the damage and not from the way the file is built.
    const std::vector<std::uint8_t> whole = kptest::rgbPngFile(40, 30, colour);
    const ClipboardPixels content = pastedPng(
        QByteArray(reinterpret_cast<const char*>(whole.data()), qsizetype(whole.size())), patchPalette());
    EXPECT_FALSE(content.refused);
    EXPECT_EQ(content.pixels.size(), QSize(40, 30));
}

} // namespace
} // namespace kp
