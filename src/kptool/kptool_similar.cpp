// kptool similar [--max N] FILE: the pairs of tiles whose pictures differ in at most N pixels.

#include "kptool/kptool_commands.h"

#include "document/kp_reader.h"
#include "document/near_tiles.h"

#include <cstdio>
#include <string>

namespace kptool {

int similar(const Args& args) {
    const std::string& path = args[0];
    const long long limit = numberValue(args.value("--max", "16"));
    if (limit < 0 || limit > kp::kMaxNearDifference)
        return fileError(path, "--max is 0 to " + std::to_string(kp::kMaxNearDifference) + " pixels, not " +
                                   args.value("--max"));
    kp::KpDocument doc;
    const kp::Status s = kp::readKpFile(path, doc);
    if (!s.ok())
        return fileError(path, s);
    // Every pair of a large bank can be millions of lines: written in large blocks, not line by line.
    std::string text;
    char line[48];
    for (const kp::NearTilePair& p : kp::nearTilePairs(doc.tiles, int(limit))) {
        const int n = std::snprintf(line, sizeof line, "%d %d %d\n", p.first, p.second, p.difference);
        text.append(line, std::size_t(n));
        if (text.size() >= (std::size_t(1) << 16)) {
            std::fwrite(text.data(), 1, text.size(), stdout);
            text.clear();
        }
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : fileError("standard output", "cannot be written");
}

} // namespace kptool
