/*
 * Turns canvas pointer and key events into operations on the PixelSelection kept in the edit
 * target, then brings the figure that draws its outline into line with it. A press records an
 * anchor and a drag mode, drags extend or move the selection step by step from there, and the
 * release settles whether the gesture was a click. Lifting, moving and turning leave the picture
 * alone, so only placing a patch and erasing pixels run inside a history stroke, through asStroke.
 * Methods that change the selection finish with showOutline or with a canvas redraw.
 */
#include "pixel_edit/pixel_selection_tool.h"

#include "pixel_edit/pixel_clip_mime.h"
#include "tile_painter/tile_painter.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include <utility>

namespace kp {

// The timer is only set up here; showOutline starts and stops it. Its callback holds this, which
// fits a tool that cannot be copied.
PixelSelectionTool::PixelSelectionTool(PixelEditTarget target, Prompts& prompts, const CanvasToolHost& host,
                                       const PixelEditHost& window)
    : m_target(target), m_prompts(prompts), m_host(host), m_window(window) {
    m_ants.setInterval(kOutlineInterval);
    m_ants.callOnTimeout([this] { stepOutline(); });
}

QString PixelSelectionTool::statusText() const {
    if (m_target.pixels.selection.floating())
        return QCoreApplication::translate(
            "kp::PixelEditTool",
            "Floating pixels: drag to move them, click or Enter places them, Esc drops them");
    return QCoreApplication::translate(
        "kp::PixelEditTool",
        "Select: drag to select, drag the selection to move it; X, Y, Z turn it, Esc drops it");
}

// A running flood fill counts as not ready, so the selection neither changes the picture nor moves
// while the fill is at work.
bool PixelSelectionTool::ready() const {
    return m_target.editing && !m_target.pixels.filling;
}

QPoint PixelSelectionTool::bufferPoint(QPointF canvas) const {
    return m_host.mapping().pixelAt(canvas.toPoint());
}

QRgb PixelSelectionTool::empty() const {
    return kEmptyColor;
}

bool PixelSelectionTool::takesPointer() const {
    const PixelEditState& p = m_target.pixels;
    return m_pressed || p.tool == ToolKind::SelectPixels || p.selection.floating();
}

// The document is marked modified only when endStroke returns true, while the canvas is redrawn
// either way. Calls must not be nested, as each opens and ends its own stroke.
template <class Change> void PixelSelectionTool::asStroke(Change change) {
    PixelEditState& p = m_target.pixels;
    p.history.beginStroke(p.buffer);
    change(p.selection, p.buffer);
    if (p.history.endStroke())
        m_target.steps.markModified();
    m_host.redrawCanvas();
}

void PixelSelectionTool::placePatch() {
    asStroke([](PixelSelection& selection, PixelEditBuffer& buffer) { selection.place(buffer); });
}

void PixelSelectionTool::press(const CanvasMouseEvent& event) {
    // The left button must be the only one held here, whereas drag only asks that it be among
    // those held, so a second button pressed midway does not stop a drag.
    if (!ready() || event.buttons != kLeftButton)
        return;
    PixelEditState& p = m_target.pixels;
    PixelSelection& selection = p.selection;
    const QPoint at = bufferPoint(event.pos);
    m_pressed = true;
    m_moved = false;
    // Both points start at the pressed pixel: the anchor stays for selecting, the last point
    // follows the pointer so that moves can be made of differences.
    m_anchor = m_last = at;
    if (selection.contains(at)) {
        m_drag = Drag::Moving;
        return;
    }
    // A click outside puts a patch down, and ends the selection; with this tool chosen, its drag selects
    // anew.
    m_drag = p.tool == ToolKind::SelectPixels ? Drag::Selecting : Drag::None;
    // The patch must be placed before the drop, which would discard its pixels. Placing leaves its
    // rectangle selected, so the drop is needed afterwards too.
    if (selection.floating())
        placePatch();
    selection.drop();
    showOutline();
}

// As in other editors, a drag selects from the pixel pressed up to the pointer's pixel, that one left out:
// a drag of 80 x 70 pixels selects 80 x 70. Back on the pressed row or column, nothing is selected.
void PixelSelectionTool::selectUpTo(QPoint at) {
    PixelSelection& selection = m_target.pixels.selection;
    // Without this check an unmoved coordinate would go through towardAnchor as to + 1 and select
    // two pixels instead of none.
    if (at.x() == m_anchor.x() || at.y() == m_anchor.y()) {
        selection.drop();
        return;
    }
    // PixelSelection::select includes both corners, so the pointer's pixel is pulled back by one.
    // Pressed at x = 10 with the pointer at 90, columns 10 to 89 are selected, 80 in all; with the
    // pointer at 5, columns 6 to 10.
    const auto towardAnchor = [](int to, int from) { return to > from ? to - 1 : to + 1; };
    selection.select(m_anchor, QPoint(towardAnchor(at.x(), m_anchor.x()), towardAnchor(at.y(), m_anchor.y())),
                     m_target.pixels.buffer);
}

void PixelSelectionTool::drag(const CanvasMouseEvent& event) {
    if (!m_pressed || !ready() || !(event.buttons & kLeftButton))
        return;
    const QPoint at = bufferPoint(event.pos);
    // Zoomed in, many canvas positions fall on one buffer pixel. Leaving here keeps m_moved false,
    // so a slight tremble of the hand still counts as a click.
    if (at == m_last)
        return;
    PixelEditState& p = m_target.pixels;
    PixelSelection& selection = p.selection;
    m_moved = true;
    switch (m_drag) {
    case Drag::Selecting:
        selectUpTo(at);
        showOutline();
        break;
    case Drag::Moving:
        // A selection's pixels are lifted and float, all of them wherever the drag takes them, until
        // they are placed.
        if (!selection.empty()) {
            // Moves by the step since the last event, not since the press: with the pointer at x =
            // 10, 13, then 18, the steps are 3 and 5. No stroke is needed, since the picture stays
            // as it is until the patch is placed.
            selection.moveBy(at - m_last, p.buffer, empty());
            showOutline();
        }
        break;
    case Drag::None:
        break;
    }
    m_last = at;
}

// A press inside a patch cannot yet tell a click from a drag, so placing waits for the release. A
// pointer that moved away and came back still counts as moved.
bool PixelSelectionTool::release(const CanvasMouseEvent& event) {
    if (!m_pressed || event.buttons != kLeftButton)
        return false;
    m_pressed = false;
    const Drag drag = std::exchange(m_drag, Drag::None);
    PixelEditState& p = m_target.pixels;
    // A click on floating pixels puts them down.
    if (drag == Drag::Moving && !m_moved && p.selection.floating() && ready()) {
        placePatch();
        showOutline();
    }
    return false;
}

// Most keys count as handled even when their action was refused. Escape and Enter return false
// when there is nothing to drop or place.
bool PixelSelectionTool::key(const CanvasKeyEvent& event) {
    QClipboard& clipboard = *QGuiApplication::clipboard();
    switch (event.key) {
    case CanvasKey::Copy:
        copy(clipboard);
        break;
    case CanvasKey::Cut:
        cut(clipboard);
        break;
    case CanvasKey::Paste:
        paste(clipboard.mimeData(), event.pointer);
        break;
    case CanvasKey::SelectAll:
        selectAll();
        break;
    case CanvasKey::Delete:
        erase();
        break;
    case CanvasKey::Escape:
        return drop();
    case CanvasKey::Transform:
        transform(event.transform);
        break;
    case CanvasKey::Enter:
        // Floating pixels are put down where they float.
        if (!ready() || !m_target.pixels.selection.floating())
            return false;
        placePatch();
        showOutline();
        break;
    }
    return true;
}

bool PixelSelectionTool::copy(QClipboard& clipboard) {
    const PixelEditState& p = m_target.pixels;
    // Asks only for editing, not for ready(): copying just reads the picture, so it is allowed
    // during a flood fill.
    if (!m_target.editing || p.selection.empty()) {
        m_prompts.beep();
        return false;
    }
    clipboard.setMimeData(pixelClipMimeData(p.selection.clipBytes(p.buffer, m_target.doc.palette())));
    return true;
}

bool PixelSelectionTool::cut(QClipboard& clipboard) {
    // Checked before copying, because copy would succeed during a fill and replace the clipboard
    // although nothing could then be erased.
    if (!ready()) {
        m_prompts.beep();
        return false;
    }
    // Erases only once the copy has succeeded, so pixels are not removed without being on the
    // clipboard.
    return copy(clipboard) && erase();
}

bool PixelSelectionTool::erase() {
    PixelSelection& selection = m_target.pixels.selection;
    if (!ready() || selection.empty())
        return false;
    if (selection.floating())
        return drop();
    asStroke([this](PixelSelection& s, PixelEditBuffer& buffer) { s.erase(buffer, empty()); });
    return true;
}

bool PixelSelectionTool::paste(const QMimeData* data, std::optional<QPointF> pointer) {
    if (!ready()) {
        m_prompts.beep();
        return false;
    }
    // The clipboard is read before anything changes, so refused or missing content leaves a patch
    // that is already floating where it is.
    ClipboardPixels content = pixelsFromClipboard(data, m_target.doc.palette());
    if (content.refused) {
        m_prompts.tell(content.refused->text, content.refused->title, content.refused->icon);
        return false;
    }
    if (content.pixels.isNull()) {
        m_prompts.beep();
        return false;
    }
    PixelSelection& selection = m_target.pixels.selection;
    // PixelSelection::paste drops an earlier patch, so that one has to be written into the picture
    // first.
    if (selection.floating())
        placePatch();
    const CanvasMapping map = m_host.mapping();
    selection.paste(std::move(content.pixels),
                    pointer ? map.pixelAt(pointer->toPoint()) : map.pictureOrigin());
    showOutline();
    return true;
}

bool PixelSelectionTool::transform(CellTransform transform) {
    PixelEditState& p = m_target.pixels;
    if (!ready() || p.selection.empty())
        return false;
    const auto change = [this, transform](PixelSelection& s, PixelEditBuffer& buffer) {
        switch (transform) {
        case CellTransform::FlipHorizontal:
            s.flip(true, buffer, empty());
            break;
        case CellTransform::FlipVertical:
            s.flip(false, buffer, empty());
            break;
        case CellTransform::RotateClockwise:
            s.turn(PixelSelection::Turn::Clockwise, buffer, empty());
            break;
        case CellTransform::RotateCounterClockwise:
            s.turn(PixelSelection::Turn::Anticlockwise, buffer, empty());
            break;
        // A half turn is both flips in a row and keeps the size: in a 4 x 3 patch the pixel at (0,
        // 0) goes to (3, 0), then to (3, 2).
        case CellTransform::Rotate180:
            s.flip(true, buffer, empty());
            s.flip(false, buffer, empty());
            break;
        }
    };
    // The pixels float, changed, until they are placed: none is lost past the picture's edge meanwhile.
    change(p.selection, p.buffer);
    showOutline();
    return true;
}

bool PixelSelectionTool::drop() {
    PixelSelection& selection = m_target.pixels.selection;
    if (selection.empty())
        return false;
    selection.drop();
    showOutline();
    return true;
}

bool PixelSelectionTool::selectAll() {
    PixelEditState& p = m_target.pixels;
    if (!ready())
        return false;
    if (p.selection.floating())
        placePatch();
    // The far corner is included, hence the - 1: a 320 x 200 picture is selected from (0, 0) to
    // (319, 199).
    p.selection.select(QPoint(0, 0), QPoint(p.buffer.width() - 1, p.buffer.height() - 1), p.buffer);
    showOutline();
    return true;
}

// The figure's box is in buffer pixels relative to the picture origin of the canvas, so scaling is
// enough: a box at (3, 2) of 10 x 5 at zoom 4 covers 40 x 20 canvas pixels at (12, 8).
QRect PixelSelectionTool::figureArea() const {
    const SelectionFigure& figure = m_window.figures().selection;
    const int zoom = m_host.mapping().zoom;
    return QRect(figure.box.topLeft() * zoom, figure.box.size() * zoom);
}

void PixelSelectionTool::showOutline() {
    SelectionFigure& figure = m_window.figures().selection;
    const PixelSelection& selection = m_target.pixels.selection;
    // The old state has to be read before the figure is overwritten below, as the area it covered
    // must be repainted too.
    const bool wasFloating = figure.visible && figure.patch;
    const QRect before = figure.visible ? figureArea() : QRect();
    figure.visible = m_target.editing && !selection.empty();
    figure.box = figure.visible ? selection.rect().translated(-m_host.mapping().pictureOrigin()) : QRect();
    figure.patch = nullptr;
    if (figure.visible && selection.floating())
        figure.patch = [patch = selection.patch()](const QRect& part) { return patch.toImage(part); };
    // The place that pixels were lifted from is repainted both as it was and as it is now, so it
    // shows empty after a lift and shows its pixels again after a drop.
    const QRect emptiedBefore = figure.emptied;
    figure.emptied = figure.visible && selection.liftedFrom()
                         ? selection.liftedFrom()->translated(-m_host.mapping().pictureOrigin())
                         : QRect();
    const int zoom = m_host.mapping().zoom;
    for (const QRect& area : {emptiedBefore, figure.emptied})
        if (!area.isEmpty())
            m_window.repaintArea(QRect(area.topLeft() * zoom, area.size() * zoom));
    const QRect after = figure.visible ? figureArea() : QRect();
    // A patch's pixels show inside the outline; without one only the outline's edges change.
    if (wasFloating || figure.patch) {
        // Repainted even when the rectangle is unchanged, since a flip alters the pixels inside
        // without moving the outline.
        for (const QRect& area : {before, after})
            if (!area.isEmpty())
                m_window.repaintArea(area);
    } else if (before != after) {
        repaintEdges(before);
        repaintEdges(after);
    }
    // A running timer is left alone: starting it again would restart its interval, and frequent
    // calls during a drag would hold the dashes still.
    if (!figure.visible)
        m_ants.stop();
    else if (!m_ants.isActive())
        m_ants.start();
}

void PixelSelectionTool::repaintEdges(const QRect& area) {
    if (area.isEmpty())
        return;
    // QRect::right() and bottom() are the last column and row inside the area, so the strips stay
    // within it: left 12 and width 40 give a right edge at 51.
    for (const QRect& edge :
         {QRect(area.left(), area.top(), area.width(), 1), QRect(area.left(), area.bottom(), area.width(), 1),
          QRect(area.left(), area.top(), 1, area.height()),
          QRect(area.right(), area.top(), 1, area.height())})
        m_window.repaintArea(edge);
}

void PixelSelectionTool::stepOutline() {
    SelectionFigure& figure = m_window.figures().selection;
    // The selection may have gone or editing ended since the last tick; showOutline then hides the
    // figure and stops the timer.
    if (!figure.visible || !m_target.editing || m_target.pixels.selection.empty()) {
        showOutline();
        return;
    }
    // The offset wraps after two dash lengths: with a dash of 4 it would run from 0 to 7 and start
    // again.
    figure.dashOffset = (figure.dashOffset + 1) % (2 * kSelectionDash);
    repaintEdges(figureArea());
}

} // namespace kp
