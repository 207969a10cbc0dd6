#include "clipboard/clipboard_mime.h"

#include "clipboard/cell_paste.h"

#include <QBuffer>
#include <QByteArray>
#include <QMimeData>

namespace kp {

namespace {

const QString kPng = QStringLiteral("image/png");

} // namespace

void putCellClip(QMimeData& data, const CellClip& clip) {
    const std::vector<std::uint8_t> bytes = encodeCellClip(clip);
    data.setData(QString::fromLatin1(kCellClipMimeType),
                 QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    clipPicture(clip).save(&buffer, "PNG");
    data.setData(kPng, png);
}

ClipboardContent readClipboardContent(const QMimeData* data) {
    ClipboardContent content;
    if (!data)
        return content;
    const QString cellsType = QString::fromLatin1(kCellClipMimeType);
    if (data->hasFormat(cellsType)) {
        const QByteArray bytes = data->data(cellsType);
        const Status read = decodeCellClip(
            {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())},
            content.cells);
        if (read.ok()) {
            content.kind = ClipboardContent::Kind::Cells;
        } else {
            content.kind = ClipboardContent::Kind::Damaged;
            content.error = QString::fromStdString(read.error());
        }
        return content;
    }
    if (data->hasFormat(kPng))
        content.picture = QImage::fromData(data->data(kPng), "PNG");
    if (content.picture.isNull() && data->hasImage())
        content.picture = qvariant_cast<QImage>(data->imageData());
    if (!content.picture.isNull())
        content.kind = ClipboardContent::Kind::Picture;
    return content;
}

} // namespace kp
