#pragma once

#include "document/selection_mask.h"

#include <optional>

namespace kp {

struct Terrain;

// The six ways a drag on the canvas changes the selection, in the order of their buttons.
enum class SelectionTool { Rect, Block, OrRect, XorRect, MinusRect, AndRect };

// The rectangle being dragged, from the anchor cell to the far corner, normalised.
struct SelectionBand {
    int anchorColumn = 0;
    int anchorRow = 0;
    int farColumn = 0;
    int farRow = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool inProgress = false;
    // Seen at the last move, only to skip redraws that would show nothing new.
    int previousFarColumn = 0;
    int previousFarRow = 0;
    int previousSingleColumn = 0;
    int previousSingleRow = 0;

    bool contains(int column, int row) const {
        return column >= left && column <= right && row >= top && row <= bottom;
    }
};

// The selection of block mode: the mask (absent until there is a terrain to select in), the band and
// the chosen tool. Press, drag and release take the pointer's cell unclamped.
class BlockSelection {
public:
    const std::optional<SelectionMask>& mask() const { return m_mask; }
    // The mask for a command that marks cells itself; null when there is none.
    SelectionMask* maskToChange() { return m_mask ? &*m_mask : nullptr; }
    const SelectionBand& band() const { return m_band; }
    SelectionTool tool() const { return m_tool; }
    void setTool(SelectionTool tool) { m_tool = tool; }

    // A new, empty mask for the terrain, or none without one.
    void recreate(const Terrain* current);
    // The one rule that keeps every tool and command inside the current terrain: a mask whose bounds
    // are not the current terrain's size is replaced by an empty one (dropped when no terrain is
    // current). Every use of the mask in block mode goes through here first.
    void fitTo(const Terrain* current);

    void deselect();
    // Every cell of the mask, or exactly the cells of a mask of the same size (others are ignored).
    void selectAll();
    void select(const SelectionMask& cells);
    void press(int buttons, int column, int row);
    // True when the canvas must be redrawn.
    bool drag(int buttons, int column, int row);
    void release(int buttons, int column, int row);

private:
    bool rectangleTool() const { return m_tool != SelectionTool::Block; }
    void clamp(int& column, int& row) const;
    void startBand(int column, int row);
    void applyBand();

    std::optional<SelectionMask> m_mask;
    SelectionBand m_band;
    SelectionTool m_tool = SelectionTool::Rect;
};

} // namespace kp
