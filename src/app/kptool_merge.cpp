// kptool merge: BASE with the terrains of each OTHER appended, as the editor's merge does, without Qt.

#include "kptool_commands.h"

#include "kp_merge_core.h"
#include "kp_reader.h"
#include "kp_writer.h"

#include <iostream>
#include <string>
#include <vector>

namespace kptool {

int merge(int argc, char** argv) {
    std::string out;
    std::vector<std::string> files;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o") {
            if (i + 1 >= argc)
                return usageError("merge");
            out = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError("merge");
        } else {
            files.push_back(arg);
        }
    }
    if (out.empty() || files.size() < 2)
        return usageError("merge");
    // BASE is read as the editor opens it: the terrain type settles on one of the selector's four entries.
    kp::KpDocument doc;
    const kp::Status read = kp::readKpFile(files[0], doc);
    if (!read.ok())
        return fileError(files[0], read.error());
    doc.terrainType = kp::normalisedTerrainType(doc.terrainType);
    kp::MergeProgress quiet;
    for (std::size_t k = 1; k < files.size(); ++k) {
        std::string failure;
        if (kp::mergeKpPath(doc, files[k], quiet, failure) != kp::MergeResult::Merged)
            return fileError(files[k], failure);
    }
    // The inputs stay where they are, so OUT need not be forced to disk before it is replaced.
    const kp::Status written = kp::writeKpFile(out, doc, kp::Flush::BySystem);
    return written.ok() ? 0 : fileError(out, written.error());
}

} // namespace kptool
