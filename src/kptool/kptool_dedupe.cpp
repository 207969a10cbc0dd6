// kptool dedupe IN OUT, or dedupe [--near N] -o OUT FILE: convert with equal tiles shared, as the editor's
// "Share equal tiles" does, or with tiles within N pixels of a lower kept tile merged into it.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_rewrite.h"

#include "document/near_tiles.h"
#include "document/tile_sharing.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace kptool {

int dedupe(int argc, char** argv) {
    std::string out;
    int limit = 0;
    std::vector<std::string> positional;
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "-o" && i + 1 < argc) {
            out = argv[++i];
        } else if (word == "--near" && i + 1 < argc) {
            const std::optional<int> n = nearLimit(argv[++i]);
            if (!n)
                return usageError("dedupe");
            limit = *n;
        } else if (word.size() > 1 && word[0] == '-') {
            return usageError("dedupe");
        } else {
            positional.push_back(word);
        }
    }
    // Either IN OUT, or FILE with -o OUT.
    if (out.empty() && positional.size() == 2)
        out = positional[1];
    else if (out.empty() || positional.size() != 1)
        return usageError("dedupe");
    std::int32_t removed = 0;
    const int status = rewriteKp(positional[0], out, [&](kp::KpDocument& doc) {
        removed = limit == 0 ? kp::shareEqualTiles(doc) : kp::mergeNearTiles(doc, limit);
    });
    if (status == 0)
        std::cout << removed << (removed == 1 ? " tile removed\n" : " tiles removed\n");
    return status;
}

} // namespace kptool
