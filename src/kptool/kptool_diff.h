#pragma once

#include "document/kp_document.h"
#include "document/tileset_diff.h"
#include "kptool/kptool_args.h"

#include <string>

namespace kptool {

// Writes DIR/terrain-N.png for each changed terrain; returns the fault, empty on success. Lives in the
// picture module, which passes it to runDiff.
using DiffPictureWriter = std::string (*)(const std::string& dir, const kp::KpDocument& before,
                                          const kp::KpDocument& after, const kp::TilesetDiff& diff);

// kptool diff on its checked command line; pictures is null in kptool itself, which hands a run with
// --png to the picture module.
int runDiff(const Args& args, DiffPictureWriter pictures);

} // namespace kptool
