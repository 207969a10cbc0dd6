// kptool dedupe IN OUT, or dedupe [--near N] -o OUT FILE: convert with equal tiles shared, as the editor's
// "Share equal tiles" does, or with tiles within N pixels of a lower kept tile merged into it.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_rewrite.h"

#include "document/near_tiles.h"
#include "document/tile_sharing.h"

#include <iostream>
#include <string>

namespace kptool {

int dedupe(const Args& args) {
    const bool named = args.has("-o");
    if (args.size() != (named ? 1u : 2u))
        return usageError(args.command(), named ? "one word too many: " + args[1] : "OUT is missing");
    const std::string& in = args[0];
    const std::string out = named ? args.value("-o") : args[1];
    const long long near = numberValue(args.value("--near", "0"));
    if (near < 0 || near > kp::kMaxNearDifference)
        return fileError(in, "--near is 0 to " + std::to_string(kp::kMaxNearDifference) + " pixels, not " +
                                 args.value("--near"));
    std::int32_t removed = 0;
    const int status = rewriteKp(in, out, [&](kp::KpDocument& doc) {
        removed = near == 0 ? kp::shareEqualTiles(doc) : kp::mergeNearTiles(doc, int(near));
    });
    if (status == 0)
        std::cout << removed << (removed == 1 ? " tile removed\n" : " tiles removed\n");
    return status;
}

} // namespace kptool
