#pragma once

#include "canvas/canvas_mapping.h"

#include <functional>

namespace kp {

struct Terrain;

// What a canvas tool may ask of the window it works in. The tools reach the window through nothing
// else, so they can be driven without one.
struct CanvasToolHost {
    // The mapping of the moment: the scroll bars may have moved since the last event.
    std::function<CanvasMapping()> mapping;
    // The terrain the canvas shows, or null when the list is empty.
    std::function<Terrain*()> terrain;
    // Compose the canvas again from the state and show it (the views follow the document by themselves;
    // this is for what a tool shows of its own: a selection dragged, a paste floating).
    std::function<void()> redrawCanvas;
};

} // namespace kp
