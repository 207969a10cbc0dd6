/*
 * Offers bytes of a program's own type together with a PNG picture of them, and reads pictures
 * back out of mime data. The offering side draws and encodes the PNG on the first request for it.
 * The reading side hands out either a whole QImage or one row at a time: a PNG that the row
 * decoder accepts is streamed, and anything else is decoded whole and then walked row by row. In
 * both cases begin comes before the first row.
 */
#include "pictures/picture_mime.h"

#include "pictures/picture_heads.h"
#include "pictures/picture_loader.h"

#include <QBuffer>
#include <QMimeData>

#include <algorithm>
#include <cstring>
#include <vector>

namespace kp {

namespace {

const QString kPng = QStringLiteral("image/png");

class LazyPngMimeData final : public QMimeData {
public:
    LazyPngMimeData(const char* ownType, QByteArray ownBytes,
                    std::function<QImage(const QByteArray&)> pictureOf)
        : m_ownType(QString::fromLatin1(ownType)), m_own(std::move(ownBytes)),
          m_pictureOf(std::move(pictureOf)) {}

    QStringList formats() const override { return {m_ownType, kPng}; }
    bool hasFormat(const QString& mimeType) const override {
        return mimeType == m_ownType || mimeType == kPng;
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (mimeType == m_ownType)
            return m_own;
        if (mimeType == kPng) {
            // An empty result is not remembered: if m_pictureOf gives a null picture, the next
            // request calls it again.
            if (m_png.isEmpty())
                m_png = pngOf(m_pictureOf(m_own));
            return m_png;
        }
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    static QByteArray pngOf(const QImage& picture) {
        if (picture.isNull())
            return {};
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return png;
    }

    QString m_ownType;
    QByteArray m_own;
    std::function<QImage(const QByteArray&)> m_pictureOf;
    mutable QByteArray m_png;
};

} // namespace

QMimeData* lazyPngMimeData(const char* ownType, QByteArray ownBytes,
                           std::function<QImage(const QByteArray& ownBytes)> pictureOf) {
    return new LazyPngMimeData(ownType, std::move(ownBytes), std::move(pictureOf));
}

std::optional<PromptMessage> clipboardPicture(const QMimeData* data, QImage& picture) {
    picture = QImage();
    if (!data)
        return std::nullopt;
    if (data->hasFormat(kPng)) {
        // A PNG that is refused ends the search: the image data further down is not tried in its
        // place.
        std::optional<PromptMessage> refused = decodePictureBytes(data->data(kPng), picture);
        // The decoder may already have filled the picture before refusing it, for instance for its
        // size.
        if (refused)
            picture = QImage();
        return refused;
    }
    if (data->hasImage())
        picture = qvariant_cast<QImage>(data->imageData());
    return std::nullopt;
}

namespace {

// A PNG taken a row at a time, when our row decoder reads its kind and it is within the import's limits;
// nothing when it is not, to be decoded whole instead.
std::optional<std::optional<PromptMessage>> pngRows(const QByteArray& png,
                                                    const std::function<void(QSize)>& begin,
                                                    const std::function<void(int y, const QRgb* row)>& row) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(png.constData()),
                                              std::size_t(png.size()));
    SpanSource probe(bytes);
    const std::optional<PngSize> size = probeStreamablePng(probe, true);
    // Compared unsigned, before the casts to int. A side of 8161 goes to the whole decode, which
    // has its own message for it.
    if (!size || size->width > std::uint32_t(kMaxPictureSide) ||
        size->height > std::uint32_t(kMaxPictureSide))
        return std::nullopt;
    const int width = int(size->width);
    begin(QSize(width, int(size->height)));
    // One line serves all rows, so the pointer given to row holds its pixels only during that
    // call.
    std::vector<QRgb> line(static_cast<std::size_t>(width));
    std::size_t at = 0;
    const PngRead read = [&](std::uint8_t* dst, std::size_t n) {
        // At the end of the bytes this gives 0, which the decoder takes as a fault.
        const std::size_t take = std::min(n, bytes.size() - at);
        std::memcpy(dst, bytes.data() + at, take);
        at += take;
        return take;
    };
    const bool whole = decodePngRows(
        read, *size, [&](int) { return reinterpret_cast<std::uint8_t*>(line.data()); },
        [&](int rows) { row(rows - 1, line.data()); }, true);
    // A fault can show after begin and some rows have gone out; the caller must then drop what it
    // received.
    return whole ? std::optional<PromptMessage>() : std::optional<PromptMessage>(pictureLoadFailed());
}

} // namespace

std::optional<PromptMessage> clipboardPictureRows(const QMimeData* data,
                                                  const std::function<void(QSize)>& begin,
                                                  const std::function<void(int y, const QRgb* row)>& row) {
    if (data && data->hasFormat(kPng))
        if (std::optional<std::optional<PromptMessage>> streamed = pngRows(data->data(kPng), begin, row))
            return *streamed;
    QImage picture;
    if (std::optional<PromptMessage> refused = clipboardPicture(data, picture))
        return refused;
    // No picture at all also returns nothing, but begin is never called.
    if (picture.isNull())
        return std::nullopt;
    // Gives these rows the same layout as the streamed ones, with alpha not premultiplied.
    picture.convertTo(QImage::Format_ARGB32);
    begin(picture.size());
    for (int y = 0; y < picture.height(); ++y)
        row(y, reinterpret_cast<const QRgb*>(picture.constScanLine(y)));
    return std::nullopt;
}

} // namespace kp
