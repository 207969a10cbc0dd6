// kptool similar [--max N] FILE: the pairs of tiles whose pictures differ in at most N pixels.

#include "kptool/kptool_commands.h"

#include "document/kp_reader.h"
#include "document/near_tiles.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

namespace kptool {

std::optional<int> nearLimit(const std::string& text) {
    int value = 0;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, value);
    if (ec != std::errc() || end != last || value < 0 || value > kp::kMaxNearDifference)
        return std::nullopt;
    return value;
}

int similar(int argc, char** argv) {
    int limit = 16;
    std::string path;
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--max" && i + 1 < argc) {
            const std::optional<int> n = nearLimit(argv[++i]);
            if (!n)
                return usageError("similar");
            limit = *n;
        } else if ((word.size() > 1 && word[0] == '-') || !path.empty()) {
            return usageError("similar");
        } else {
            path = word;
        }
    }
    if (path.empty())
        return usageError("similar");
    kp::KpDocument doc;
    const kp::Status s = kp::readKpFile(path, doc);
    if (!s.ok())
        return fileError(path, s);
    // Every pair of a large bank can be millions of lines: written in large blocks, not line by line.
    std::string text;
    char line[48];
    for (const kp::NearTilePair& p : kp::nearTilePairs(doc.tiles, limit)) {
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
