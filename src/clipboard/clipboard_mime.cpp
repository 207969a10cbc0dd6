/*
 * Turns cells into MIME data and clipboard MIME data back into cells or a picture. Both writers
 * end with one encoded byte array, from which the PNG is drawn only on request by decoding those
 * bytes again, so neither the document nor the clip has to outlive the copy.
 */
#include "clipboard/clipboard_mime.h"

#include "clipboard/cell_paste.h"
#include "pictures/picture_mime.h"

#include <QByteArray>
#include <QMimeData>

namespace kp {

namespace {

// A view, not a copy: the array must outlive the span and stay unchanged while it is used.
std::span<const std::uint8_t> bytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

// The picture of cells in our layout (see clipPicture); null when the bytes are damaged.
QImage pictureOfCells(const QByteArray& cells) {
    CellClip clip;
    if (!decodeCellClip(bytesOf(cells), clip).ok())
        return {};
    return clipPicture(clip);
}

QMimeData* cellsMimeData(QByteArray cells) {
    return lazyPngMimeData(kCellClipMimeType, std::move(cells), pictureOfCells);
}

} // namespace

QMimeData* cellClipMimeData(const CellClip& clip) {
    // The buffer starts uninitialized, so the encoder has to fill the whole of the size that
    // cellClipSize gave.
    QByteArray cells(qsizetype(cellClipSize(clip)), Qt::Uninitialized);
    encodeCellClip(clip, {reinterpret_cast<std::uint8_t*>(cells.data()), std::size_t(cells.size())});
    return cellsMimeData(std::move(cells));
}

QMimeData* copiedCellsMimeData(const KpDocument& doc, const Terrain& terrain, const SelectionMask& mask) {
    QByteArray cells;
    // The encoder calls this with the size it needs and writes into the span returned, which
    // points into cells; cells must therefore not be resized or moved until encoding is over.
    const auto memory = [&cells](std::size_t size) {
        cells = QByteArray(qsizetype(size), Qt::Uninitialized);
        return std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(cells.data()), size);
    };
    return encodeCopiedCells(doc, terrain, mask, memory) ? cellsMimeData(std::move(cells)) : nullptr;
}

ClipboardContent readClipboardContent(const QMimeData* data) {
    ClipboardContent content;
    if (!data)
        return content;
    const QString cellsType = QString::fromLatin1(kCellClipMimeType);
    // Our own format decides alone once it is present: damaged cells are reported as Damaged, and
    // a picture lying beside them is not tried instead.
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
    if (const std::optional<PromptMessage> refused = clipboardPicture(data, content.picture)) {
        content.kind = ClipboardContent::Kind::RefusedPicture;
        content.error = refused->text;
        return content;
    }
    // No refusal and a null picture means there was nothing to paste, so kind stays Nothing.
    if (!content.picture.isNull())
        content.kind = ClipboardContent::Kind::Picture;
    return content;
}

} // namespace kp
