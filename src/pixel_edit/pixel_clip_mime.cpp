/*
 * Carries pixels to and from the clipboard. Copying offers the program's own bytes together with a
 * PNG made from them on request. Pasting looks for those bytes first and otherwise reads a picture
 * row by row; both ways end in a PixelPatch of indices into the caller's palette. A refusal
 * travels in the result as a message, with the pixels left null.
 */
#include "pixel_edit/pixel_clip_mime.h"

#include "palettes/dither.h"
#include "pictures/picture_mime.h"
#include "pixel_edit/pixel_clip.h"
#include "pixel_edit/pixel_selection.h"
#include "tile_painter/tile_painter.h"

#include <QCoreApplication>
#include <QMimeData>

namespace kp {

QMimeData* pixelClipMimeData(const QImage& pixels, const Palette& palette) {
    return pixelClipMimeData(encodePixelClip(pixels, palette));
}

QMimeData* pixelClipMimeData(const QByteArray& clipBytes) {
    // Other programs see the empty colour as transparent.
    return lazyPngMimeData(kPixelsMimeType, clipBytes, [](const QByteArray& bytes) {
        const std::optional<QImage> picture = decodePixelClip(bytes);
        // Bytes that do not decode give a null image.
        return picture ? withEmptyTransparent(*picture) : QImage();
    });
}

ClipboardPixels pixelsFromClipboard(const QMimeData* data, const Palette& palette) {
    ClipboardPixels content;
    if (!data)
        return content;
    const QString ours = QString::fromLatin1(kPixelsMimeType);
    // Every refusal happens before content.pixels is set, so the returned copy never holds both
    // pixels and a message.
    const auto refuse = [&content](const QString& text) {
        content.refused =
            PromptMessage{text, QCoreApplication::translate("kp::PasteSource", "Paste"), PromptIcon::Warning};
        return content;
    };
    // Once our format is present its result is final: damaged bytes are refused, with no attempt
    // at a picture beside them.
    if (data->hasFormat(ours)) {
        PixelClip clip;
        const QByteArray bytes = data->data(ours);
        const Status read = decodePixelClipBytes(
            {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())}, clip);
        if (!read.ok())
            return refuse(
                QCoreApplication::translate("kp::PasteSource", "The copied pixels cannot be pasted: %1.")
                    .arg(QString::fromStdString(read.error())));
        if (clip.palette != palette) {
            // Each pixel the colour of its index in the clip's palette, through Dither, in place.
            DitherCache cache;
            std::uint8_t* index = clip.indices.data();
            for (int y = 0; y < clip.height; ++y)
                for (int x = 0; x < clip.width; ++x, ++index) {
                    // Each index is read just before it is overwritten, so the clip needs no
                    // second array. The reserved byte is passed as 0, so only the colour counts in
                    // the match.
                    const PaletteEntry& e = clip.palette[*index];
                    *index =
                        std::uint8_t(Dither(x, y, PaletteEntry{e.blue, e.green, e.red, 0}, palette, cache));
                }
        }
        // By now the indices refer to the target palette, copied or dithered, so its colours go
        // with them.
        content.pixels = PixelPatch::ofIndices(QSize(clip.width, clip.height), std::move(clip.indices),
                                               colourTable(palette));
        return content;
    }
    // Empty until the reader reports the size; the row callback dereferences it, so the size must
    // come before the first row.
    std::optional<PixelPatch::Builder> patch;
    DitherCache cache;
    const std::optional<PromptMessage> refused = clipboardPictureRows(
        data, [&](QSize size) { patch.emplace(size, colourTable(palette), kEmptyColor); },
        [&](int y, const QRgb* row) { rowInPalette(row, y, patch->width(), palette, cache, *patch); });
    // Leaving here drops any rows the patch has already taken.
    if (refused)
        return refuse(QCoreApplication::translate("kp::PasteSource",
                                                  "The picture on the clipboard cannot be pasted.\n\n%1")
                          .arg(refused->text));
    // With neither a refusal nor a patch there was no picture, and the null pixels go back without
    // a warning.
    if (patch)
        content.pixels = std::move(*patch).finish();
    return content;
}

} // namespace kp
