// kptool render: terrains as the canvas shows them, as true-colour PNG files.

#include "kptool/kptool_import.h"

#include "canvas/terrain_picture.h"
#include "document/file_io.h"
#include "document/kp_reader.h"
#include "import_export/png_writer.h"
#include "kptool/kptool_file_error.h"
#include "kptool/kptool_rewrite.h"

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// LIST: a comma-separated subset of ground, top, attributes and grid, as the parser checked.
kp::LayerToggles layersNamed(const std::string& list) {
    // Commas around both the list and the name make only whole entries match: "ground,top" becomes
    // ",ground,top,", which holds ",top," but not ",grid,".
    const auto named = [&list](const char* name) {
        return ("," + list + ",").find(std::string(",") + name + ",") != std::string::npos;
    };
    // The values are positional, so their order must stay that of LayerToggles.
    return {named("ground"), named("top"), named("attributes"), named("grid")};
}

// The PNG is built whole in memory, with the encoder asking picture for its rows through the
// callback, and only then written. picture and png must therefore live until the calls using them
// return.
kp::Status renderOne(const std::filesystem::path& out, const kp::KpDocument& doc, int terrain,
                     kp::LayerToggles layers, const QImage& strip, int zoom) {
    kp::TerrainPicture picture(doc, terrain, layers, strip, zoom);
    const std::vector<std::uint8_t> png =
        kp::rgbPngBytes(picture.width(), picture.height(), [&picture](int y) { return picture.rgbRow(y); });
    const kp::ByteSpan pieces[] = {png};
    return kp::writeFileAtomically(out, pieces, kp::Flush::BySystem);
}

} // namespace

int kptoolRender(const kptool::Args& args) {
    const std::string out = args.value("-o");
    const bool all = args.has("--all");
    // FILE alone goes with --all, FILE and TERRAIN without it; past this check args[1] may be read
    // when all is false.
    if (args.size() != (all ? 1u : 2u))
        return kptool::usageError(args.command(), all ? "--all takes no TERRAIN" : "TERRAIN is missing");
    const int zoom = int(kptool::numberValue(args.value("--scale", "1")));
    const kp::LayerToggles layers = layersNamed(args.value("--layers", "ground,top"));
    const std::string& file = args[0];
    kp::KpDocument doc;
    const kp::Status read = kp::readKpFile(file, doc);
    if (!read.ok())
        return kptool::fileError(file, read.error());
    // Loaded once here and shared by every terrain drawn below.
    const QImage strip =
        QImage(QStringLiteral(":/attribute_icons.png")).convertToFormat(QImage::Format_RGB32);

    // For a single terrain OUT is the PNG itself; with --all it is a folder.
    if (!all) {
        const int index = kptool::terrainNamed(doc, args[1]);
        if (index < 0)
            return kptool::fileError(file, kptool::noTerrain(doc, args[1]));
        const kp::Status written = renderOne(out, doc, index, layers, strip, zoom);
        return written.ok() ? 0 : kptool::fileError(out, written.error());
    }
    std::error_code ec;
    // A folder that already exists is no error here, so pictures can be added to it.
    std::filesystem::create_directories(out, ec);
    if (ec || !std::filesystem::is_directory(out))
        return kptool::fileError(out, ec ? ec.message() : "not a folder");
    for (int t = 0; t < doc.terrainCount(); ++t) {
        char name[32];
        // The number is padded to at least three digits: terrain 7 gives terrain-007.png, terrain
        // 1000 gives terrain-1000.png.
        std::snprintf(name, sizeof name, "terrain-%03d.png", t);
        const std::filesystem::path path = std::filesystem::path(out) / name;
        const kp::Status written = renderOne(path, doc, t, layers, strip, zoom);
        // The first failed write ends the run, and the pictures written before it stay in the
        // folder.
        if (!written.ok())
            return kptool::fileError(path.string(), written.error());
    }
    return 0;
}
