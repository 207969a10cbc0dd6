#include "pixel_edit/pixel_clip_mime.h"

#include "import_export/picture_loader.h"
#include "pixel_edit/pixel_selection.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMimeData>

namespace kp {

namespace {

const QString kPixelsPng = QStringLiteral("image/png");

// Holds the pixels in our layout; the PNG is made from those bytes the first time it is asked for.
class PixelClipMimeData final : public QMimeData {
public:
    explicit PixelClipMimeData(QByteArray pixels) : m_pixels(std::move(pixels)) {}

    QStringList formats() const override { return {QString::fromLatin1(kPixelsMimeType), kPixelsPng}; }
    bool hasFormat(const QString& mimeType) const override {
        return mimeType == QLatin1String(kPixelsMimeType) || mimeType == kPixelsPng;
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (mimeType == QLatin1String(kPixelsMimeType))
            return m_pixels;
        if (mimeType == kPixelsPng) {
            if (m_png.isEmpty())
                m_png = pngOf(m_pixels);
            return m_png;
        }
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    static QByteArray pngOf(const QByteArray& pixels) {
        const std::optional<QImage> picture = decodePixelClip(pixels);
        if (!picture)
            return {};
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture->save(&buffer, "PNG");
        return png;
    }

    QByteArray m_pixels;
    mutable QByteArray m_png;
};

} // namespace

QMimeData* pixelClipMimeData(const QImage& pixels, const Palette& palette) {
    return new PixelClipMimeData(encodePixelClip(pixels, palette));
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
    if (data->hasFormat(kPixelsPng)) {
        if (const std::optional<PromptMessage> refused = decodePictureBytes(data->data(kPixelsPng), picture))
            return refuse(QCoreApplication::translate("kp::PasteSource",
                                                      "The picture on the clipboard cannot be pasted.\n\n%1")
                              .arg(refused->text));
    } else if (data->hasImage()) {
        picture = qvariant_cast<QImage>(data->imageData());
    }
    if (!picture.isNull())
        content.pixels = pixelsInPalette(std::move(picture), palette);
    return content;
}

} // namespace kp
