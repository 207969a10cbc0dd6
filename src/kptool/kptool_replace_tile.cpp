// kptool replace-tile -o OUT FILE A B: every use of tile A, in both layers of every terrain, becomes a use
// of tile B; the tiles left unused are dropped.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_rewrite.h"

#include "document/tile_replace.h"

#include <string>

namespace kptool {

int replaceTile(const Args& args) {
    const long long from = numberValue(args[1]), to = numberValue(args[2]);
    return rewriteKpUnless(args[0], args.value("-o"), [&](kp::KpDocument& doc) -> std::string {
        // The tiles are numbered as the file opens, which is as `info --json` lists them.
        for (std::size_t k : {1u, 2u}) {
            const long long tile = numberValue(args[k]);
            if (tile < 0 || tile >= doc.tileCount())
                return "no tile " + args[k] + " (it has " + std::to_string(doc.tileCount()) + ", 0 to " +
                       std::to_string(doc.tileCount() - 1) + ")";
        }
        kp::replaceTileEverywhere(doc, std::int32_t(from), std::int32_t(to));
        return {};
    });
}

} // namespace kptool
