#pragma once

#include "document/kp_document.h"
#include "document/status.h"

#include <string>
#include <vector>

namespace kp {

// The three-way merge of two edits, OURS and THEIRS, of a common BASE, as a version-control merge needs
// it. Per palette entry, for the terrain type, and per cell and layer (ground picture, top picture,
// attribute): a change made on one side only is taken, the same change on both sides is taken, and
// different changes on both sides are a conflict where the result keeps OURS. Terrains are matched
// through BASE by content as diffTilesets matches them: one added on one side is added (THEIRS' after
// OURS' own), one removed on one side and untouched on the other is removed, one resized on one side and
// untouched on the other is taken whole from that side; a change of structure against an edit, or two
// different resizes, is one conflict.
//
// The result has OURS' bitmap header and row order; its tiles are the ones its cells use, each picture
// once, numbered in the order OURS, THEIRS, BASE first have them.
struct Merge3Result {
    Status status = Status::success();
    KpDocument doc;
    // One line per conflict: "terrain 3 cell 4,5 ground", "palette entry 17", ...
    std::vector<std::string> conflicts;
    // How many of the result's first tiles are OURS' bank as it is (all of it, or none).
    std::size_t oursTiles = 0;
};
// BASE is taken by value: once the terrains are matched, the result's terrains take the place of its
// own, so that a file of many terrains does not hold four lists of them at once.
Merge3Result mergeTilesets3(KpDocument base, const KpDocument& ours, const KpDocument& theirs);

} // namespace kp
