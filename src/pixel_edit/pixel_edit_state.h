#pragma once

#include "colour_selection.h"
#include "drawing_tool.h"
#include "fold_back.h"
#include "pixel_edit_buffer.h"

#include <QPoint>

#include <chrono>

namespace kp {

// What pixel editing keeps between events: the picture and where it came from while the mode is on,
// and the tools' settings, which last across editing periods.
struct PixelEditState {
    PixelEditBuffer buffer;
    int terrain = 0; // the edited terrain, fixed while the mode is on
    EditedLayer layer = EditedLayer::Ground;
    QPoint penPosition; // buffer pixels; every press on the canvas sets it
    QPoint shapeAnchor; // canvas pixels
    ToolKind tool = ToolKind::GetColor;
    bool fillShapes = false;
    ColourSelection colours;
    // Counts the editing periods that ended, so a flood fill waiting in the event loop knows to stop.
    int period = 0;
    // How often a flood fill shows its progress and lets the event loop run.
    std::chrono::milliseconds fillYieldInterval{15};
};

} // namespace kp
