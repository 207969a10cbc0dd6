#include "pictures/picture_mime.h"

#include "pictures/picture_loader.h"

#include <QBuffer>
#include <QMimeData>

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
        std::optional<PromptMessage> refused = decodePictureBytes(data->data(kPng), picture);
        if (refused)
            picture = QImage();
        return refused;
    }
    if (data->hasImage())
        picture = qvariant_cast<QImage>(data->imageData());
    return std::nullopt;
}

} // namespace kp
