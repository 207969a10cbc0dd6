#include "clipboard/cell_paste.h"
#include "clipboard/clipboard_mime.h"

#include <gtest/gtest.h>

#include <QMimeData>

#include <memory>

namespace {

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
    EXPECT_EQ(png.pixel(5, 5), qRgb(30, 20, 10));
    const kp::ClipboardContent content = kp::readClipboardContent(&data);
    EXPECT_EQ(content.kind, kp::ClipboardContent::Kind::Cells);
    EXPECT_EQ(content.cells, smallClip());
}

TEST(ClipboardMime, DamagedCellsArePlainlyRefusedAndPicturesTaken) {
    QMimeData damaged;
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
    EXPECT_EQ(kp::readClipboardContent(nullptr).kind, kp::ClipboardContent::Kind::Nothing);
}

} // namespace
