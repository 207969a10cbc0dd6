/*
 * Takes QMimeData through kp::cellClipMimeData and kp::readClipboardContent and checks the kind
 * that comes out: cells, damaged cells, a picture, a refused picture or nothing. The cells are
 * written and read back, while the other tests fill the data by hand. A refused PNG goes one step
 * further, into kp::clipToPaste, whose prompt the scripted prompts record.
 */
#include "clipboard/cell_paste.h"
#include "clipboard/clipboard_mime.h"
#include "clipboard/paste_source.h"
#include "support/png_files.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <QMimeData>

#include <memory>

namespace {

// One cell whose tile is index 3 throughout, so any pixel of its picture has the colour of palette
// entry 3. The -1 means no top tile.
kp::CellClip smallClip() {
    kp::CellClip clip;
    clip.width = 1;
    clip.height = 1;
    clip.palette[3] = {10, 20, 30, 0};
    kp::Tile t;
    t.fill(3);
    clip.tiles = {t};
    clip.cells = {{true, 0, -1, 4}};
    return clip;
}

TEST(ClipboardMime, CellsComeBackAndOtherProgramsGetAPng) {
    const std::unique_ptr<QMimeData> made(kp::cellClipMimeData(smallClip()));
    QMimeData& data = *made;
    EXPECT_TRUE(data.hasFormat(QStringLiteral("application/x-kpstudio-cells")));
    const QImage png = QImage::fromData(data.data(QStringLiteral("image/png")), "PNG");
    ASSERT_EQ(png.size(), QSize(32, 32));
    // Palette entries hold blue first: {10, 20, 30} is blue 10, green 20, red 30, while qRgb takes
    // red, green, blue.
    EXPECT_EQ(png.pixel(5, 5), qRgb(30, 20, 10));
    const kp::ClipboardContent content = kp::readClipboardContent(&data);
    EXPECT_EQ(content.kind, kp::ClipboardContent::Kind::Cells);
    // The whole copy must match, the attribute 4 included, which the picture does not show.
    EXPECT_EQ(content.cells, smallClip());
}

TEST(ClipboardMime, DamagedCellsArePlainlyRefusedAndPicturesTaken) {
    QMimeData damaged;
    // Four bytes and then nothing, so the reader runs out of data; the answer must be Damaged with
    // a reason, not Nothing.
    damaged.setData(QStringLiteral("application/x-kpstudio-cells"), QByteArray("KPCC", 4));
    const kp::ClipboardContent refused = kp::readClipboardContent(&damaged);
    EXPECT_EQ(refused.kind, kp::ClipboardContent::Kind::Damaged);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("end early"))) << refused.error.toStdString();

    QMimeData picture;
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    picture.setImageData(image);
    const kp::ClipboardContent taken = kp::readClipboardContent(&picture);
    EXPECT_EQ(taken.kind, kp::ClipboardContent::Kind::Picture);
    EXPECT_EQ(taken.picture.size(), QSize(3, 2));

    QMimeData text;
    text.setText(QStringLiteral("no cells"));
    EXPECT_EQ(kp::readClipboardContent(&text).kind, kp::ClipboardContent::Kind::Nothing);
    // QClipboard::mimeData may return null, so a null pointer has to read as Nothing.
    EXPECT_EQ(kp::readClipboardContent(nullptr).kind, kp::ClipboardContent::Kind::Nothing);
}

// A PNG on the clipboard is read with the import's limits (up to 8160 pixels a side, over Qt's own
// allocation limit), and one that is refused says why in the "Paste" warning instead of only beeping.
TEST(ClipboardMime, APngIsReadByOurPictureReaderAndARefusalIsSaid) {
    const auto plain = [](int, int) { return std::uint32_t(0x336699); };
    const auto png = [](const std::vector<std::uint8_t>& bytes) {
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize pasted; // empty: refused
        const char* why;
    };
    // 6000 x 6000 pixels at four bytes each are 144,000,000 bytes, about 137 MiB, over the 128 MiB
    // Qt 6 allows an image by default. 8161 is one pixel past the longest side taken.
    const Case cases[] = {
        {"6000 x 6000", png(kptest::rgbPngFile(6000, 6000, plain)), QSize(6000, 6000), ""},
        {"junk", QByteArray("not a picture at all"), QSize(), "Failed to load the picture file."},
        {"damaged", png(kptest::rgbPngFile(64, 64, plain, kptest::PngDamage::CompressedData)), QSize(),
         "Failed to load the picture file."},
        {"claims 2 GB", png(kptest::rgbPngFile(64, 64, plain, kptest::PngDamage::TextClaimsTwoGigabytes)), QSize(),
         "Failed to load the picture file."},
        {"too wide", png(kptest::rgbPngFile(8161, 2, plain)), QSize(), "at most 8160 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        data.setData(QStringLiteral("image/png"), c.bytes);
        kp::ClipboardContent content = kp::readClipboardContent(&data);
        EXPECT_EQ(content.kind, c.pasted.isEmpty() ? kp::ClipboardContent::Kind::RefusedPicture
                                                   : kp::ClipboardContent::Kind::Picture);
        if (c.pasted.isEmpty())
            EXPECT_TRUE(content.picture.isNull());
        else
            EXPECT_EQ(content.picture.size(), c.pasted);

        if (!c.pasted.isEmpty())
            continue;
        // Only refused pictures get here. clipToPaste must give nothing to paste and show exactly
        // one prompt, so the refusal is told once.
        kptest::ScriptedPrompts prompts;
        const kp::KpDocument doc;
        EXPECT_FALSE(kp::clipToPaste(std::move(content), doc, prompts));
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown[0].kind, QStringLiteral("ask"));
        EXPECT_EQ(prompts.shown[0].message.title, QStringLiteral("Paste"));
        EXPECT_TRUE(prompts.shown[0].message.text.contains(QLatin1String(c.why)))
            << prompts.shown[0].message.text.toStdString();
    }
}

} // namespace
