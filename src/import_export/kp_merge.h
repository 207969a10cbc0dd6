#pragma once

#include "import_export/kp_merge_core.h"
#include "import_export/operation_host.h"

namespace kp {

// The merge as the editor runs it: captions in the window's title, the palette message in a box (see
// mergeKpPath).
MergeResult mergeKpFile(KpDocument& doc, const std::filesystem::path& path, OperationHost& host,
                        std::string& failure);
MergeResult mergeKp(KpDocument& doc, KpDocument incoming, OperationHost& host, std::string& failure);

} // namespace kp
