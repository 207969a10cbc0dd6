// kptool palette: a document's palette as a GIMP, JASC or Adobe palette file, and back.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_rewrite.h"

#include "document/kp_reader.h"
#include "import_export/palette_file.h"

#include <optional>
#include <string>
#include <vector>

namespace {

struct PaletteArgs {
    std::string out;
    std::string set; // empty: write the palette out
    bool remap = false;
    std::string file;
};

std::optional<PaletteArgs> parse(int argc, char** argv) {
    PaletteArgs args;
    std::vector<std::string> positional;
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "-o" && i + 1 < argc && args.out.empty()) {
            args.out = argv[++i];
        } else if (word == "--set" && i + 1 < argc && args.set.empty()) {
            args.set = argv[++i];
        } else if (word == "--remap") {
            args.remap = true;
        } else if (word.size() > 1 && word[0] == '-') {
            return std::nullopt;
        } else {
            positional.push_back(word);
        }
    }
    if (args.out.empty() || positional.size() != 1 || (args.remap && args.set.empty()))
        return std::nullopt;
    args.file = positional[0];
    return args;
}

} // namespace

namespace kptool {

int palette(int argc, char** argv) {
    const std::optional<PaletteArgs> args = parse(argc, argv);
    if (!args)
        return usageError("palette");

    if (args->set.empty()) {
        if (!kp::paletteFormatForPath(args->out))
            return fileError(args->out, "a palette file's name ends in .gpl, .pal or .act");
        kp::KpDocument doc;
        const kp::Status read = kp::readKpFile(args->file, doc);
        if (!read.ok())
            return fileError(args->file, read);
        const kp::Status written = kp::savePaletteFile(args->out, doc.palette());
        if (!written.ok())
            return fileError(args->out, written);
        return 0;
    }

    kp::PaletteFile colours;
    const kp::Status loaded = kp::loadPaletteFile(args->set, colours);
    if (!loaded.ok())
        return fileError(args->set, loaded);
    return rewriteKp(args->file, args->out, [&](kp::KpDocument& doc) {
        kp::replacePalette(doc, colours.colours, args->remap);
    });
}

} // namespace kptool
