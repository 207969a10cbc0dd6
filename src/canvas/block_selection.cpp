/*
 * Keeps the mask of selected cells and changes it with the pointer. With a rectangle tool, press
 * starts a band, drag only moves it, and release applies it to the mask; the Block tool writes
 * single cells at once in all three. Callers run fitTo() first, as the mask may be absent or
 * belong to a terrain of another size.
 */
#include "canvas/block_selection.h"

#include "canvas/mouse_dispatch.h"
#include "document/terrain.h"

#include <algorithm>

namespace kp {

// Also ends a band in progress, whose cells were measured on the old mask.
void BlockSelection::recreate(const Terrain* current) {
    m_mask.reset();
    m_band.inProgress = false;
    if (current && current->width > 0 && current->height > 0)
        m_mask.emplace(current->width, current->height);
}

void BlockSelection::fitTo(const Terrain* current) {
    if (!current) {
        if (m_mask)
            recreate(nullptr);
        return;
    }
    // Only the size is compared, so changing to another terrain of the same size keeps the
    // selection.
    if (!m_mask || !m_mask->fits(*current))
        recreate(current);
}

void BlockSelection::deselect() {
    if (m_mask)
        m_mask->clear();
}

void BlockSelection::selectAll() {
    if (!m_mask)
        return;
    for (int row = 0; row <= m_mask->maxRow(); ++row)
        for (int column = 0; column <= m_mask->maxColumn(); ++column)
            m_mask->set(column, row, true);
}

void BlockSelection::select(const SelectionMask& cells) {
    if (m_mask && cells.maxColumn() == m_mask->maxColumn() && cells.maxRow() == m_mask->maxRow())
        *m_mask = cells;
}

// Needs a mask. The inner max keeps the upper bound from falling below 0, which std::clamp does
// not allow.
void BlockSelection::clamp(int& column, int& row) const {
    column = std::clamp(column, 0, std::max(0, m_mask->maxColumn()));
    row = std::clamp(row, 0, std::max(0, m_mask->maxRow()));
}

// The band starts as the one cell pressed, so a click without a drag still acts on that cell.
void BlockSelection::startBand(int column, int row) {
    m_band.anchorColumn = m_band.farColumn = m_band.left = m_band.right = column;
    m_band.anchorRow = m_band.farRow = m_band.top = m_band.bottom = row;
    m_band.inProgress = true;
}

void BlockSelection::press(int buttons, int column, int row) {
    if (!m_mask)
        return;
    clamp(column, row);
    const bool left = buttons == kLeftButton;
    if (m_tool == SelectionTool::Block) {
        m_mask->set(column, row, left);
        return;
    }
    if (!left) {
        deselect();
        return;
    }
    // A plain rectangle replaces the selection.
    if (m_tool == SelectionTool::Rect)
        m_mask->clear();
    startBand(column, row);
}

bool BlockSelection::drag(int buttons, int column, int row) {
    if (!m_mask)
        return false;
    clamp(column, row);
    SelectionBand& b = m_band;
    b.farColumn = column;
    b.farRow = row;
    // Compared before the stored corner is overwritten, or no move would ever be seen.
    const bool moved = column != b.previousFarColumn || row != b.previousFarRow;
    b.previousFarColumn = column;
    b.previousFarRow = row;
    // Anchor (3, 2) dragged to (1, 4) gives columns 1 to 3 and rows 2 to 4, whichever way the
    // pointer went.
    b.left = std::min(b.anchorColumn, column);
    b.right = std::max(b.anchorColumn, column);
    b.top = std::min(b.anchorRow, row);
    b.bottom = std::max(b.anchorRow, row);
    if (rectangleTool())
        return b.inProgress && moved;

    m_mask->set(column, row, buttons == kLeftButton);
    const bool otherCell = column != b.previousSingleColumn || row != b.previousSingleRow;
    b.previousSingleColumn = column;
    b.previousSingleRow = row;
    return otherCell || moved;
}

// Combines the band with the mask, both edges included. Rect can share OrRect's branch because
// press() has already cleared the mask. AndRect is the one tool that changes cells outside the
// band: it clears them and leaves those inside as they were.
void BlockSelection::applyBand() {
    const SelectionBand& b = m_band;
    for (int r = 0; r <= m_mask->maxRow(); ++r)
        for (int c = 0; c <= m_mask->maxColumn(); ++c) {
            const bool inBand = b.contains(c, r);
            switch (m_tool) {
            case SelectionTool::Rect:
            case SelectionTool::OrRect:
                if (inBand)
                    m_mask->set(c, r, true);
                break;
            case SelectionTool::XorRect:
                if (inBand)
                    m_mask->set(c, r, !m_mask->selected(c, r));
                break;
            case SelectionTool::MinusRect:
                if (inBand)
                    m_mask->set(c, r, false);
                break;
            case SelectionTool::AndRect:
                if (!inBand)
                    m_mask->set(c, r, false);
                break;
            // Not reached from release(), which deals with this tool and returns first.
            case SelectionTool::Block:
                break;
            }
        }
}

void BlockSelection::release(int buttons, int column, int row) {
    if (!m_mask)
        return;
    if (m_tool == SelectionTool::Block) {
        clamp(column, row);
        m_mask->set(column, row, buttons == kLeftButton);
        return;
    }
    // The band is the one the last drag computed; where the button comes up does not matter.
    if (!m_band.inProgress)
        return;
    applyBand();
    m_band.inProgress = false;
}

} // namespace kp
