// kptool resize -o OUT [--anchor nw|n|ne|w|c|e|sw|s|se] FILE TERRAIN WIDTH HEIGHT: the editor's
// "Terrain size...".

#include "kptool/kptool_commands.h"
#include "kptool/kptool_rewrite.h"

#include "document/terrain_resize.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace {

std::optional<int> number(const std::string& text) {
    int value = 0;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, value);
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

} // namespace

namespace kptool {

int resize(int argc, char** argv) {
    std::string out;
    kp::ResizeAnchor anchor = kp::ResizeAnchor::NorthWest;
    std::vector<std::string> positional;
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "-o" && i + 1 < argc) {
            out = argv[++i];
        } else if (word == "--anchor" && i + 1 < argc) {
            const std::optional<kp::ResizeAnchor> named = kp::resizeAnchorNamed(argv[++i]);
            if (!named)
                return usageError("resize");
            anchor = *named;
        } else if (word.size() > 1 && word[0] == '-') {
            return usageError("resize");
        } else {
            positional.push_back(word);
        }
    }
    if (out.empty() || positional.size() != 4)
        return usageError("resize");
    const std::optional<int> width = number(positional[2]), height = number(positional[3]);
    if (!width || !height)
        return usageError("resize");
    return rewriteKpUnless(positional[0], out, [&](kp::KpDocument& doc) -> std::string {
        const int terrain = terrainNamed(doc, positional[1]);
        if (terrain < 0)
            return noTerrain(doc, positional[1]);
        if (*width < 1 || *width > kp::kMaxTerrainSide || *height < 1 || *height > kp::kMaxTerrainSide)
            return "a terrain is 1 to " + std::to_string(kp::kMaxTerrainSide) + " cells each way, not " +
                   positional[2] + " x " + positional[3];
        // The same size changes nothing, and the file is written as it was read.
        kp::resizeTerrain(doc, terrain, {*width, *height, anchor});
        return {};
    });
}

} // namespace kptool
