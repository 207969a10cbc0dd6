// kptool palette: a document's palette as a GIMP, JASC or Adobe palette file, and back.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_rewrite.h"

#include "document/kp_reader.h"
#include "import_export/palette_file.h"

#include <string>

namespace kptool {

int palette(const Args& args) {
    const std::string out = args.value("-o"), set = args.value("--set");
    const std::string& file = args[0];
    if (args.has("--remap") && !args.has("--set"))
        return usageError(args.command(), "--remap needs --set");

    // Without --set the palette goes out of FILE into OUT. The format follows from OUT's name, so
    // that name is checked before FILE is read.
    if (!args.has("--set")) {
        if (!kp::paletteFormatForPath(out))
            return fileError(out, "a palette file's name ends in .gpl, .pal or .act");
        kp::KpDocument doc;
        const kp::Status read = kp::readKpFile(file, doc);
        if (!read.ok())
            return fileError(file, read);
        const kp::Status written = kp::savePaletteFile(out, doc.palette());
        if (!written.ok())
            return fileError(out, written);
        return 0;
    }

    kp::PaletteFile colours;
    // The palette is loaded before FILE is opened, so a palette that fails to load ends the
    // command with OUT untouched.
    const kp::Status loaded = kp::loadPaletteFile(set, colours);
    if (!loaded.ok())
        return fileError(set, loaded);
    const bool remap = args.has("--remap");
    // rewriteKp calls the lambda before it returns, so the references to colours and remap stay
    // valid; it also reports its own failures and gives the exit code.
    return rewriteKp(file, out,
                     [&](kp::KpDocument& doc) { kp::replacePalette(doc, colours.colours, remap); });
}

} // namespace kptool
