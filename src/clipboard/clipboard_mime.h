#pragma once

// The cells and pictures on the system clipboard, as MIME data.

#include "clipboard/cell_clip.h"

#include <QImage>
#include <QString>

class QMimeData;

namespace kp {

// The copy in our own layout and, for other programs, as image/png (see clipPicture).
void putCellClip(QMimeData& data, const CellClip& clip);

// What a paste finds on the clipboard: our cells first, else a picture.
struct ClipboardContent {
    enum class Kind { Nothing, Cells, Picture, Damaged };
    Kind kind = Kind::Nothing;
    CellClip cells;
    QImage picture;
    QString error; // why cells were refused
};
ClipboardContent readClipboardContent(const QMimeData* data);

} // namespace kp
