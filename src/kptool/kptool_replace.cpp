// kptool replace: the editor's replace of a layer from a picture, on the cells under the picture.

#include "kptool/kptool_import.h"

#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "import_export/picture_loader.h"
#include "import_export/picture_replace.h"
#include "kptool/kptool_file_error.h"
#include "kptool/kptool_rewrite.h"

#include <QCoreApplication>

#include <optional>
#include <string>
#include <vector>

int kptoolReplace(const kptool::Args& args) {
    const std::string out = args.value("-o");
    const kp::BmpLayer layer = args.value("--layer") == "top" ? kp::BmpLayer::Top : kp::BmpLayer::Ground;
    const std::string at = args.value("--at", "0,0");
    const auto [column, row] = kptool::numberPair(at);
    const std::string& file = args[0];
    const std::string& picturePath = args[2];

    kp::KpDocument doc;
    const kp::Status read = kp::readKpFile(file, doc);
    if (!read.ok())
        return kptool::fileError(file, read.error());
    doc.terrainType = kp::normalisedTerrainType(doc.terrainType);
    const int index = kptool::terrainNamed(doc, args[1]);
    if (index < 0)
        return kptool::fileError(file, kptool::noTerrain(doc, args[1]));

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
    if (column < 0 || row < 0 || column > terrain.width - columns || row > terrain.height - rows)
        return kptool::fileError(picturePath,
                                 "the picture's " + std::to_string(columns) + " x " + std::to_string(rows) +
                                     " cells at " + at + " reach past terrain " + args[1] + " of " +
                                     std::to_string(terrain.width) + " x " + std::to_string(terrain.height));

    // The cells under the picture selected and the border cut off: the region is the picture's place.
    std::vector<std::uint8_t> selected(terrain.cellCount(), 0);
    for (int r = int(row); r < row + rows; ++r)
        for (int c = int(column); c < column + columns; ++c)
            selected[terrain.cellIndex(c, r)] = 1;
    const kp::PictureReplaceResult result =
        kp::replaceLayerFromImage(doc, index, selected, layer, true, picture);
    if (result.failure)
        return kptool::fileError(picturePath, result.failure->text.toStdString());
    const kp::Status written = kp::writeKpFile(out, doc, kp::Flush::BySystem);
    return written.ok() ? 0 : kptool::fileError(out, written.error());
}
