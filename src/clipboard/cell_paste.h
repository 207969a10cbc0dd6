#pragma once

// Copying cells out of a terrain and pasting them into a document: plain functions over the document,
// with no clipboard and no widgets.

#include "clipboard/cell_clip.h"
#include "document/kp_document.h"
#include "document/selection_mask.h"

#include <QImage>
#include <QPoint>

#include <optional>

namespace kp {

enum class PasteStatus {
    Placed,
    NothingPlaced, // no selected cell of the copy lands inside the terrain
    TooManyTiles,  // the document would need more than kMaxTileCount tiles; nothing changed
};

struct PasteResult {
    PasteStatus status = PasteStatus::NothingPlaced;
    int terrain = -1;                    // the terrain pasted into
    std::optional<SelectionMask> placed; // the cells given the copy's content, the terrain's size
    int tilesNeeded = 0;                 // tiles the document holds afterwards, or would have held
};

// Places the copy's selected cells with its top-left cell on cell at of the terrain; cells falling
// outside are dropped. Each copied tile (mapped onto the document's palette with Dither when the
// palettes differ, and turned into the document's row order) reuses the lowest-numbered equal tile of
// the document, else is appended; tiles no cell names any more are dropped as Apply drops them. Sets
// the modified flag when something was placed.
PasteResult pasteCells(KpDocument& doc, int terrain, const CellClip& clip, QPoint at);

// Appends a terrain of the copy's size holding the copy (cells not selected empty) and pastes into
// it. A document with no terrain first takes the copy's palette, the editor's bitmap-info header and
// the terrain-type word Ostrel, as an import into an empty document does.
PasteResult pasteAsNewTerrain(KpDocument& doc, const CellClip& clip);

// The copy as the canvas shows it at 1x with ground and top on; cells not selected, and pixels with no
// tile, transparent (Format_ARGB32).
QImage clipPicture(const CellClip& clip);

// Pictures wider or higher than this cannot become cells.
constexpr int kMaxPicturePaste = kMaxTerrainSide * kTileSide; // 8160

// A picture taken as cells: cut into 32 x 32 cells from its top-left corner (the part past its edge
// index 0), each pixel mapped onto palette with Dither, alpha below 128 index 0; a block of only index
// 0 gives no tile. Ground layer only, attributes 0, every cell selected. Empty for an empty picture or
// one past kMaxPicturePaste either way.
std::optional<CellClip> clipFromPicture(const QImage& picture, const Palette& palette);

} // namespace kp
