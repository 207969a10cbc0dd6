// The pixel selection on a small picture: select by a drag at zoom 1 and 4, copy, cut, delete, paste,
// move, flip, turn and place, each change one stroke that undo takes back; and the clipboard's bytes.

#include "pixel_edit/pixel_clip_mime.h"
#include "pixel_edit/pixel_selection.h"
#include "pixel_edit/stroke_history.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kp {
namespace {

constexpr QRgb kSelEmpty = 0xFF580000;

// A 7 x 5 picture, every pixel its own colour.
QImage selPicture() {
    QImage image(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixel(x, y, qRgb(10 * x, 20 * y, 1));
    return image;
}

// Rows of the picture as letters: each pixel of selPicture() by its place, '.' for the empty colour,
// '?' for anything else.
std::string selRows(const QImage& image) {
    std::string out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (c == kSelEmpty) {
                out += "..";
            } else if (qBlue(c) == 1 && qRed(c) % 10 == 0 && qGreen(c) % 20 == 0) {
                out += char('a' + qRed(c) / 10);
                out += char('0' + qGreen(c) / 20);
            } else {
                out += "??";
            }
        }
        out += '\n';
    }
    return out;
}

struct SelCase {
    const char* name;
    std::function<void(PixelSelection&, PixelEditBuffer&)> act; // runs as one stroke
    const char* picture;                                        // after the stroke
    QRect rect;                                                 // the selection after it
    bool floating;
};

// Each case starts from the selection of columns 1 to 3, rows 1 and 2, made by a drag on the canvas.
class PixelSelectionTest : public ::testing::TestWithParam<int> {};

TEST_P(PixelSelectionTest, EachChangeIsOneStrokeThatUndoTakesBack) {
    const int zoom = GetParam();
    const QPoint offset(0, 0);
    const SelCase cases[] = {
        {"cut",
         [](PixelSelection& s, PixelEditBuffer& b) {
             EXPECT_EQ(selRows(s.cut(b, kSelEmpty)), "b1c1d1\nb2c2d2\n");
         },
         "a0b0c0d0e0f0g0\na1......e1f1g1\na2......e2f2g2\na3b3c3d3e3f3g3\na4b4c4d4e4f4g4\n",
         QRect(1, 1, 3, 2), false},
        {"delete", [](PixelSelection& s, PixelEditBuffer& b) { s.erase(b, kSelEmpty); },
         "a0b0c0d0e0f0g0\na1......e1f1g1\na2......e2f2g2\na3b3c3d3e3f3g3\na4b4c4d4e4f4g4\n",
         QRect(1, 1, 3, 2), false},
        // A flip or turn floats the pixels; placing them writes the picture.
        {"flip x",
         [](PixelSelection& s, PixelEditBuffer& b) {
             s.flip(true, b, kSelEmpty);
             EXPECT_EQ(selRows(b.image()), selRows(selPicture())) << "nothing written while they float";
             s.place(b);
         },
         "a0b0c0d0e0f0g0\na1d1c1b1e1f1g1\na2d2c2b2e2f2g2\na3b3c3d3e3f3g3\na4b4c4d4e4f4g4\n",
         QRect(1, 1, 3, 2), false},
        {"flip y",
         [](PixelSelection& s, PixelEditBuffer& b) {
             s.flip(false, b, kSelEmpty);
             s.place(b);
         },
         "a0b0c0d0e0f0g0\na1b2c2d2e1f1g1\na2b1c1d1e2f2g2\na3b3c3d3e3f3g3\na4b4c4d4e4f4g4\n",
         QRect(1, 1, 3, 2), false},
        {"turn clockwise",
         [](PixelSelection& s, PixelEditBuffer& b) {
             s.turn(PixelSelection::Turn::Clockwise, b, kSelEmpty);
             s.place(b);
         },
         "a0b2b1d0e0f0g0\na1c2c1..e1f1g1\na2d2d1..e2f2g2\na3b3c3d3e3f3g3\na4b4c4d4e4f4g4\n",
         QRect(1, 0, 2, 3), false},
        {"turn anticlockwise",
         [](PixelSelection& s, PixelEditBuffer& b) {
             s.turn(PixelSelection::Turn::Anticlockwise, b, kSelEmpty);
             s.place(b);
         },
         "a0d1d2d0e0f0g0\na1c1c2..e1f1g1\na2b1b2..e2f2g2\na3b3c3d3e3f3g3\na4b4c4d4e4f4g4\n",
         QRect(1, 0, 2, 3), false},
        {"move and place",
         [](PixelSelection& s, PixelEditBuffer& b) {
             s.moveBy(QPoint(3, 2), b, kSelEmpty);
             EXPECT_TRUE(s.floating());
             EXPECT_TRUE(s.place(b));
         },
         "a0b0c0d0e0f0g0\na1......e1f1g1\na2......e2f2g2\na3b3c3d3b1c1d1\na4b4c4d4b2c2d2\n",
         QRect(4, 3, 3, 2), false},
        {"move past the edge and place",
         [](PixelSelection& s, PixelEditBuffer& b) {
             s.moveBy(QPoint(-2, -2), b, kSelEmpty);
             s.place(b);
         },
         "c2d2c0d0e0f0g0\na1......e1f1g1\na2......e2f2g2\na3b3c3d3e3f3g3\na4b4c4d4e4f4g4\n",
         QRect(0, 0, 2, 1), false},
        {"paste a copy, flip it and place it",
         [](PixelSelection& s, PixelEditBuffer& b) {
             const QImage copied = s.pixels(b);
             s.paste(copied, QPoint(4, 0));
             s.flip(true, b, kSelEmpty); // the floating patch only: the picture stays
             EXPECT_EQ(selRows(b.image()), selRows(selPicture()));
             s.place(b);
         },
         "a0b0c0d0d1c1b1\na1b1c1d1d2c2b2\na2b2c2d2e2f2g2\na3b3c3d3e3f3g3\na4b4c4d4e4f4g4\n",
         QRect(4, 0, 3, 2), false},
        {"paste and drop",
         [](PixelSelection& s, PixelEditBuffer& b) {
             s.paste(s.pixels(b), QPoint(0, 0));
             s.drop();
         },
         "a0b0c0d0e0f0g0\na1b1c1d1e1f1g1\na2b2c2d2e2f2g2\na3b3c3d3e3f3g3\na4b4c4d4e4f4g4\n", QRect(), false},
    };
    for (const SelCase& c : cases) {
        SCOPED_TRACE(c.name);
        PixelEditBuffer buffer;
        buffer.reset(7, 5);
        buffer.image() = selPicture();
        StrokeHistory history;
        PixelSelection selection;
        // The drag from the middle of pixel (3, 2) back to the middle of pixel (1, 1), in canvas pixels.
        const QPoint from = QPoint(3, 2) * zoom + QPoint(zoom / 2, zoom / 2);
        const QPoint to = QPoint(1, 1) * zoom + QPoint(zoom / 2, zoom / 2);
        selection.select(bufferPointAt(from, zoom, offset), bufferPointAt(to, zoom, offset), buffer);
        ASSERT_EQ(selection.rect(), QRect(1, 1, 3, 2));
        EXPECT_EQ(selectionOnCanvas(selection.rect(), zoom, offset), QRect(zoom, zoom, 3 * zoom, 2 * zoom));

        history.beginStroke(buffer);
        c.act(selection, buffer);
        const bool changed = history.endStroke();
        EXPECT_EQ(selRows(buffer.image()), c.picture);
        EXPECT_EQ(selection.rect(), c.rect);
        EXPECT_EQ(selection.floating(), c.floating);
        EXPECT_EQ(changed, selRows(buffer.image()) != selRows(selPicture()));
        if (changed) {
            EXPECT_EQ(history.undoCount(), 1u);
            ASSERT_TRUE(history.undo(buffer));
            EXPECT_EQ(buffer.image(), selPicture());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zoom, PixelSelectionTest, ::testing::Values(1, 4));

TEST(PixelSelection, DragsAreCutToThePictureAndEscDropsThem) {
    PixelEditBuffer buffer;
    buffer.reset(7, 5);
    PixelSelection selection;
    selection.select(QPoint(-3, 4), QPoint(2, 9), buffer);
    EXPECT_EQ(selection.rect(), QRect(0, 4, 3, 1));
    EXPECT_TRUE(selection.contains(QPoint(2, 4)));
    EXPECT_FALSE(selection.contains(QPoint(3, 4)));
    selection.drop();
    EXPECT_TRUE(selection.empty());
    // At zoom 4 the canvas pixels 0 to 3 are buffer pixel 0; left of the origin is outside.
    EXPECT_EQ(bufferPointAt(QPoint(3, 4), 4, QPoint(10, 0)), QPoint(10, 1));
    EXPECT_EQ(bufferPointAt(QPoint(-1, 0), 4, QPoint()), QPoint(-1, 0));
}

TEST(PixelSelection, ClipsKeepIndicesAndRefuseDamagedBytes) {
    Palette palette{};
    for (std::size_t k = 0; k < 256; ++k)
        palette[k] = {std::uint8_t(k), std::uint8_t(k / 3), std::uint8_t(255 - k), 0};
    palette[9] = palette[4]; // a colour twice: the lower entry is written
    QImage pixels(3, 2, QImage::Format_RGB32);
    const int indices[] = {0, 4, 9, 255, 17, 1};
    for (int i = 0; i < 6; ++i) {
        const PaletteEntry& e = palette[std::size_t(indices[i])];
        pixels.setPixel(i % 3, i / 3, qRgb(e.red, e.green, e.blue));
    }
    const QByteArray bytes = encodePixelClip(pixels, palette);
    ASSERT_EQ(bytes.size(), 8 + 1024 + 6);
    EXPECT_EQ(bytes.left(8), QByteArray("KPPX\x03\x00\x02\x00", 8));
    EXPECT_EQ(bytes.mid(8 + 1024), QByteArray("\x00\x04\x04\xff\x11\x01", 6));
    Palette back{};
    const std::optional<QImage> decoded = decodePixelClip(bytes, &back);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, pixels);
    EXPECT_EQ(back, palette);

    // Copied from a selection, resting, lifted or pasted, the same bytes come from where the pixels are.
    PixelEditBuffer buffer;
    buffer.reset(5, 4);
    buffer.image().fill(qRgb(1, 2, 3));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            buffer.image().setPixel(1 + x, 1 + y, pixels.pixel(x, y));
    PixelSelection selection;
    selection.select(QPoint(1, 1), QPoint(3, 2), buffer);
    EXPECT_EQ(selection.clipBytes(buffer, palette), bytes);
    selection.flip(true, buffer, qRgb(1, 2, 3));
    selection.flip(true, buffer, qRgb(1, 2, 3));
    ASSERT_TRUE(selection.floating());
    EXPECT_EQ(selection.clipBytes(buffer, palette), bytes);
    selection.paste(pixels, QPoint(3, 3));
    EXPECT_EQ(selection.clipBytes(buffer, palette), bytes);

    // Damaged bytes are refused with the reason; pasted, they give the "Paste" warning with it.
    const struct {
        QByteArray bytes;
        const char* why;
    } damaged[] = {
        {bytes.left(bytes.size() - 1), "they hold 1037 bytes where 3 x 2 pixels take 1038"},
        {bytes + 'x', "they hold 1039 bytes where 3 x 2 pixels take 1038"},
        {QByteArray("KPPY") + bytes.mid(4), "they are not pixels this program copied"},
        {QByteArray("KPPX\x00\x00\x02\x00", 8) + bytes.mid(8, 1024), "they are 0 x 2 pixels"},
        {QByteArray(), "they are not pixels this program copied"},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.why);
        std::string why;
        EXPECT_FALSE(decodePixelClip(d.bytes, nullptr, &why));
        EXPECT_EQ(why, d.why);
        QMimeData data;
        data.setData(QString::fromLatin1(kPixelsMimeType), d.bytes);
        const ClipboardPixels content = pixelsFromClipboard(&data, palette);
        EXPECT_TRUE(content.pixels.isNull());
        ASSERT_TRUE(content.refused);
        EXPECT_EQ(content.refused->title, QStringLiteral("Paste"));
        EXPECT_EQ(content.refused->icon, PromptIcon::Warning);
        EXPECT_EQ(content.refused->text,
                  QStringLiteral("The copied pixels cannot be pasted: %1.").arg(QString::fromUtf8(d.why)));
    }

    // A picture from elsewhere takes the nearest colours of the palette; the palette's own stay.
    QImage foreign(2, 1, QImage::Format_RGB32);
    foreign.setPixel(0, 0, pixels.pixel(1, 0));
    foreign.setPixel(1, 0, qRgb(254, 1, 2));
    const QImage mapped = pixelsInPalette(foreign, palette);
    EXPECT_EQ(mapped.pixel(0, 0), pixels.pixel(1, 0));
    const QRgb near = mapped.pixel(1, 0);
    bool inPalette = false;
    for (const PaletteEntry& e : palette)
        inPalette = inPalette || qRgb(e.red, e.green, e.blue) == near;
    EXPECT_TRUE(inPalette);
}

} // namespace
} // namespace kp
