#include "editor/canvas_tools.h"

namespace kp {

CanvasTools::CanvasTools(EditorSession& session, Prompts& prompts, const CanvasToolHost& host,
                         const PixelEditHost& pixelWindow, CanvasToolsWindow window)
    : m_session(session), m_host(host), m_window(std::move(window)), m_blocks(session.state().blocks, host),
      m_attributes(session.state().attribute, session.state().doc.modified, m_window.showAttributes, host),
      m_tilePaint(m_window.tileChoice, session.state().doc.modified, host),
      m_paste(
          session.state().doc, session.state().selection, session.state().blocks, session, prompts,
          [this] { return blockMode(); }, host),
      m_pixels({session.state().doc, session.state().selection, session.state().pixelEditing,
                session.state().pixelEdit},
               host, pixelWindow) {}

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
