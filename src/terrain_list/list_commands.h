#pragma once

#include "document/kp_document.h"

#include <functional>
#include <optional>

namespace kp {

// The six commands that reorder, copy and delete the selected run of terrains (current ... current +
// extent). None of them touches the tile bank.
enum class ListCommand { Top, Up, Down, Bottom, Copy, Delete };

// The list's scroll bar as the commands see it: the terrain in the top slot and the page step.
struct ListScroll {
    int value = 0;
    int pageStep = 0;
};

// What the caller does after a list command, besides the list and canvas redraws that always follow.
struct ListCommandOutcome {
    int beeps = 0;                    // one beep for each move that could not be made
    std::optional<int> scrollValue;   // a new value for the list's scroll bar
    bool layout = false;              // the terrain count may have changed: lay the list out again
    bool currentTerrainMoved = false; // another terrain may now stand at the current index
};

// Runs one command on the document and the list's selection. Delete asks confirmDelete once, before it
// removes anything, and removes nothing when it returns false; the other commands never call it.
// A current index at or beyond the terrain count (after a delete or an open) only beeps.
ListCommandOutcome runListCommand(ListCommand command, KpDocument& doc, TerrainSelection& selection,
                                  ListScroll scroll, const std::function<bool()>& confirmDelete);

} // namespace kp
