// kptool convert IN OUT: what opening IN in the editor and saving it as OUT writes.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_rewrite.h"

namespace kptool {

int convert(int argc, char** argv) {
    if (argc != 2)
        return usageError("convert");
    return rewriteKp(argv[0], argv[1], [](kp::KpDocument&) {});
}

} // namespace kptool
