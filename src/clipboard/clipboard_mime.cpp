#include "clipboard/clipboard_mime.h"

#include "clipboard/cell_paste.h"
#include "import_export/picture_loader.h"

#include <QBuffer>
#include <QByteArray>
#include <QMimeData>

namespace kp {

namespace {

const QString kPng = QStringLiteral("image/png");

std::span<const std::uint8_t> bytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

// Holds the copy in our layout; the PNG is made from those bytes the first time it is asked for.
class CellClipMimeData final : public QMimeData {
public:
    explicit CellClipMimeData(QByteArray cells) : m_cells(std::move(cells)) {}

    QStringList formats() const override { return {QString::fromLatin1(kCellClipMimeType), kPng}; }
    bool hasFormat(const QString& mimeType) const override {
        return mimeType == QLatin1String(kCellClipMimeType) || mimeType == kPng;
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (mimeType == QLatin1String(kCellClipMimeType))
            return m_cells;
        if (mimeType == kPng) {
            if (m_png.isEmpty())
                m_png = pngOf(m_cells);
            return m_png;
        }
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    static QByteArray pngOf(const QByteArray& cells) {
        CellClip clip;
        if (!decodeCellClip(bytesOf(cells), clip).ok())
            return {};
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        clipPicture(clip).save(&buffer, "PNG");
        return png;
    }

    QByteArray m_cells;
    mutable QByteArray m_png;
};

} // namespace

QMimeData* cellClipMimeData(const CellClip& clip) {
    QByteArray cells(qsizetype(cellClipSize(clip)), Qt::Uninitialized);
    encodeCellClip(clip, {reinterpret_cast<std::uint8_t*>(cells.data()), std::size_t(cells.size())});
    return new CellClipMimeData(std::move(cells));
}

QMimeData* copiedCellsMimeData(const KpDocument& doc, const Terrain& terrain, const SelectionMask& mask) {
    QByteArray cells;
    const auto memory = [&cells](std::size_t size) {
        cells = QByteArray(qsizetype(size), Qt::Uninitialized);
        return std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(cells.data()), size);
    };
    return encodeCopiedCells(doc, terrain, mask, memory) ? new CellClipMimeData(std::move(cells)) : nullptr;
}

ClipboardContent readClipboardContent(const QMimeData* data) {
    ClipboardContent content;
    if (!data)
        return content;
    const QString cellsType = QString::fromLatin1(kCellClipMimeType);
    if (data->hasFormat(cellsType)) {
        const QByteArray bytes = data->data(cellsType);
        const Status read = decodeCellClip(bytesOf(bytes), content.cells);
        if (read.ok()) {
            content.kind = ClipboardContent::Kind::Cells;
        } else {
            content.kind = ClipboardContent::Kind::Damaged;
            content.error = QString::fromStdString(read.error());
        }
        return content;
    }
    // A PNG is read by our own picture reader, with the import's limits rather than Qt's smaller
    // default ones; what it refuses is said, not silently dropped.
    if (data->hasFormat(kPng)) {
        if (const std::optional<PromptMessage> refused = decodePictureBytes(data->data(kPng), content.picture)) {
            content.picture = QImage();
            content.kind = ClipboardContent::Kind::RefusedPicture;
            content.error = refused->text;
            return content;
        }
    } else if (data->hasImage()) {
        content.picture = qvariant_cast<QImage>(data->imageData());
    }
    if (!content.picture.isNull())
        content.kind = ClipboardContent::Kind::Picture;
    return content;
}

} // namespace kp
