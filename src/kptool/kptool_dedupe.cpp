// kptool dedupe IN OUT: convert with equal tiles shared, as the editor's "Share equal tiles" does.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_rewrite.h"

#include "document/tile_sharing.h"

#include <iostream>

namespace kptool {

int dedupe(const Args& args) {
    std::int32_t removed = 0;
    const int status =
        rewriteKp(args[0], args[1], [&removed](kp::KpDocument& doc) { removed = kp::shareEqualTiles(doc); });
    if (status == 0)
        std::cout << removed << (removed == 1 ? " tile removed\n" : " tiles removed\n");
    return status;
}

} // namespace kptool
