#include "editor/canvas_tools.h"

namespace kp {

namespace {

PixelEditTarget pixelTarget(EditorState& s) {
    return {s.doc, s.selection, s.pixelEditing, s.pixelEdit};
}

} // namespace

CanvasTools::CanvasTools(EditorSession& session, Prompts& prompts, CanvasToolHost host,
                         PixelEditHost pixelWindow, CanvasToolsWindow window)
    : m_session(session), m_host(std::move(host)), m_pixelWindow(std::move(pixelWindow)),
      m_window(std::move(window)), m_blocks(session.state().blocks, m_host),
      m_attributes(session.state().attribute, session.state().doc.modified, m_window.showAttributes, m_host),
      m_tilePaint(m_window.tileChoice, session.state().doc.modified, m_host),
      m_paste(
          session.state().doc, session.state().selection, session.state().blocks, session, prompts,
          [this] { return blockMode(); }, m_host),
      m_pixels(pixelTarget(session.state()), m_host, m_pixelWindow),
      m_selection(pixelTarget(session.state()), prompts, m_host, m_pixelWindow),
      m_pixelMode(pixelTarget(session.state()), session, prompts, m_host, m_pixelWindow) {}

bool CanvasTools::blockMode() const {
    const EditorState& s = m_session.state();
    return s.editMode == EditMode::Block && !s.pixelEditing;
}

// While the Tiles window paints, block mode's press, drag and release paint cells instead of selecting.
bool CanvasTools::tilePainting() const {
    return blockMode() && m_window.tilePaintChosen();
}

void CanvasTools::route(const CanvasMouseEvent& event) {
    if (m_paste.mouse(event))
        return;
    const EditorState& s = m_session.state();
    const bool painting = (s.editMode == EditMode::Attribute && !s.pixelEditing) || tilePainting();
    if (painting && event.buttons != 0 && event.kind != MouseEventKind::Release)
        m_session.beginStroke();
    dispatchCanvasMouse(event, s.editMode, s.pixelEditing, s.doc.terrains.empty(), m_host.mapping(), *this,
                        m_host.redrawCanvas);
    if (event.kind == MouseEventKind::Release)
        m_session.endStroke();
}

void CanvasTools::pixelEditPress(const CanvasMouseEvent& event) {
    if (m_selection.takesPointer())
        m_selection.press(event);
    else
        m_pixels.press(event);
}

void CanvasTools::pixelEditDrag(const CanvasMouseEvent& event) {
    if (m_selection.takesPointer())
        m_selection.drag(event);
    else
        m_pixels.drag(event);
}

bool CanvasTools::pixelEditRelease(const CanvasMouseEvent& event) {
    if (!m_selection.takesPointer())
        return m_pixels.release(event);
    m_selection.release(event);
    return false;
}

void CanvasTools::blockPress(const CanvasMouseEvent& event) {
    if (tilePainting())
        m_tilePaint.press(event);
    else
        m_blocks.press(event);
}

void CanvasTools::blockDrag(const CanvasMouseEvent& event) {
    if (m_tilePaint.active())
        m_tilePaint.drag(event);
    else
        m_blocks.drag(event);
}

void CanvasTools::blockRelease(const CanvasMouseEvent& event) {
    if (m_tilePaint.active())
        m_tilePaint.release();
    else
        m_blocks.release(event);
}

} // namespace kp
