// kptool replace: the editor's replace of a layer from a picture, on the cells under the picture.

#include "kptool/kptool_import.h"

#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "import_export/picture_replace.h"
#include "kptool/kptool_file_error.h"
#include "pictures/picture_loader.h"

#include <QCoreApplication>

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kReplaceUsage =
    "usage: kptool replace -o OUT [--layer ground|top] [--at COL,ROW] FILE TERRAIN PICTURE\n";

int usage() {
    std::cerr << kReplaceUsage;
    return 2;
}

bool parseNumber(const std::string& text, int& value) {
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, value);
    return ec == std::errc() && end == last && value >= 0;
}

} // namespace

int kptoolReplace(int argc, char** argv) {
    std::string out;
    kp::BmpLayer layer = kp::BmpLayer::Ground;
    int column = 0, row = 0;
    std::vector<std::string> positional;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "-o" && hasValue) {
            out = argv[++i];
        } else if (arg == "--layer" && hasValue) {
            const std::string name = argv[++i];
            if (name != "ground" && name != "top")
                return usage();
            layer = name == "top" ? kp::BmpLayer::Top : kp::BmpLayer::Ground;
        } else if (arg == "--at" && hasValue) {
            const std::string at = argv[++i];
            const std::size_t comma = at.find(',');
            if (comma == std::string::npos || !parseNumber(at.substr(0, comma), column) ||
                !parseNumber(at.substr(comma + 1), row))
                return usage();
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage();
        } else {
            positional.push_back(arg);
        }
    }
    if (out.empty() || positional.size() != 3)
        return usage();
    const std::string& file = positional[0];
    const std::string& picturePath = positional[2];

    kp::KpDocument doc;
    const kp::Status read = kp::readKpFile(file, doc);
    if (!read.ok())
        return kptool::fileError(file, read.error());
    doc.terrainType = kp::normalisedTerrainType(doc.terrainType);
    int index = -1;
    if (!parseNumber(positional[1], index) || index >= doc.terrainCount())
        return kptool::fileError(file, "no terrain " + positional[1] + " (it has " +
                                           std::to_string(doc.terrainCount()) + ")");

    // Picture decoders for JPEG, GIF and icons are plug-ins, which want an application object.
    int appArgc = 1;
    char name[] = "kptool";
    char* appArgv[] = {name, nullptr};
    QCoreApplication app(appArgc, appArgv);
    QImage picture;
    if (const std::optional<kp::PromptMessage> failure =
            kp::loadPictureAsIs(QString::fromLocal8Bit(picturePath), picture))
        return kptool::fileError(picturePath, failure->text.toStdString());
    const int width = picture.width(), height = picture.height();
    if (width % kp::kTileSide != 0 || height % kp::kTileSide != 0)
        return kptool::fileError(picturePath, "the picture is " + std::to_string(width) + " x " +
                                                  std::to_string(height) +
                                                  " pixels, not a whole number of 32 x 32 cells");
    kp::Terrain& terrain = doc.terrains[std::size_t(index)];
    const int columns = width / kp::kTileSide, rows = height / kp::kTileSide;
    if (column + columns > terrain.width || row + rows > terrain.height)
        return kptool::fileError(picturePath,
                                 "the picture's " + std::to_string(columns) + " x " + std::to_string(rows) +
                                     " cells at " + std::to_string(column) + "," + std::to_string(row) +
                                     " reach past terrain " + positional[1] + " of " +
                                     std::to_string(terrain.width) + " x " + std::to_string(terrain.height));

    // The cells under the picture selected and the border cut off: the region is the picture's place.
    std::vector<std::uint8_t> selected(terrain.cellCount(), 0);
    for (int r = row; r < row + rows; ++r)
        for (int c = column; c < column + columns; ++c)
            selected[terrain.cellIndex(c, r)] = 1;
    const kp::PictureReplaceResult result =
        kp::replaceLayerFromImage(doc, index, selected, layer, true, picture);
    if (result.failure)
        return kptool::fileError(picturePath, result.failure->text.toStdString());
    const kp::Status written = kp::writeKpFile(out, doc, kp::Flush::BySystem);
    return written.ok() ? 0 : kptool::fileError(out, written.error());
}
