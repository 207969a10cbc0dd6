#include "pixel_edit/pixel_clip_mime.h"

#include "import_export/picture_loader.h"
#include "pixel_edit/pixel_selection.h"

#include <QBuffer>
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
    if (data->hasFormat(ours)) {
        Palette theirs{};
        if (const std::optional<QImage> pixels = decodePixelClip(data->data(ours), &theirs))
            content.pixels = theirs == palette ? *pixels : pixelsInPalette(*pixels, palette);
        return content;
    }
    QImage picture;
    if (data->hasFormat(kPixelsPng)) {
        content.refused = decodePictureBytes(data->data(kPixelsPng), picture);
        if (content.refused)
            return content;
    } else if (data->hasImage()) {
        picture = qvariant_cast<QImage>(data->imageData());
    }
    if (!picture.isNull())
        content.pixels = pixelsInPalette(picture, palette);
    return content;
}

} // namespace kp
