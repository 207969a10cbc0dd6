// Feeds arbitrary bytes to the palette file readers, as raw .pal and as anything else. Whatever they
// accept must come back the same through a write and a second read, and a second write must give the
// first one's bytes; whatever they refuse must leave the output alone.

#include "import_export/palette_file.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const bool asRawPal : {false, true}) {
        kp::PaletteFile file;
        file.name = "unread";
        if (!kp::readPaletteFile({data, size}, file, asRawPal).ok()) {
            kp::PaletteFile untouched;
            untouched.name = "unread";
            if (!(file == untouched))
                std::abort();
            continue;
        }
        for (const kp::PaletteEntry& e : file.colours)
            if (e.reserved != 0)
                std::abort();
        const std::vector<std::uint8_t> bytes = kp::writePaletteFile(file);
        kp::PaletteFile back;
        if (!kp::readPaletteFile(bytes, back, file.format == kp::PaletteFormat::Raw).ok() || !(back == file))
            std::abort();
        if (kp::writePaletteFile(back) != bytes)
            std::abort();
    }
    return 0;
}
