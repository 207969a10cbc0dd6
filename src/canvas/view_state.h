#pragma once

namespace kp {

// What a drag on the canvas works on; ground and top differ only in the layer pixel editing uses.
enum class EditMode { Ground, Top, Attribute, Block };

// The four show toggles, in their start-up states.
struct LayerToggles {
    bool ground = true;
    bool top = true;
    bool attributes = false;
    bool grid = false;
};

} // namespace kp
