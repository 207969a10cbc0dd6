#pragma once

#include "import_export/layer_replace.h"
#include "import_export/operation_host.h"

#include <QImage>
#include <QString>

#include <optional>
#include <span>

namespace kp {

// The title of every box the replace from a picture shows.
QString replaceTitle();

// The picture's pixels as indices of the palette. An 8-bit picture whose colour table holds the palette's
// 256 colours in the same order keeps its indices, so an exported layer comes back index for index also
// where two entries share a colour; any other picture goes through Dither. A pixel whose alpha is below
// 128 becomes index 0.
IndexPicture pictureIndices(const QImage& image, const Palette& palette);

struct PictureReplaceResult {
    ReplaceStatus status = ReplaceStatus::Unchanged;
    std::optional<PromptMessage> failure; // what to tell the user when nothing could change
};

// Replaces one layer of the selected cells of a terrain from a picture file, as the editor's buttons do:
// the picture must cover exactly the cells the layer export would write (see layerRegion and
// replaceLayerCells); a picture whose header gives another size is refused before it is decoded. The
// document changes only when the status is Replaced.
PictureReplaceResult replaceLayerFromImage(KpDocument& doc, int terrain,
                                           std::span<const std::uint8_t> selected, BmpLayer layer,
                                           bool clipBorder, const QImage& image);
PictureReplaceResult replaceLayerFromPicture(KpDocument& doc, int terrain,
                                             std::span<const std::uint8_t> selected, BmpLayer layer,
                                             bool clipBorder, const QString& path);

} // namespace kp
