// kptool replace: the editor's replace of a layer from a picture, on the cells under the picture.

#include "kptool/kptool_import.h"

#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "import_export/picture_replace.h"
#include "kptool/kptool_file_error.h"
#include "kptool/kptool_rewrite.h"
#include "pictures/picture_loader.h"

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
    kp::Terrain& terrain = doc.terrains[std::size_t(index)];
    // The picture's size must fit the cells at COL,ROW: checked from its header before its pixels are
    // decoded, and again on the decoded picture.
    const auto misfit = [&](QSize size) -> std::string {
        const int width = size.width(), height = size.height();
        if (width % kp::kTileSide != 0 || height % kp::kTileSide != 0)
            return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels, not a whole number of 32 x 32 cells";
        const int columns = width / kp::kTileSide, rows = height / kp::kTileSide;
        if (column < 0 || row < 0 || column > terrain.width - columns || row > terrain.height - rows)
            return "the picture's " + std::to_string(columns) + " x " + std::to_string(rows) + " cells at " +
                   at + " reach past terrain " + args[1] + " of " + std::to_string(terrain.width) + " x " +
                   std::to_string(terrain.height);
        return {};
    };
    const QString pictureName = QString::fromLocal8Bit(picturePath);
    if (const std::optional<QSize> head = kp::pictureHeadSize(pictureName))
        if (const std::string fault = misfit(*head); !fault.empty())
            return kptool::fileError(picturePath, fault);
    QImage picture;
    if (const std::optional<kp::PromptMessage> failure = kp::loadPictureAsIs(pictureName, picture))
        return kptool::fileError(picturePath, failure->text.toStdString());
    if (const std::string fault = misfit(picture.size()); !fault.empty())
        return kptool::fileError(picturePath, fault);
    const int columns = picture.width() / kp::kTileSide, rows = picture.height() / kp::kTileSide;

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
