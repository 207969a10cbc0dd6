// kptool render: terrains as the canvas shows them, as true-colour PNG files.

#include "kptool/kptool_import.h"

#include "document/file_io.h"
#include "document/kp_reader.h"
#include "kptool/kptool_file_error.h"
#include "import_export/png_writer.h"
#include "canvas/terrain_picture.h"

#include <QImage>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kRenderUsage =
    "usage: kptool render -o OUT.png [--scale N] [--layers LIST] FILE TERRAIN\n"
    "       kptool render -o DIR --all [--scale N] [--layers LIST] FILE\n";

int usage() {
    std::cerr << kRenderUsage;
    return 2;
}

// LIST: a comma-separated subset of ground, top, attributes and grid.
bool parseLayers(const std::string& list, kp::LayerToggles& layers) {
    layers = {false, false, false, false};
    std::size_t start = 0;
    while (start <= list.size() && !list.empty()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string name = list.substr(start, comma - start);
        if (name == "ground")
            layers.ground = true;
        else if (name == "top")
            layers.top = true;
        else if (name == "attributes")
            layers.attributes = true;
        else if (name == "grid")
            layers.grid = true;
        else
            return false;
        start = comma + 1;
    }
    return true;
}

kp::Status renderOne(const std::filesystem::path& out, const kp::KpDocument& doc, int terrain,
                     kp::LayerToggles layers, const QImage& strip, int zoom) {
    kp::TerrainPicture picture(doc, terrain, layers, strip, zoom);
    const std::vector<std::uint8_t> png =
        kp::rgbPngBytes(picture.width(), picture.height(), [&picture](int y) { return picture.rgbRow(y); });
    const kp::ByteSpan pieces[] = {png};
    return kp::writeFileAtomically(out, pieces, kp::Flush::BySystem);
}

} // namespace

int kptoolRender(int argc, char** argv) {
    std::string out;
    int zoom = 1;
    bool all = false;
    kp::LayerToggles layers{true, true, false, false};
    std::vector<std::string> positional;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "-o" && hasValue) {
            out = argv[++i];
        } else if (arg == "--all") {
            all = true;
        } else if (arg == "--scale" && hasValue) {
            const std::string value = argv[++i];
            const char* last = value.data() + value.size();
            const auto [end, ec] = std::from_chars(value.data(), last, zoom);
            if (ec != std::errc() || end != last ||
                (zoom != 1 && zoom != 2 && zoom != 4 && zoom != 8 && zoom != 16))
                return usage();
        } else if (arg == "--layers" && hasValue) {
            if (!parseLayers(argv[++i], layers))
                return usage();
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage();
        } else {
            positional.push_back(arg);
        }
    }
    if (out.empty() || positional.size() != (all ? 1u : 2u))
        return usage();
    const std::string& file = positional[0];
    kp::KpDocument doc;
    const kp::Status read = kp::readKpFile(file, doc);
    if (!read.ok())
        return kptool::fileError(file, read.error());
    const QImage strip =
        QImage(QStringLiteral(":/attribute_icons.png")).convertToFormat(QImage::Format_RGB32);

    if (!all) {
        int index = -1;
        const std::string& text = positional[1];
        const char* last = text.data() + text.size();
        const auto [end, ec] = std::from_chars(text.data(), last, index);
        if (ec != std::errc() || end != last || index < 0 || index >= doc.terrainCount())
            return kptool::fileError(file, "no terrain " + text + " (it has " +
                                               std::to_string(doc.terrainCount()) + ")");
        const kp::Status written = renderOne(out, doc, index, layers, strip, zoom);
        return written.ok() ? 0 : kptool::fileError(out, written.error());
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec || !std::filesystem::is_directory(out))
        return kptool::fileError(out, ec ? ec.message() : "not a folder");
    for (int t = 0; t < doc.terrainCount(); ++t) {
        char name[32];
        std::snprintf(name, sizeof name, "terrain-%03d.png", t);
        const std::filesystem::path path = std::filesystem::path(out) / name;
        const kp::Status written = renderOne(path, doc, t, layers, strip, zoom);
        if (!written.ok())
            return kptool::fileError(path.string(), written.error());
    }
    return 0;
}
