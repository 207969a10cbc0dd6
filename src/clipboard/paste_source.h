#pragma once

// What a paste takes from the clipboard, and what it tells the user when it cannot.

#include "clipboard/cell_clip.h"
#include "clipboard/clipboard_mime.h"
#include "document/kp_document.h"
#include "prompts/prompts.h"

#include <optional>

namespace kp {

// The copy a paste places: our cells as they are, or a picture cut into cells in the document's palette
// (the general-purpose one while the document has no terrain, as an import would take). With nothing to
// paste it beeps; with cells or a picture that cannot be pasted it says why; either way nothing comes.
std::optional<CellClip> clipToPaste(ClipboardContent content, const KpDocument& doc, Prompts& prompts);

// Tells the user that a paste would need more tiles than a KP file holds.
void tellTooManyTiles(Prompts& prompts, int tilesNeeded);

} // namespace kp
