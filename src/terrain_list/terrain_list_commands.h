#pragma once

#include "document/document_step.h"
#include "document/kp_document.h"
#include "prompts/prompts.h"
#include "terrain_list/list_commands.h"
#include "terrain_list/list_geometry.h"

#include <Qt>

#include <functional>

namespace kp {

// The terrain list's commands: the buttons that move, copy and delete the selected run (each one step),
// "Terrain size...", and choosing terrains with the pointer and the keys (no step: browsing changes
// nothing).
class TerrainListCommands {
public:
    struct Window {
        std::function<bool()> pixelEditing;
        // The list's scroll bar (`VS1`): its value and page step.
        std::function<int()> scrollValue;
        std::function<int()> pageStep;
        std::function<void(int)> setScrollValue;
        // Another run is chosen: the views follow it.
        std::function<void(TerrainSelection)> select;
        // After a choice: the edit mode starts afresh on the terrain now current.
        std::function<void()> editModeUpdate;
    };

    TerrainListCommands(KpDocument& doc, TerrainSelection& selection, const ListGeometry& list, StepScope& steps,
                        Prompts& prompts, Window window)
        : m_doc(doc), m_selection(selection), m_list(list), m_steps(steps), m_prompts(prompts),
          m_window(std::move(window)) {}

    void run(ListCommand command);
    void terrainSize();
    void pointer(qreal y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void key(int key, Qt::KeyboardModifiers modifiers);

private:
    KpDocument& m_doc;
    TerrainSelection& m_selection;
    const ListGeometry& m_list;
    StepScope& m_steps;
    Prompts& m_prompts;
    Window m_window;
};

} // namespace kp
