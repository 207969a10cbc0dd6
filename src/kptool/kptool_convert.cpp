// kptool convert IN OUT: what opening IN in the editor and saving it as OUT writes.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_rewrite.h"

namespace kptool {

int convert(const Args& args) {
    return rewriteKp(args[0], args[1], [](kp::KpDocument&) {});
}

} // namespace kptool
