/*
 * Turns the session's state into what the window shows. A change record arrives in
 * documentChanged, which picks the views it touches and runs them in a fixed order: scroll ranges
 * first, then scrolling, then drawing. Drawing reads the scroll bars and the zoom back from the
 * widgets and the state, so ranges have to be right before canvasRedraw runs. That method also
 * ends by refreshing the status bar, so its callers need not do so. The canvas tools supply what
 * lies over the picture, the cursor and part of the status text.
 */
#include "editor/editor_views.h"

#include "canvas/attr_frame.h"
#include "canvas/block_edit_frame.h"
#include "canvas/canvas_renderer.h"
#include "canvas/canvas_status.h"
#include "canvas/canvas_view.h"
#include "canvas/viewport.h"
#include "document/tile_attributes.h"
#include "editor/canvas_tools.h"
#include "editor/shell_logic.h"
#include "editor/status_bar.h"
#include "editor/window_caption.h"
#include "pixel_edit/colour_swatch.h"
#include "pixel_edit/edit_terran_frame.h"
#include "pixel_edit/palette_grid.h"
#include "terrain_list/terrain_list_view.h"
#include "tile_bank/tiles_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace kp {

// The session and tools are held by reference and the widgets as plain pointers, none of them
// owned, so they must outlive this object. viewChanged is called without a check in setZoom, so it
// must hold a callable.
EditorViews::EditorViews(EditorSession& session, CanvasTools& tools, Widgets widgets, QImage attributeIcons,
                         std::function<void()> viewChanged)
    : m_session(session), m_tools(tools), m_w(widgets), m_attributeIcons(std::move(attributeIcons)),
      m_viewChanged(std::move(viewChanged)) {}

void EditorViews::documentChanged(const DocumentChange& change) {
    const EditorState& s = m_session.state();
    if (change.replaced || change.terrainType) {
        // Setting the index would otherwise emit the combo box's change signal, as if the user had
        // picked the entry.
        const QSignalBlocker quiet(m_w.terrainType);
        m_w.terrainType->setCurrentIndex(terrainTypeEntry(s.doc.terrainType));
    }
    const bool resized = std::any_of(change.layers.begin(), change.layers.end(),
                                     [](const DocumentChange::Layers& l) { return l.size; });
    // The scroll bar clamps values to its maximum, so the range has to grow before showNewTerrains
    // scrolls to terrains at the end.
    if (change.terrainsChanged())
        terrainListLayout();
    if (!change.added.empty() && !change.replaced)
        showNewTerrains(change.added.front(), int(change.added.size()));
    // Among layer changes, only one that alters a size matters here; painting cells leaves the
    // scroll ranges as they are.
    if (change.terrainsChanged() || change.selection || change.currentTerrain || resized)
        viewportUpdate();
    if (change.terrainsChanged() || change.selection || change.currentTerrain || change.tiles ||
        change.palette || !change.layers.empty())
        terrainListRedraw();
    if (change.replaced || change.palette)
        DrawPal();
    if (change.showsOnCanvas())
        canvasRedraw();
    // The argument is true only when the document was replaced or its tiles changed; terrain and
    // layer changes alone pass false.
    if (change.replaced || change.terrainsChanged() || change.tiles || !change.layers.empty())
        m_w.tiles->followDocument(change.replaced || change.tiles);
    titleUpdate();
}

void EditorViews::titleUpdate() {
    m_w.caption->follow(m_session.state().doc);
}

void EditorViews::terrainListLayout() {
    EditorState& s = m_session.work();
    const auto range = layoutTerrainList(s.list, m_w.list->size(), s.doc.terrainCount());
    // Without a range the bar keeps its earlier maximum and page step.
    if (!range)
        return;
    m_w.listBar->setMaximum(range->maximum);
    if (range->pageStep)
        m_w.listBar->setPageStep(*range->pageStep);
}

void EditorViews::terrainListRedraw() {
    m_w.list->update();
}

void EditorViews::viewportUpdate() {
    const EditorState& s = m_session.state();
    m_w.canvas->applyViewport(computeViewport(m_w.canvas->size(), s.selection.currentIn(s.doc), s.zoom));
}

// Gathers a scene from the state and the scroll bars, renders it into the canvas's image, then
// lets the paste and the pixel selection draw on top. The order matters: rendering first would be
// undone by nothing, while rendering later would cover the overlays.
void EditorViews::canvasRedraw() {
    EditorState& s = m_session.work();
    // Cells lifted into the floating paste show their place emptied until the paste is placed.
    const std::optional<KpDocument> lifted = m_tools.paste().shownDocument();
    CanvasScene scene{lifted ? *lifted : s.doc,
                      s.selection.current,
                      m_w.canvas->HSe1()->value(),
                      m_w.canvas->VSe1()->value(),
                      s.layers,
                      m_attributeIcons};
    scene.zoom = s.zoom;
    scene.cellCache = &m_cellPictures;
    // An open pixel drawing takes precedence over block mode, so the cell selection is not put
    // into the scene while pixels are edited.
    if (s.pixelEditing) {
        scene.pixelBuffer = &s.pixelEdit.buffer.image();
    } else if (s.editMode == EditMode::Block) {
        s.blocks.fitTo(s.selection.currentIn(s.doc));
        scene.blockSelection = &s.blocks;
    }
    // Declared outside the condition because the scene keeps its address until renderCanvas has
    // run.
    std::vector<std::uint8_t> odd;
    // The index is checked against the scene's document, which may be the paste's version and not
    // the session's. With 3 terrains, 0 to 2 pass and -1 skips the marking.
    if (!s.pixelEditing && s.editMode == EditMode::Attribute && m_w.attr->ckOddAttributes->isChecked() &&
        scene.current >= 0 && scene.current < scene.document.terrainCount()) {
        const Terrain& t = scene.document.terrains[std::size_t(scene.current)];
        // One flag per cell, set from a list of cell indexes: 6 cells with 1 and 4 odd give 0 1 0
        // 0 1 0.
        odd.assign(t.cellCount(), 0);
        for (const std::size_t cell : oddAttributeCells(t, mostCommonAttributes(scene.document)))
            odd[cell] = 1;
        scene.oddCells = &odd;
    }
    renderCanvas(m_w.canvas->image(), scene);
    m_tools.paste().drawOver(m_w.canvas->image());
    m_tools.pixelSelection().showOutline();
    m_w.canvas->updatePicture();
    statusUpdate();
}

void EditorViews::DrawPal() {
    const Palette& palette = m_session.state().doc.palette();
    m_w.editTerran->picPal->drawPalette(palette);
    // The swatches show palette entries: a new palette is new colours in them too.
    m_w.editTerran->picCol->update();
    m_w.editTerran->picFCol->update();
}

void EditorViews::showEditMode(bool keepSelection) {
    EditorState& s = m_session.work();
    const EditMode mode = s.editMode;
    m_w.editTerran->setVisible(mode == EditMode::Ground || mode == EditMode::Top);
    m_w.attr->setVisible(mode == EditMode::Attribute);
    m_w.blockEdit->setVisible(mode == EditMode::Block);
    if (mode == EditMode::Block) {
        // May be null when there is no current terrain. The selection is prepared here, before
        // canvasRedraw puts it into the scene.
        Terrain* terrain = s.selection.currentIn(s.doc);
        if (keepSelection)
            s.blocks.fitTo(terrain);
        else
            s.blocks.recreate(terrain);
    }
    cursorUpdate();
    canvasRedraw();
}

// With no shape from the tools, the canvas falls back to the cursor it inherits from its parent
// widget.
void EditorViews::cursorUpdate() {
    if (const std::optional<Qt::CursorShape> shape = m_tools.cursor())
        m_w.canvas->setCursor(*shape);
    else
        m_w.canvas->unsetCursor();
}

void EditorViews::pointerAt(std::optional<QPointF> pos) {
    // Kept because redraws also refresh the status bar, with no mouse event to take a position
    // from. No value means the pointer is off the canvas.
    m_pointer = pos;
    statusUpdate();
}

void EditorViews::statusUpdate() {
    const EditorState& s = m_session.state();
    const Terrain* terrain = s.selection.currentIn(s.doc);
    // While the pointer paints with a tile, the selection's count would speak of what a drag does not do.
    const CanvasTool* tool = m_tools.active();
    // Compares identity, not type: both sides are brought to the base pointer so that the
    // addresses can be compared.
    const bool blocks = tool && tool == static_cast<const CanvasTool*>(&m_tools.blockTool());
    QString text = canvasStatusText({s.doc, terrain, canvasMapping(), m_pointer, blocks ? &s.blocks : nullptr});
    // A tool that paints says so wherever the pointer is; the others speak of the terrain under it.
    // Cells floating say how to place or give them up, whatever tool waits under them.
    QString mode = m_tools.paste().statusText();
    // The paste's text wins. Otherwise a tool that does not paint is described only while the
    // pointer is over the canvas and a terrain is current.
    if (mode.isEmpty() && tool && ((m_pointer && terrain) || tool->paints()))
        mode = tool->statusText();
    if (!mode.isEmpty())
        text = text.isEmpty() ? mode : text + QStringLiteral("    ") + mode;
    m_w.status->showText(text);
}

// A snapshot of the bars and zoom; take a new one after scrolling or zooming.
CanvasMapping EditorViews::canvasMapping() const {
    return {m_w.canvas->HSe1()->value(), m_w.canvas->VSe1()->value(), m_session.state().zoom};
}

// Walks one level per wheel step but applies only the final level, so a turn of -2 zooms out twice
// with one redraw.
void EditorViews::zoomWheel(int steps, QPointF pos) {
    int zoom = m_session.state().zoom;
    for (; steps > 0; --steps)
        zoom = zoomedIn(zoom);
    for (; steps < 0; ++steps)
        zoom = zoomedOut(zoom);
    setZoom(zoom, pos);
}

void EditorViews::setZoom(int zoom, std::optional<QPointF> anchor) {
    EditorState& s = m_session.work();
    // An unknown level or the present one changes nothing and does not call m_viewChanged.
    if (!isZoomLevel(zoom) || zoom == s.zoom)
        return;
    CanvasView* canvas = m_w.canvas;
    const QSize size = canvas->size();
    // The default anchor is the middle of the area beside the scroll bars: a canvas 400 pixels
    // wider than a bar gives 200. The lower bound of 0 covers a canvas smaller than the bar.
    const QPoint at = anchor ? QPoint(wholeCanvasPixel(anchor->x()), wholeCanvasPixel(anchor->y()))
                             : QPoint(std::max(0, size.width() - kScrollBarSize) / 2,
                                      std::max(0, size.height() - kScrollBarSize) / 2);
    const int oldZoom = s.zoom;
    s.zoom = zoom;
    canvas->setZoom(zoom);
    m_w.status->showZoom(zoom);
    const ViewportLayout layout = computeViewport(size, s.selection.currentIn(s.doc), zoom);
    QScrollBar* h = canvas->HSe1();
    QScrollBar* v = canvas->VSe1();
    // The old scroll values must be read before applyViewport, since a smaller range could clamp
    // them and lose the place to keep.
    const int newH = anchoredScroll(h->value(), at.x(), oldZoom, zoom, layout.hMaximum);
    const int newV = anchoredScroll(v->value(), at.y(), oldZoom, zoom, layout.vMaximum);
    {
        // One redraw for the whole change, not one per bar.
        const QSignalBlocker quietH(h);
        // Both blockers end with this scope, so the bars signal again afterwards, and the redraw
        // below reads their final values.
        const QSignalBlocker quietV(v);
        canvas->applyViewport(layout);
        h->setValue(newH);
        v->setValue(newV);
    }
    canvasRedraw();
    m_viewChanged();
}

void EditorViews::showTerrainInList(int terrain) {
    const EditorState& s = m_session.state();
    // An index outside the document is ignored, which includes -1 for an empty one.
    if (terrain >= 0 && terrain < s.doc.terrainCount())
        m_w.listBar->setValue(scrollShowing(m_w.listBar->value(), s.list.visibleItemCount, terrain));
}

void EditorViews::showNewTerrains(int first, int count) {
    if (count <= 0)
        return;
    // The last terrain is shown before the first so that the first wins when the run is too long:
    // first 10 and count 6 ask for 15, then 10.
    showTerrainInList(first + count - 1);
    showTerrainInList(first);
}

void EditorViews::showCell(QPoint cell) {
    // Both coordinates come from one mapping taken before either bar moves.
    const QPoint scroll = scrollShowing(cell, canvasMapping(), m_w.canvas->size());
    m_w.canvas->HSe1()->setValue(scroll.x());
    m_w.canvas->VSe1()->setValue(scroll.y());
}

} // namespace kp
