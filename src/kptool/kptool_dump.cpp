// kptool dump FILE: the whole tileset as text, for review, version control and scripts.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_whole_file.h"

#include "document/kp_text.h"

#include <cstdio>

namespace kptool {

int dump(int argc, char** argv) {
    if (argc != 1 || (argv[0][0] == '-' && argv[0][1] != '\0'))
        return usageError("dump");
    WholeFile file;
    if (kp::Status s = file.read(argv[0]); !s.ok())
        return fileError(argv[0], s);
    const kp::Status s = kp::dumpKpText(file.bytes(), [](std::string_view text) {
        return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    });
    if (!s.ok())
        return fileError(argv[0], s);
    if (std::fflush(stdout) != 0)
        return fileError("standard output", "cannot be written");
    return 0;
}

} // namespace kptool
