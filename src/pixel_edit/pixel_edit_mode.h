#pragma once

#include "canvas/canvas_tool_host.h"
#include "canvas/view_state.h"
#include "document/document_step.h"
#include "pixel_edit/pixel_edit_host.h"
#include "prompts/prompts.h"

namespace kp {

// Ground and top mode draw only once pixel editing is on; until then the tools are greyed out and the
// window tells how to start.
inline bool drawingWaitsForEdit(EditMode mode, bool pixelEditing) {
    return !pixelEditing && (mode == EditMode::Ground || mode == EditMode::Top);
}

// The rules of pixel editing as a mode: entering it on the current terrain's layer, Apply (one document
// step that folds the picture back), Cancel (after asking), and undo and redo of the strokes drawn
// since it was entered.
class PixelEditMode {
public:
    PixelEditMode(PixelEditTarget target, StepScope& steps, Prompts& prompts, const CanvasToolHost& host,
                  const PixelEditHost& window)
        : m_target(target), m_steps(steps), m_prompts(prompts), m_host(host), m_window(window) {}

    // The Edit toggle was clicked (checked: its new state). A check enters the mode on the layer of the
    // current terrain; with no terrain, or no memory for the picture, it beeps and the toggle goes back.
    void editClicked(bool checked, EditedLayer layer);
    // Puts a floating patch down, folds the picture back as one step and leaves the mode; when the drawing needs more tiles than a
    // file holds, says so and stays in the mode with the drawing as it is.
    void apply();
    // Leaves the mode without folding back, once the user agrees.
    void cancel();
    // Each returns whether a stroke was undone or redone: none while a flood fill runs or the mode is
    // off. A stroke being drawn is ended first and counts as done. Both drop the pixel selection; undo
    // with a patch floating only drops the patch (and says true).
    bool undoStroke() { return stepThroughStrokes(true); }
    bool redoStroke() { return stepThroughStrokes(false); }

private:
    void leave();
    bool stepThroughStrokes(bool back);

    PixelEditTarget m_target;
    StepScope& m_steps;
    Prompts& m_prompts;
    const CanvasToolHost& m_host;
    const PixelEditHost& m_window;
};

} // namespace kp
