#pragma once

#include "document/kp_document.h"
#include "document/status.h"

#include <filesystem>
#include <string>

namespace kp {

enum class MergeResult { Merged, Failed, Stopped };

// What a merge tells whoever runs it, with no picture library needed: kptool merges without Qt.
class MergeProgress {
public:
    virtual ~MergeProgress() = default;
    virtual void caption(const std::string& text) { (void)text; }
    // Lets the event loop run once. False when the window is gone and the merge must stop at once.
    virtual bool turn() { return true; }
    // The file's palette differs from the document's: its tiles are about to be mapped with Dither.
    virtual void paletteDiffers() {}
};

// Appends the terrains of the KP file at path (either layout) to the document. The file's unused tiles
// are dropped; its tiles are turned upside down when its bitmap-info height differs from the document's,
// and mapped with Dither onto the document's palette when any palette entry differs. Every incoming tile
// equal to a document tile refers to the lowest-numbered such tile; the rest are appended. The
// document's palette, bitmap info and terrain-type word never change.
//
// Failed: nothing of the file was added and failure holds the reason. Stopped: the window went away
// while the event loop turned; nothing of the file was added.
MergeResult mergeKpPath(KpDocument& doc, const std::filesystem::path& path, MergeProgress& progress,
                        std::string& failure);

// The same over a file already read.
MergeResult mergeKpDocument(KpDocument& doc, KpDocument incoming, MergeProgress& progress,
                            std::string& failure);

} // namespace kp
