// kptool build -o OUT TEXT: the KP file a text made by dump stands for, byte for byte.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_whole_file.h"

#include "document/file_io.h"
#include "document/kp_text.h"

#include <string_view>

namespace kptool {

int build(int argc, char** argv) {
    std::string out, text;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc && out.empty())
            out = argv[++i];
        else if (arg != "-" && arg.size() > 1 && arg[0] == '-')
            return usageError("build");
        else if (text.empty())
            text = arg;
        else
            return usageError("build");
    }
    if (out.empty() || text.empty())
        return usageError("build");
    std::vector<std::uint8_t> input;
    if (kp::Status s = readWholeFile(text, input); !s.ok())
        return fileError(text, s);
    std::vector<std::uint8_t> bytes;
    const std::string_view chars(reinterpret_cast<const char*>(input.data()), input.size());
    if (kp::Status s = kp::buildKpText(chars, bytes); !s.ok())
        return fileError(text == "-" ? "standard input" : text, s);
    input = {};
    const kp::ByteSpan pieces[] = {bytes};
    if (kp::Status s = kp::writeFileAtomically(out, pieces, kp::Flush::BySystem); !s.ok())
        return fileError(out, s);
    return 0;
}

} // namespace kptool
