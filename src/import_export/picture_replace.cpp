/*
 * Turns a picture into palette indices and puts them in place of one layer of a terrain's selected
 * cells. The variant that takes a path loads the picture and passes it to the variant that takes
 * an image, which converts the pixels and leaves the change itself to replaceLayerCells. The size
 * is checked against the header where one can be read and again on the decoded image, so only a
 * picture that covers the region exactly is converted. Failures travel back as a message in the
 * result; no box is shown from here.
 */
#include "import_export/picture_replace.h"

#include "palettes/dither.h"
#include "pictures/picture_loader.h"

#include <QCoreApplication>

namespace kp {

namespace {

// Both ways through pictureIndices use this one limit, so what counts as see-through does not
// depend on which of them a picture takes.
constexpr int kOpaqueFrom = 128;

// Index i must mean the same colour in the picture and in the palette for all 256 entries; a
// shorter table fails even if its colours agree. Alpha is not compared, so the caller has to look
// at it separately.
bool holdsPaletteInOrder(const QImage& image, const Palette& palette) {
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() != 256)
        return false;
    const QList<QRgb> table = image.colorTable();
    for (std::size_t i = 0; i < 256; ++i) {
        const PaletteEntry& e = palette[i];
        const QRgb c = table[qsizetype(i)];
        if (qRed(c) != e.red || qGreen(c) != e.green || qBlue(c) != e.blue)
            return false;
    }
    return true;
}

PromptMessage warning(const QString& text) {
    return {text, replaceTitle(), PromptIcon::Warning};
}

// Why a picture of this size cannot replace the layer of the selected cells, if it cannot.
std::optional<PictureReplaceResult> sizeMisfit(const KpDocument& doc, int terrain,
                                               std::span<const std::uint8_t> selected, bool clipBorder,
                                               QSize size) {
    // This check has to come before doc.terrains is indexed. replaceLayerFromImage relies on it as
    // well, since it indexes with the same number afterwards.
    if (terrain < 0 || terrain >= doc.terrainCount())
        return PictureReplaceResult{ReplaceStatus::WrongSize, warning(QCoreApplication::translate(
                                                                  "kp::PictureReplace", "Error: No tiles!"))};
    const std::optional<CellRegion> region =
        layerRegion(doc.terrains[std::size_t(terrain)], selected, clipBorder);
    if (!region)
        return PictureReplaceResult{ReplaceStatus::WrongSize,
                                    warning(QCoreApplication::translate(
                                        "kp::PictureReplace", "Error: You should select at least 1 block."))};
    // Both sides must match exactly, with no scaling or cropping: at a tile side of 32, a region
    // of 3 columns and 2 rows takes 96 x 64 pixels.
    const int width = region->columns * kTileSide, height = region->rows * kTileSide;
    if (size.width() != width || size.height() != height)
        return PictureReplaceResult{
            ReplaceStatus::WrongSize,
            warning(QCoreApplication::translate("kp::PictureReplace",
                                                "The picture is %1 x %2 pixels, but the cells it replaces "
                                                "take %3 x %4 pixels.")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(width)
                        .arg(height))};
    return std::nullopt;
}

} // namespace

QString replaceTitle() {
    return QCoreApplication::translate("kp::PictureReplace", "Replace from picture");
}

IndexPicture pictureIndices(const QImage& image, const Palette& palette) {
    IndexPicture out{image.width(), image.height(), {}};
    // The sides are widened before they are multiplied, so the product is not computed in int.
    out.indices.resize(std::size_t(out.width) * std::size_t(out.height));
    std::uint8_t* to = out.indices.data();
    if (holdsPaletteInOrder(image, palette)) {
        const QList<QRgb> table = image.colorTable();
        // See-through is decided once per table entry, so the pixel loop needs just a lookup.
        std::array<bool, 256> clear{};
        for (std::size_t i = 0; i < 256; ++i)
            clear[i] = qAlpha(table[qsizetype(i)]) < kOpaqueFrom;
        for (int y = 0; y < out.height; ++y) {
            // Scan lines may carry padding at their end, so each row's start is asked for anew,
            // while the indices are packed without gaps.
            const uchar* line = image.constScanLine(y);
            for (int x = 0; x < out.width; ++x)
                *to++ = clear[line[x]] ? 0 : line[x];
        }
        return out;
    }
    // ARGB32 gives every source format one layout that can be read as QRgb, with colours not
    // multiplied by alpha.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    DitherCache cache;
    for (int y = 0; y < out.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < out.width; ++x) {
            const QRgb c = line[x];
            const PaletteEntry colour{std::uint8_t(qBlue(c)), std::uint8_t(qGreen(c)), std::uint8_t(qRed(c)),
                                      0};
            *to++ = qAlpha(c) < kOpaqueFrom ? 0 : std::uint8_t(Dither(x, y, colour, palette, cache));
        }
    }
    return out;
}

PictureReplaceResult replaceLayerFromPicture(KpDocument& doc, int terrain,
                                             std::span<const std::uint8_t> selected, BmpLayer layer,
                                             bool clipBorder, const QString& path) {
    // A picture whose header alone rules it out is refused before its pixels cost any memory or time.
    if (const std::optional<QSize> head = pictureHeadSize(path))
        if (std::optional<PictureReplaceResult> misfit =
                sizeMisfit(doc, terrain, selected, clipBorder, *head))
            return *misfit;
    // A picture whose header gave no size gets this far unchecked; its size is then tested after
    // decoding.
    QImage image;
    if (std::optional<PromptMessage> failure = loadPictureAsIs(path, image)) {
        // The loader's messages carry titles of their own, which are replaced so that the user
        // sees the title of this operation.
        failure->title = replaceTitle();
        return {ReplaceStatus::WrongSize, failure};
    }
    return replaceLayerFromImage(doc, terrain, selected, layer, clipBorder, image);
}

PictureReplaceResult replaceLayerFromImage(KpDocument& doc, int terrain,
                                           std::span<const std::uint8_t> selected, BmpLayer layer,
                                           bool clipBorder, const QImage& image) {
    if (std::optional<PictureReplaceResult> misfit =
            sizeMisfit(doc, terrain, selected, clipBorder, image.size()))
        return *misfit;
    // The region exists here: sizeMisfit has already returned for the same arguments if there was
    // none.
    const std::optional<CellRegion> region =
        layerRegion(doc.terrains[std::size_t(terrain)], selected, clipBorder);
    const ReplaceResult result =
        replaceLayerCells(doc, terrain, selected, layer, *region, pictureIndices(image, doc.palette()));
    // Only this status gets a message; any other is passed on without one.
    if (result.status == ReplaceStatus::TooManyTiles)
        return {result.status, warning(QCoreApplication::translate(
                                           "kp::PictureReplace",
                                           "The picture would need %1 tiles, but a KP file holds at most %2.")
                                           .arg(result.tilesNeeded)
                                           .arg(kMaxTileCount))};
    return {result.status, std::nullopt};
}

} // namespace kp
