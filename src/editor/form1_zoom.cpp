// The main window's zoom and status bar: the keys, Ctrl+wheel over the canvas and the zoom drop-down,
// keeping the terrain under the pointer (or the canvas's centre) in place while the zoom changes, and
// the text saying what is under the pointer.

#include "canvas/canvas_status.h"
#include "canvas/canvas_view.h"
#include "editor/form1.h"
#include "editor/canvas_tools.h"
#include "editor/status_bar.h"
#include "tile_bank/tiles_window.h"
#include "canvas/viewport.h"

#include <QScrollBar>
#include <QSignalBlocker>

namespace kp {

CanvasMapping Form1::canvasMapping() const {
    return {picEdit->HSe1()->value(), picEdit->VSe1()->value(), m_state.zoom};
}

void Form1::buildZoomShortcuts() {
    addWindowShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { zoomIn(); });
    addWindowShortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { zoomIn(); });
    addWindowShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { zoomOut(); });
    addWindowShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { setZoom(kZoomLevels.front()); });
}

void Form1::connectZoom() {
    connect(picEdit, &CanvasView::zoomWheel, this, &Form1::zoomWheel);
    connect(staMain, &StatusBar::zoomChosen, this, [this](int zoom) { setZoom(zoom); });
    connect(picEdit, &CanvasView::pointerLeft, this, [this] {
        m_pointer.reset();
        statusUpdate();
    });
    staMain->showZoom(m_state.zoom);
}

void Form1::statusUpdate() {
    const Terrain* terrain = m_state.selection.hasCurrent(m_state.doc)
                                 ? &m_state.doc.terrains[std::size_t(m_state.selection.current)]
                                 : nullptr;
    // While the pointer paints with a tile, the selection's count would speak of what a drag does not do.
    const bool tilePainting = m_tools->tilePainting();
    const bool blocks = m_state.editMode == EditMode::Block && !m_state.pixelEditing && !tilePainting;
    QString text = canvasStatusText(
        {m_state.doc, terrain, canvasMapping(), m_pointer, blocks ? &m_state.blocks : nullptr});
    QString mode;
    if (tilePainting)
        mode = TilePaintTool::statusText(TileChoice{frmTiles->layer(), frmTiles->chosenTile()});
    else if (m_pointer && terrain && drawingWaitsForEdit(m_state.editMode, m_state.pixelEditing))
        mode = tr("Press E or the Edit button to paint pixels");
    if (!mode.isEmpty())
        text = text.isEmpty() ? mode : text + QStringLiteral("    ") + mode;
    staMain->showText(text);
}

void Form1::zoomWheel(int steps, QPointF pos) {
    int zoom = m_state.zoom;
    for (; steps > 0; --steps)
        zoom = zoomedIn(zoom);
    for (; steps < 0; ++steps)
        zoom = zoomedOut(zoom);
    setZoom(zoom, pos);
}

void Form1::setZoom(int zoom, std::optional<QPointF> anchor) {
    if (!isZoomLevel(zoom) || zoom == m_state.zoom)
        return;
    const QSize canvas = picEdit->size();
    const QPoint at = anchor ? QPoint(wholeCanvasPixel(anchor->x()), wholeCanvasPixel(anchor->y()))
                             : QPoint(std::max(0, canvas.width() - kScrollBarSize) / 2,
                                      std::max(0, canvas.height() - kScrollBarSize) / 2);
    const int oldZoom = m_state.zoom;
    m_state.zoom = zoom;
    picEdit->setZoom(zoom);
    staMain->showZoom(zoom);
    const Terrain* terrain = m_state.selection.hasCurrent(m_state.doc)
                                 ? &m_state.doc.terrains[std::size_t(m_state.selection.current)]
                                 : nullptr;
    const ViewportLayout layout = computeViewport(canvas, terrain, zoom);
    QScrollBar* h = picEdit->HSe1();
    QScrollBar* v = picEdit->VSe1();
    const int newH = anchoredScroll(h->value(), at.x(), oldZoom, zoom, layout.hMaximum);
    const int newV = anchoredScroll(v->value(), at.y(), oldZoom, zoom, layout.vMaximum);
    {
        // One redraw for the whole change, not one per bar.
        const QSignalBlocker quietH(h);
        const QSignalBlocker quietV(v);
        picEdit->applyViewport(layout);
        h->setValue(newH);
        v->setValue(newV);
    }
    canvasRedraw();
    rememberView();
}

} // namespace kp
