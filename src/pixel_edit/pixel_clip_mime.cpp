#include "pixel_edit/pixel_clip_mime.h"

#include "pictures/picture_mime.h"
#include "pixel_edit/pixel_selection.h"
#include "tile_painter/tile_painter.h"

#include <QMimeData>

namespace kp {

QMimeData* pixelClipMimeData(const QImage& pixels, const Palette& palette) {
    // Other programs see the empty colour as transparent.
    return lazyPngMimeData(kPixelsMimeType, encodePixelClip(pixels, palette), [](const QByteArray& bytes) {
        const std::optional<QImage> picture = decodePixelClip(bytes);
        return picture ? withEmptyTransparent(*picture) : QImage();
    });
}

ClipboardPixels pixelsFromClipboard(const QMimeData* data, const Palette& palette) {
    ClipboardPixels content;
    if (!data)
        return content;
    const QString ours = QString::fromLatin1(kPixelsMimeType);
    if (data->hasFormat(ours)) {
        Palette theirs{};
        if (const std::optional<QImage> pixels = decodePixelClip(data->data(ours), &theirs))
            content.pixels = theirs == palette ? *pixels : pixelsInPalette(*pixels, palette);
        return content;
    }
    QImage picture;
    content.refused = clipboardPicture(data, picture);
    if (!picture.isNull())
        content.pixels = pixelsInPalette(picture, palette);
    return content;
}

} // namespace kp
