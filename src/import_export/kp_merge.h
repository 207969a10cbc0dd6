#pragma once

#include "kp_document.h"
#include "operation_host.h"
#include "status.h"

#include <filesystem>

namespace kp {

enum class MergeResult { Merged, Failed, Stopped };

// Appends the terrains of the KP file at path (either layout) to the document. The file's unused tiles
// are dropped; its tiles are turned upside down when its bitmap-info height differs from the document's,
// and mapped with Dither onto the document's palette when any palette entry differs (the user is told).
// Every incoming tile equal to a document tile refers to the lowest-numbered such tile; the rest are
// appended. The document's palette, bitmap info and terrain-type word never change.
//
// Failed: nothing of the file was added and failure holds the reason. Stopped: the window went away
// while the event loop turned; nothing of the file was added.
MergeResult mergeKpFile(KpDocument& doc, const std::filesystem::path& path, OperationHost& host,
                        std::string& failure);

// The same over a file's bytes already in memory.
MergeResult mergeKp(KpDocument& doc, KpDocument incoming, OperationHost& host, std::string& failure);

} // namespace kp
