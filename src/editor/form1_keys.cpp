// The main window's keys: each goes to its command, the canvas's keys to the active tool first.

#include "canvas/canvas_tool.h"
#include "canvas/canvas_view.h"
#include "editor/canvas_tools.h"
#include "editor/document_files.h"
#include "editor/editor_views.h"
#include "editor/form1.h"
#include "editor/editor_session.h"
#include "editor/window_shortcuts.h"
#include "pixel_edit/edit_terran_frame.h"
#include "terrain_list/terrain_list_commands.h"

#include <QCursor>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace kp {

// Fills the window's shortcuts from two tables. Document, zoom and list commands run directly,
// while the canvas keys go through canvasKey, so the active tool can use them first.
void Form1::buildShortcuts() {
    // Makes the command for a canvas key that has no fallback: if no tool uses it, nothing
    // happens. FlipHorizontal merely fills the event's transform field, as these keys are not
    // transforms.
    const auto key = [this](CanvasKey k) {
        return [this, k] { canvasKey({k, CellTransform::FlipHorizontal, std::nullopt}); };
    };
    // Each lambda has a type of its own, so std::function gives the table one common type. A
    // command may stand under several keys, as zooming in does for Equal and Plus, because on many
    // keyboards plus is typed with Shift on the equals key.
    const std::pair<QKeySequence, std::function<void()>> shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), [this] { m_files->newDocument(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_O), [this] { m_files->open(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_S), [this] { m_files->save(false); }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { m_files->save(true); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { undo(false); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { undo(true); }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { undo(true); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { m_views->setZoom(zoomedIn(m_session->state().zoom)); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { m_views->setZoom(zoomedIn(m_session->state().zoom)); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { m_views->setZoom(zoomedOut(m_session->state().zoom)); }},
        {QKeySequence(Qt::CTRL | Qt::Key_0), [this] { m_views->setZoom(kZoomLevels.front()); }},
        {QKeySequence(Qt::CTRL | Qt::Key_C), key(CanvasKey::Copy)},
        {QKeySequence(Qt::CTRL | Qt::Key_X), key(CanvasKey::Cut)},
        {QKeySequence(Qt::CTRL | Qt::Key_V),
         [this] {
             // The cursor's place is known in screen coordinates and has to be mapped to the
             // canvas before it can be compared with its rectangle.
             const QPoint at = picEdit->mapFromGlobal(QCursor::pos());
             // A pointer outside the canvas gives no position: (-5, 10) becomes nullopt, while (5,
             // 10) on a canvas 600 by 400 is passed on.
             const std::optional<QPointF> pointer =
                 picEdit->rect().contains(at) ? std::optional<QPointF>(at) : std::nullopt;
             // The tool gets the paste first, with the pointer's place; the clipboard's own paste
             // runs if the tool doesn't take the key.
             canvasKey({CanvasKey::Paste, CellTransform::FlipHorizontal, pointer},
                       [this] { m_tools->clipboard().paste(); });
         }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), [this] { m_tools->clipboard().pasteAsNewTerrain(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_A), key(CanvasKey::SelectAll)},
        {QKeySequence(Qt::Key_Delete), key(CanvasKey::Delete)},
        {QKeySequence(Qt::Key_Escape), key(CanvasKey::Escape)},
        {QKeySequence(Qt::CTRL | Qt::Key_R), [this] { m_list->terrainSize(); }},
        {QKeySequence(Qt::Key_F3), [this] { toggleTiles(); }},
        // E does what a click on the Edit toggle does, wherever the toggle can be clicked.
        {QKeySequence(Qt::Key_E),
         [this] {
             QPushButton* edit = frmEditTerran->ChEdit;
             // isVisibleTo looks at hidden widgets up to this window but not at whether the window
             // itself is shown. Calling click() then sends the same signals as the mouse would.
             if (edit->isVisibleTo(this) && edit->isEnabled())
                 edit->click();
         }},
    };
    for (const auto& [keys, command] : shortcuts)
        addWindowShortcut(keys, command);
    // These differ in nothing but the transform, so a table of values is enough. They are plain
    // letters without Ctrl, and X and Z here are separate from Ctrl+X and Ctrl+Z above.
    const std::pair<QKeySequence, CellTransform> transforms[] = {
        {QKeySequence(Qt::Key_X), CellTransform::FlipHorizontal},
        {QKeySequence(Qt::Key_Y), CellTransform::FlipVertical},
        {QKeySequence(Qt::Key_Z), CellTransform::RotateClockwise},
        {QKeySequence(Qt::SHIFT | Qt::Key_Z), CellTransform::RotateCounterClockwise},
    };
    // The transform is copied into t because a structured binding can't be captured by name before
    // C++20, and the lambda outlives the loop.
    for (const auto& [keys, transform] : transforms)
        addWindowShortcut(keys, [this, t = transform] { canvasKey({CanvasKey::Transform, t, std::nullopt}); });
}

void Form1::addWindowShortcut(const QKeySequence& keys, const std::function<void()>& command) {
    // The editor has one main window, and a window counts as active only once a window manager says so;
    // a modal box still holds the keys back.
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::ApplicationShortcut);
    // The connection keeps its own copy of command, so a caller may pass a temporary lambda. With
    // this as the context object, the connection ends when the window is destroyed.
    connect(shortcut, &QShortcut::activated, this, command);
    m_shortcuts->add(keys);
}

void Form1::canvasKey(CanvasKeyEvent event, const std::function<void()>& otherwise) {
    // The tool is asked first, and a true answer means it used the key. The fallback is tested as
    // well, since calling an empty std::function throws.
    if (!m_tools->key(event) && otherwise)
        otherwise();
}

// While pixels are edited the keys take back strokes in the picture, not steps of the document.
void Form1::undo(bool redo) {
    // The redo flag picks the direction in both branches below; pixelEditing picks whose history
    // is used.
    PixelEditMode& pixels = m_tools->pixelMode();
    if (m_session->state().pixelEditing)
        redo ? pixels.redoStroke() : pixels.undoStroke();
    else
        redo ? m_session->redo() : m_session->undo();
}

} // namespace kp
