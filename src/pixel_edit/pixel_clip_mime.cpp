#include "pixel_edit/pixel_clip_mime.h"

#include "pictures/picture_mime.h"
#include "pixel_edit/pixel_selection.h"

#include <QCoreApplication>
#include <QMimeData>

namespace kp {

QMimeData* pixelClipMimeData(const QImage& pixels, const Palette& palette) {
    return lazyPngMimeData(kPixelsMimeType, encodePixelClip(pixels, palette),
                           [](const QByteArray& bytes) { return decodePixelClip(bytes).value_or(QImage()); });
}

ClipboardPixels pixelsFromClipboard(const QMimeData* data, const Palette& palette) {
    ClipboardPixels content;
    if (!data)
        return content;
    const QString ours = QString::fromLatin1(kPixelsMimeType);
    const auto refuse = [&content](const QString& text) {
        content.refused =
            PromptMessage{text, QCoreApplication::translate("kp::PasteSource", "Paste"), PromptIcon::Warning};
        return content;
    };
    if (data->hasFormat(ours)) {
        Palette theirs{};
        std::string why;
        std::optional<QImage> pixels = decodePixelClip(data->data(ours), &theirs, &why);
        if (!pixels)
            return refuse(
                QCoreApplication::translate("kp::PasteSource", "The copied pixels cannot be pasted: %1.")
                    .arg(QString::fromStdString(why)));
        content.pixels = theirs == palette ? *pixels : pixelsInPalette(std::move(*pixels), palette);
        return content;
    }
    QImage picture;
    if (const std::optional<PromptMessage> refused = clipboardPicture(data, picture))
        return refuse(QCoreApplication::translate("kp::PasteSource",
                                                  "The picture on the clipboard cannot be pasted.\n\n%1")
                          .arg(refused->text));
    if (!picture.isNull())
        content.pixels = pixelsInPalette(std::move(picture), palette);
    return content;
}

} // namespace kp
