#pragma once

#include "pixel_edit/colour_selection.h"
#include "pixel_edit/drawing_tool.h"
#include "pixel_edit/fold_back.h"
#include "pixel_edit/pixel_edit_buffer.h"
#include "pixel_edit/pixel_selection.h"
#include "pixel_edit/stroke_history.h"

#include <QPoint>

#include <chrono>

namespace kp {

// What pixel editing keeps between events: the picture, where it came from and its strokes' history
// while the mode is on, and the tools' settings, which last across editing periods.
struct PixelEditState {
    PixelEditBuffer buffer;
    StrokeHistory history; // declared after the buffer it watches, so it is destroyed first
    int terrain = 0;       // the edited terrain, fixed while the mode is on
    EditedLayer layer = EditedLayer::Ground;
    QPoint penPosition; // buffer pixels; every press on the canvas sets it
    QPoint shapeAnchor; // canvas pixels
    ToolKind tool = ToolKind::GetColor;
    bool fillShapes = false;
    ColourSelection colours;
    // The selected rectangle of the picture or the patch floating over it; none outside the mode.
    PixelSelection selection;
    // Counts the editing periods that ended, so a flood fill waiting in the event loop knows to stop.
    int period = 0;
    // A flood fill is under way (letting the event loop run): it ends its stroke itself.
    bool filling = false;
    // How often a flood fill shows its progress and lets the event loop run.
    std::chrono::milliseconds fillYieldInterval{15};
};

} // namespace kp
