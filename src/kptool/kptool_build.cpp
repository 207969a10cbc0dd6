// kptool build -o OUT TEXT: the KP file a text made by dump stands for, byte for byte.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_whole_file.h"

#include "document/file_io.h"
#include "document/kp_text.h"

#include <string_view>

namespace kptool {

int build(const Args& args) {
    const std::string out = args.value("-o");
    const std::string& text = args[0];
    WholeFile input;
    if (kp::Status s = input.read(text); !s.ok())
        return fileError(text, s);
    const std::string_view chars(reinterpret_cast<const char*>(input.bytes().data()), input.bytes().size());
    // The file is written while the text is read; a mistake drops it, leaving any old OUT as it was.
    kp::Status mistake = kp::Status::success();
    const kp::Status written = kp::writeFileAtomicallyRewriting(
        out,
        [&](const kp::ByteWriter& write, const kp::ByteRewriter* rewrite) {
            mistake = kp::buildKpText(
                chars, [&write](std::span<const std::uint8_t> piece) { return write(piece); }, rewrite);
            return mistake.ok();
        },
        kp::Flush::BySystem);
    if (!mistake.ok())
        return fileError(text == "-" ? "standard input" : text, mistake);
    if (!written.ok())
        return fileError(out, written);
    return 0;
}

} // namespace kptool
