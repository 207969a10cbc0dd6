#include "kptool_merge.h"

#include "kp_merge_core.h"
#include "kp_reader.h"
#include "kp_writer.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

int usage(const std::string& why) {
    std::cerr << "kptool: " << why << "\n(see kptool --help)\n";
    return 2;
}

int fail(const std::string& path, const std::string& fault) {
    std::cerr << "kptool: " << path << ": " << fault << '\n';
    return 1;
}

} // namespace

int kptoolMerge(int argc, char** argv) {
    std::string out;
    std::vector<std::string> files;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o") {
            if (i + 1 >= argc)
                return usage("missing value after -o");
            out = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage("unknown option " + arg);
        } else {
            files.push_back(arg);
        }
    }
    if (out.empty() || files.size() < 2)
        return usage("merge needs -o OUT, BASE and at least one other file");
    // BASE is read as the editor opens it: the terrain type settles on one of the selector's four entries.
    kp::KpDocument doc;
    const kp::Status read = kp::readKpFile(files[0], doc);
    if (!read.ok())
        return fail(files[0], read.error());
    doc.terrainType = kp::normalisedTerrainType(doc.terrainType);
    kp::MergeProgress quiet;
    for (std::size_t k = 1; k < files.size(); ++k) {
        std::string failure;
        if (kp::mergeKpPath(doc, files[k], quiet, failure) != kp::MergeResult::Merged)
            return fail(files[k], failure);
    }
    // The inputs stay where they are, so OUT need not be forced to disk before it is replaced.
    const kp::Status written = kp::writeKpFile(out, doc, kp::Flush::BySystem);
    return written.ok() ? 0 : fail(out, written.error());
}
