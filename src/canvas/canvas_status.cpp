/*
 * Builds the status line from two independent parts, either of which may be empty. The pointer's
 * canvas position is mapped to a terrain pixel, then to a cell whose layers are read; the block
 * part counts selected flags and measures a band in progress.
 */
#include "canvas/canvas_status.h"

#include "canvas/viewport.h"

#include <QCoreApplication>

namespace kp {

namespace {

// A cell past the layer's end reads as kNoTile, and any negative reference shows as "none".
QString tileText(std::span<const TileRef> layer, std::size_t cell) {
    const TileRef ref = cell < layer.size() ? layer[cell] : kNoTile;
    return ref < 0 ? QCoreApplication::translate("kp::CanvasStatus", "none") : QString::number(ref);
}

QString pointerText(const CanvasStatusInput& in) {
    if (!in.pointer || !in.terrain || !in.terrain->isWellFormed())
        return {};
    const QPoint pixel =
        in.mapping.pixelAt(QPoint(wholeCanvasPixel(in.pointer->x()), wholeCanvasPixel(in.pointer->y())));
    const Terrain& t = *in.terrain;
    // Negative pixels must be rejected before the division, which truncates toward zero: -5 / 32
    // would give column 0.
    if (pixel.x() < 0 || pixel.y() < 0 || pixel.x() >= t.width * kCellSide ||
        pixel.y() >= t.height * kCellSide)
        return {};
    const int column = pixel.x() / kCellSide;
    const int row = pixel.y() / kCellSide;
    const std::size_t cell = t.cellIndex(column, row);
    // Each arg call fills the lowest-numbered markers left, so the calls must keep this order.
    return QCoreApplication::translate("kp::CanvasStatus",
                                       "Cell %1, %2  Pixel %3, %4  Ground %5  Top %6  Attribute %7")
        .arg(column)
        .arg(row)
        .arg(pixel.x())
        .arg(pixel.y())
        .arg(tileText(t.ground, cell), tileText(t.top, cell))
        .arg(t.attributes[cell]);
}

QString blockText(const BlockSelection& blocks) {
    if (!blocks.mask())
        return {};
    qsizetype selected = 0;
    // Any nonzero flag counts as one cell, whatever its value.
    for (const std::uint8_t flag : blocks.mask()->flags())
        selected += flag != 0;
    QString text = selected == 1
                       ? QCoreApplication::translate("kp::CanvasStatus", "1 cell selected")
                       : QCoreApplication::translate("kp::CanvasStatus", "%1 cells selected").arg(selected);
    const SelectionBand& band = blocks.band();
    // Both band edges are inclusive: columns 3 to 5 give 5 - 3 + 1 = 3.
    if (band.inProgress)
        text += QCoreApplication::translate("kp::CanvasStatus", "  Band %1 x %2")
                    .arg(band.right - band.left + 1)
                    .arg(band.bottom - band.top + 1);
    return text;
}

} // namespace

QString canvasStatusText(const CanvasStatusInput& input) {
    QString text = pointerText(input);
    if (input.blocks) {
        const QString blocks = blockText(*input.blocks);
        if (!blocks.isEmpty())
            text = text.isEmpty() ? blocks : text + QStringLiteral("    ") + blocks;
    }
    return text;
}

} // namespace kp
