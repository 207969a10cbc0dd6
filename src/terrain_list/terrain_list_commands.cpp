/*
 * Carries the terrain list's buttons, pointer and keys to the functions that do the work, and
 * passes their outcome to the window through its callbacks. The two document commands go through
 * the pixel editing guard first and then hold a DocumentStep while they run. The browsing methods
 * try the choice on a copy of the selection and leave it to the window's select to take it over.
 */
#include "terrain_list/terrain_list_commands.h"

#include "prompts/apply_first_guard.h"
#include "terrain_list/terrain_size_command.h"

#include <QCoreApplication>

namespace kp {

void TerrainListCommands::run(ListCommand command) {
    if (!applyFirstGuard(m_window.pixelEditing(), m_prompts))
        return;
    const auto confirmDelete = [this] {
        // The window's texts keep the window's translation context, where they were first written.
        const PromptMessage question{QCoreApplication::translate("kp::Form1", "Are you sure to delete this tile?"),
                                     QCoreApplication::translate("kp::Form1", "Delete tile"), PromptIcon::None,
                                     PromptButtons::YesNo};
        return m_prompts.ask(question) == PromptAnswer::Yes;
    };
    // Held to the end of the method, so the beeps and the scroll bar change still fall inside the
    // step.
    const DocumentStep step(m_steps);
    const ListCommandOutcome outcome = runListCommand(command, m_doc, m_selection,
                                                      {m_window.scrollValue(), m_window.pageStep()}, confirmDelete);
    for (int i = 0; i < outcome.beeps; ++i)
        m_prompts.beep();
    if (outcome.scrollValue)
        m_window.setScrollValue(*outcome.scrollValue);
}

void TerrainListCommands::terrainSize() {
    if (!applyFirstGuard(m_window.pixelEditing(), m_prompts))
        return;
    const DocumentStep step(m_steps);
    runTerrainSize(m_doc, m_selection, m_prompts);
}

void TerrainListCommands::pointer(qreal y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    TerrainSelection selection = m_selection;
    if (!selectByPointer(selection, m_list, m_doc.terrainCount(), m_window.scrollValue(), y, buttons, modifiers))
        return;
    // The new selection goes first, because editModeUpdate starts afresh on the terrain that is
    // then current.
    m_window.select(selection);
    m_window.editModeUpdate();
}

void TerrainListCommands::key(int key, Qt::KeyboardModifiers modifiers) {
    TerrainSelection selection = m_selection;
    const ListKeyOutcome outcome =
        selectByKey(selection, m_list.visibleItemCount, m_doc.terrainCount(), key, modifiers);
    if (outcome.redraw)
        m_window.select(selection);
    // Tested apart from redraw: a key that moves nothing can still ask for this update.
    if (outcome.editModeUpdate)
        m_window.editModeUpdate();
}

} // namespace kp
