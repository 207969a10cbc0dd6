/*
 * Builds the canvas's tools and decides, for each pointer event or key, which of them gets it.
 * Each tool is registered with a predicate on the editor state, and the order of registration is
 * the priority. Pointer events go to the floating paste first, then to the tool holding the drag
 * or to the first whose predicate holds. Painting drags are bracketed by the session's stroke, so
 * their changes form one undo step.
 */
#include "editor/canvas_tools.h"

#include <QCoreApplication>

namespace kp {

namespace {

PixelEditTarget pixelTarget(EditorSession& session) {
    EditorState& s = session.work();
    return {s.doc, s.selection, s.pixelEditing, s.pixelEdit, session};
}

// Ground and top mode before pixel editing: the pointer draws nothing yet, and the status bar says how
// to start.
class WaitingForEditTool final : public CanvasTool {
public:
    QString statusText() const override {
        return QCoreApplication::translate("kp::Form1", "Press E or the Edit button to paint pixels");
    }
};

WaitingForEditTool g_waiting;

} // namespace

// The members are built in the order the header declares them, and later ones take references to
// earlier ones. The host and window arguments are moved from at the start, so what follows reads
// m_host, m_pixelWindow and m_window instead.
CanvasTools::CanvasTools(EditorSession& session, Prompts& prompts, CanvasToolHost host, PixelEditHost pixelWindow,
                         CanvasToolsWindow window)
    : m_session(session), m_host(std::move(host)), m_pixelWindow(std::move(pixelWindow)),
      m_window(std::move(window)),
      m_paste(
          session.work().doc, session.state().selection, session.work().blocks, session, prompts,
          [this] {
              const EditorState& s = m_session.state();
              return s.editMode == EditMode::Block && !s.pixelEditing;
          },
          m_host),
      m_blockCommands(session.work().doc, session.state().selection, session.work().blocks, session, prompts,
                      {.cellsChanged = [this] { m_session.tell(DocumentChange::ofCells()); },
                       .clipBorder = m_window.clipBorder}),
      m_clipboard(session.work().doc, session.work().selection, m_blockCommands, m_paste, session, prompts,
                  {.pixelEditing = [this] { return m_session.state().pixelEditing; },
                   .editMode = [this] { return m_session.state().editMode; },
                   .chooseEditMode = m_window.chooseEditMode,
                   .pointerCell = m_window.pointerCell}),
      m_blocks(m_blockCommands, m_clipboard, m_paste, session.work().doc, session.state().selection,
               session.work().blocks, session, prompts, m_host),
      m_attributes(session.state().attribute, session, m_window.showAttributes, m_host),
      m_tilePaint(m_window.tileChoice, m_host), m_selection(pixelTarget(session), prompts, m_host, m_pixelWindow),
      m_pixels(pixelTarget(session), m_host, m_pixelWindow, m_selection),
      m_pixelMode(pixelTarget(session), session, prompts, m_host, m_pixelWindow) {
    // Copied into the predicates by [=], since they outlive this constructor's locals.
    const auto hasTerrains = [](const EditorState& s) { return !s.doc.terrains.empty(); };
    // Must come before m_pixels, whose predicate holds throughout pixel editing and would hide it.
    add(m_selection, [this](const EditorState& s) { return s.pixelEditing && m_selection.takesPointer(); });
    add(m_pixels, [](const EditorState& s) { return s.pixelEditing; });
    add(m_attributes, [=](const EditorState& s) { return s.editMode == EditMode::Attribute && hasTerrains(s); });
    // A narrower case of block mode, so it goes before m_blocks; registered after it, it would not
    // become active.
    add(m_tilePaint, [=, this](const EditorState& s) {
        return s.editMode == EditMode::Block && hasTerrains(s) && m_window.tilePaintChosen();
    });
    add(m_blocks, [=](const EditorState& s) { return s.editMode == EditMode::Block && hasTerrains(s); });
    add(g_waiting, [](const EditorState& s) { return drawingWaitsForEdit(s.editMode, s.pixelEditing); });
}

// Only the tool's address is kept, so the tool must live as long as this object.
void CanvasTools::add(CanvasTool& tool, std::function<bool(const EditorState&)> applies) {
    m_tools.push_back({&tool, std::move(applies)});
}

CanvasTool* CanvasTools::active() const {
    for (const Registration& r : m_tools)
        if (r.applies(m_session.state()))
            return r.tool;
    return nullptr;
}

// Follows the state of the moment, not m_held, so during a drag it can differ from the tool
// receiving the events.
std::optional<Qt::CursorShape> CanvasTools::cursor() const {
    const CanvasTool* tool = active();
    return tool ? tool->cursor() : std::nullopt;
}

QString CanvasTools::statusText() const {
    const CanvasTool* tool = active();
    return tool ? tool->statusText() : QString();
}

void CanvasTools::route(const CanvasMouseEvent& event) {
    if (m_paste.mouse(event))
        return;
    // A drag stays with the tool its press went to.
    CanvasTool* tool = m_held && event.kind != MouseEventKind::Press ? m_held : active();
    if (event.kind == MouseEventKind::Press)
        m_held = tool;
    // The stroke opens before the tool sees the event, so the copy for undo predates its first
    // change. Moves without a button open none, and repeated calls during a drag do nothing.
    if (tool && tool->paints() && event.buttons != 0 && event.kind != MouseEventKind::Release)
        m_session.beginStroke();
    dispatchCanvasMouse(event, tool, m_pixels, m_host.redrawCanvas);
    // Runs after the dispatch, so whatever the tool changes on release still belongs to the
    // stroke.
    if (event.kind == MouseEventKind::Release) {
        m_held = nullptr;
        m_session.endStroke();
    }
}

bool CanvasTools::key(const CanvasKeyEvent& event) {
    if (event.key == CanvasKey::Escape && m_paste.cancel())
        return true;
    // A tool that only paints leaves the keys to the mode's tool after it (tile painting to block mode).
    for (const Registration& r : m_tools)
        if (r.applies(m_session.state()) && r.tool->key(event))
            return true;
    return false;
}

} // namespace kp
