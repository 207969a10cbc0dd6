// kptool export: one layer of a whole terrain as the 8-bit BMP the editor writes.

#include "kptool/kptool_commands.h"

#include "import_export/bmp_export.h"
#include "document/kp_reader.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

struct ExportArgs {
    std::string out;
    kp::BmpLayer layer = kp::BmpLayer::Ground;
    std::string file;
    std::string terrain;
};

std::optional<ExportArgs> parse(int argc, char** argv) {
    ExportArgs args;
    std::vector<std::string> positional;
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "-o" && i + 1 < argc) {
            args.out = argv[++i];
        } else if (word == "--layer" && i + 1 < argc) {
            const std::string layer = argv[++i];
            if (layer == "ground")
                args.layer = kp::BmpLayer::Ground;
            else if (layer == "top")
                args.layer = kp::BmpLayer::Top;
            else
                return std::nullopt;
        } else if (word.size() > 1 && word[0] == '-') {
            return std::nullopt;
        } else {
            positional.push_back(word);
        }
    }
    if (args.out.empty() || positional.size() != 2)
        return std::nullopt;
    args.file = positional[0];
    args.terrain = positional[1];
    return args;
}

} // namespace

namespace kptool {

int exportLayer(int argc, char** argv) {
    const std::optional<ExportArgs> args = parse(argc, argv);
    if (!args)
        return usageError("export");
    kp::KpDocument doc;
    const kp::Status read = kp::readKpFile(args->file, doc);
    if (!read.ok())
        return fileError(args->file, read);

    int index = -1;
    const char* first = args->terrain.data();
    const char* last = first + args->terrain.size();
    const auto [end, ec] = std::from_chars(first, last, index);
    if (ec != std::errc() || end != last || index < 0 || index >= doc.terrainCount())
        return fileError(args->file, "no terrain " + args->terrain + " (it has " +
                                         std::to_string(doc.terrainCount()) + ")");

    // Every cell selected: the picture is the whole terrain whichever way the border option stands.
    const kp::Terrain& terrain = doc.terrains[std::size_t(index)];
    const std::vector<std::uint8_t> all(terrain.cellCount(), 1);
    const auto write = kp::namesPng(args->out) ? &kp::writeLayerPng : &kp::writeLayerBmp;
    const kp::Status written = write(args->out, doc, terrain, all, args->layer, true);
    if (!written.ok())
        return fileError(args->out, written);
    return 0;
}

} // namespace kptool
