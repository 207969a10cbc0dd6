// kptool dump FILE: the whole tileset as text, for review, version control and scripts.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_whole_file.h"

#include "document/kp_text.h"

#include <cstdio>

namespace kptool {

int dump(const Args& args) {
    const std::string& path = args[0];
    WholeFile file;
    if (kp::Status s = file.read(path); !s.ok())
        return fileError(path, s);
    const kp::Status s = kp::dumpKpText(file.bytes(), [](std::string_view text) {
        return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    });
    if (!s.ok())
        return fileError(path, s);
    if (std::fflush(stdout) != 0)
        return fileError("standard output", "cannot be written");
    return 0;
}

} // namespace kptool
