/*
 * Connects the canvas's mouse events to a TilePaintStroke. A press takes the layer, tile, variety
 * and attributes from the Tiles window once, so a later change of choice waits for the next
 * stroke. Cells change only in drag, which asks for a redraw when one did.
 */
#include "tile_bank/tile_paint_tool.h"

#include <QStringList>

namespace kp {

QString TilePaintTool::statusText(const TileChoice& choice) {
    QString tile = choice.tile == kNoTile ? tr("no tile") : tr("tile %1").arg(choice.tile);
    // A variety of several tiles replaces the single tile in the text.
    if (choice.variety.tiles().size() > 1) {
        QStringList numbers;
        for (const std::int32_t t : choice.variety.tiles())
            numbers << QString::number(t);
        tile = tr("tiles %1").arg(numbers.join(QStringLiteral(", ")));
    }
    return choice.layer == TileLayer::Top ? tr("Painting cells with %1 on the top layer").arg(tile)
                                          : tr("Painting cells with %1 on the ground layer").arg(tile);
}

void TilePaintTool::press(const CanvasMouseEvent& event) {
    const QPoint cell = m_host.mapping().cellAt(event.pos);
    TileChoice choice = m_choice();
    // This must come before the two calls below, because TilePaintStroke::press clears the variety
    // and attributes.
    m_stroke.press(cell.x(), cell.y(), choice.layer, choice.tile);
    if (!choice.variety.empty())
        m_stroke.paintWithVariety(std::move(choice.variety), m_random);
    if (!choice.attributes.empty())
        m_stroke.setAttributesFrom(std::move(choice.attributes));
}

void TilePaintTool::drag(const CanvasMouseEvent& event) {
    const QPoint cell = m_host.mapping().cellAt(event.pos);
    Terrain* terrain = m_host.terrain();
    if (terrain && m_stroke.drag(*terrain, cell.x(), cell.y(), event.buttons))
        m_host.redrawCanvas();
}

bool TilePaintTool::release(const CanvasMouseEvent&) {
    m_stroke.release();
    return true;
}

} // namespace kp
