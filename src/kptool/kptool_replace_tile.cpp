// kptool replace-tile -o OUT FILE A B: every use of tile A, in both layers of every terrain, becomes a use
// of tile B; the tiles left unused are dropped.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_rewrite.h"

#include "document/tile_replace.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace {

std::optional<long> number(const std::string& text) {
    long value = 0;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, value);
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

} // namespace

namespace kptool {

int replaceTile(int argc, char** argv) {
    std::string out;
    std::vector<std::string> positional;
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "-o" && i + 1 < argc)
            out = argv[++i];
        // A negative number is a tile out of range, not an option.
        else if (word.size() > 1 && word[0] == '-' && !number(word))
            return usageError("replace-tile");
        else
            positional.push_back(word);
    }
    if (out.empty() || positional.size() != 3)
        return usageError("replace-tile");
    const std::optional<long> from = number(positional[1]), to = number(positional[2]);
    if (!from || !to)
        return usageError("replace-tile");
    return rewriteKpUnless(positional[0], out, [&](kp::KpDocument& doc) -> std::string {
        // The tiles are numbered as the file opens, which is as `info --json` lists them.
        for (const long tile : {*from, *to})
            if (tile < 0 || tile >= doc.tileCount())
                return "no tile " + std::to_string(tile) + " (it has " + std::to_string(doc.tileCount()) +
                       ", 0 to " + std::to_string(doc.tileCount() - 1) + ")";
        kp::replaceTileEverywhere(doc, std::int32_t(*from), std::int32_t(*to));
        return {};
    });
}

} // namespace kptool
