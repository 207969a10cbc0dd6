#pragma once

#include "document/kp_document.h"

#include <cstdint>
#include <vector>

namespace kp {

struct DocumentContent;

// What one step, undo or redo did to the document and to the editor's terrain selection, as the views
// need to know it. It is worked out by comparing the two versions (their shared blocks tell at once what
// stayed), so no command describes its own change.
struct DocumentChange {
    // The layers of one terrain that changed; terrain counts in the new order.
    struct Layers {
        std::int32_t terrain = 0;
        bool ground = false;
        bool top = false;
        bool attributes = false;
        bool size = false;
        friend bool operator==(const Layers&, const Layers&) = default;
    };

    // A new document came in (open, New, a recovered copy): every view starts over.
    bool replaced = false;
    std::vector<std::int32_t> added;   // terrains, in the new order
    std::vector<std::int32_t> removed; // terrains, in the old order
    bool moved = false;                // terrains kept their content but changed their order
    std::vector<Layers> layers;
    bool tiles = false;
    bool palette = false; // the palette or the rest of the tiles' header
    bool terrainType = false;
    bool selection = false;      // the terrain list's run (current terrain and extent)
    bool currentTerrain = false; // another terrain, or none, is on the canvas now
    bool cells = false;          // the cell selection, or what floats over the canvas
    bool modified = false;       // the file's unsaved state flipped

    static DocumentChange everything();
    // The cell selection, or what floats over the canvas, and nothing else.
    static DocumentChange ofCells() {
        DocumentChange c;
        c.cells = true;
        return c;
    }

    bool terrainsChanged() const { return replaced || !added.empty() || !removed.empty() || moved; }
    // True when terrain (new order) shows something else than before.
    bool touches(std::int32_t terrain) const;
    bool any() const;
    // Everything but the file's saved state and the terrain-type word shows on the canvas; a step that
    // changed nothing still shows it again.
    bool showsOnCanvas() const { return !((modified || terrainType) && !replaced && !terrainsChanged() && layers.empty() && !tiles && !palette && !selection && !currentTerrain && !cells); }
};

// The change from before to after with the terrain selection of each: terrains are matched by the
// blocks their layers share (a moved terrain keeps them), then by place.
DocumentChange compareDocuments(const DocumentContent& before, const TerrainSelection& selectionBefore,
                                const DocumentContent& after, const TerrainSelection& selectionAfter);

} // namespace kp
