#pragma once

#include "document/kp_document.h"

#include <QSize>
#include <Qt>

#include <optional>

namespace kp {

// How the terrain list is laid out: one slot per terrain, a thumbnail area at the top of each slot and a
// 24-pixel caption strip under it.
struct ListGeometry {
    int itemPitch = 152;
    int thumbnailHeight = 128;
    int visibleItemCount = 0; // whole slots that fit, refreshed by every list redraw
};

constexpr int kMaxItemPitch = 152;
constexpr int kMinItemPitch = 25;
constexpr int kCaptionHeight = 24;

// What the list's scroll bar should get after a layout.
struct ListScrollRange {
    int maximum = 0;
    // Empty when not even one slot fits: the scroll bar keeps its old page step then.
    std::optional<int> pageStep;
};

// Fits the slots to the list's inner size. Does nothing, and returns nothing, while there are no
// terrains: the pitch and the scroll range keep their last values.
std::optional<ListScrollRange> layoutTerrainList(ListGeometry& geometry, QSize innerSize, int terrainCount);

// Selection by pointer; a press is handled exactly as a move. firstIndex is the index of the terrain in
// the top slot; the index is clamped to the terrains, and is 0 while there are none. Returns false, having
// done nothing, when no button is held; otherwise true, also when other modifiers than Shift left the
// selection alone, because the caller redraws either way.
bool selectByPointer(TerrainSelection& selection, const ListGeometry& geometry, int terrainCount,
                     int firstIndex, qreal y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// The list's scroll value (the terrain in the top slot) that brings item into view: scroll itself when
// the item is already in one of the visible slots, else the one that puts it in the top slot when it lies
// above them, or in the bottom slot when it lies below.
int scrollShowing(int scroll, int visibleItemCount, int item);

// What the caller runs after a key press on the list.
struct ListKeyOutcome {
    bool redraw = false;         // list redraw, viewport update and canvas redraw
    bool editModeUpdate = false; // follows every key press while terrains exist
};

// Selection by keyboard: Up, Down, Page Up and Page Down move the current terrain, or with Shift alone
// the end of the selected run. Pages are the visible item count of the last redraw. The list does not
// scroll with the selection.
ListKeyOutcome selectByKey(TerrainSelection& selection, int visibleItemCount, int terrainCount, int key,
                           Qt::KeyboardModifiers modifiers);

} // namespace kp
