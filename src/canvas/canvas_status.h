#pragma once

#include "canvas/block_selection.h"
#include "canvas/canvas_mapping.h"
#include "document/kp_document.h"

#include <QPointF>
#include <QString>

#include <optional>

namespace kp {

// What the status bar says about the canvas: what lies under the pointer (nothing over empty canvas
// or with the pointer away), and in block mode how many cells are selected and the size of the band
// being dragged. For example "Cell 12, 7  Pixel 391, 228  Ground 145  Top none  Attribute 3".
struct CanvasStatusInput {
    const KpDocument& document;
    const Terrain* terrain = nullptr; // the current one, if any
    CanvasMapping mapping;
    std::optional<QPointF> pointer;         // canvas pixels; none when it is not over the canvas
    const BlockSelection* blocks = nullptr; // block mode only
};

QString canvasStatusText(const CanvasStatusInput& input);

} // namespace kp
