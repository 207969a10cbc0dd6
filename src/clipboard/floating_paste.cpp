#include "clipboard/floating_paste.h"

#include "clipboard/cell_paste.h"

#include <QPainter>

namespace kp {

FloatingPaste FloatingPaste::of(CellClip clip, QPoint cell) {
    FloatingPaste paste;
    paste.picture = clipPicture(clip);
    paste.clip = std::move(clip);
    paste.cell = cell;
    return paste;
}

void drawFloatingPaste(QImage& canvas, const CanvasMapping& map, const FloatingPaste& paste) {
    const QRect pixels(paste.cell * kTileSide, paste.picture.size());
    const QRect area = map.canvasRect(pixels);
    QPainter painter(&canvas);
    // Whole pixels, as the canvas shows the terrain: no smoothing when zoomed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(area, paste.picture);
    painter.setPen(QPen(QColor::fromRgb(kFloatingPasteOutline), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

} // namespace kp
