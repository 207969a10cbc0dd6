#pragma once

// The cells and pictures on the system clipboard, as MIME data.

#include "clipboard/cell_clip.h"

#include <QImage>
#include <QString>

class QMimeData;

namespace kp {

// The copy as MIME data for the clipboard: our own layout, made at once, and for other programs
// image/png (see clipPicture), made only when a program asks for it, since compressing the picture of
// a large copy takes far longer than the copy itself and our own editors never ask for it.
QMimeData* cellClipMimeData(const CellClip& clip);
// The same for the selected cells of a terrain, laid out straight from the document (Ctrl+C); null
// when copyCells would give nothing.
QMimeData* copiedCellsMimeData(const KpDocument& doc, const Terrain& terrain, const SelectionMask& mask);

// What a paste finds on the clipboard: our cells first, else a picture (image/png read by our own picture
// reader, with its limits), else any other picture Qt offers.
struct ClipboardContent {
    enum class Kind { Nothing, Cells, Picture, Damaged, RefusedPicture };
    Kind kind = Kind::Nothing;
    CellClip cells;
    QImage picture;
    QString error; // why cells or a picture were refused
};
ClipboardContent readClipboardContent(const QMimeData* data);

} // namespace kp
