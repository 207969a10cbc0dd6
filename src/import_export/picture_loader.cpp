#include "import_export/picture_loader.h"

#include "document/byte_order.h"
#include "import_export/png_stream.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace kp {

namespace {

constexpr QRgb kEmptyColour = 0xFF580000; // red 88, green 0, blue 0
constexpr int kFileHeaderBytes = 14;
// The first 40 bytes of every info header mean the same; the longer ones GIMP and ImageMagick write by
// default only add colour masks and colour-space fields after them.
constexpr std::uint32_t kInfoHeaderSizes[] = {40, 108, 124};
constexpr int kLongestInfoHeader = 124;

PromptMessage loadFailed() {
    return {QCoreApplication::translate("kp::PictureLoader", "Failed to load the picture file."),
            QCoreApplication::translate("kp::PictureLoader", "Load failed."), PromptIcon::Warning};
}

PromptMessage addTiles(const char* text) {
    return {QCoreApplication::translate("kp::PictureLoader", text),
            QCoreApplication::translate("kp::PictureLoader", "Add tiles"), PromptIcon::Warning};
}

PromptMessage tooLarge() {
    return addTiles(QT_TRANSLATE_NOOP(
        "kp::PictureLoader",
        "The picture is too large: it may be at most 8160 pixels (255 cells) wide and high."));
}

bool sideTooLarge(std::int64_t side) {
    return std::llabs(side) > kMaxPictureSide;
}

// The palette a BMP file carries: its colour table, which follows the info header, as stored, as far as
// the header's colour count, the pixel offset and the file reach; the rest black. head holds the file's
// first bytes, up to 1024 of table.
Palette bmpPalette(const QByteArray& file, std::uint32_t tableOffset) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(file.constData());
    const std::uint32_t pixelOffset = getLe32(p + 10);
    const std::uint32_t colourCount = getLe32(p + 46);
    std::int64_t entries = colourCount == 0 ? 256 : std::min<std::uint32_t>(colourCount, 256);
    if (pixelOffset > tableOffset)
        entries = std::min<std::int64_t>(entries, (pixelOffset - tableOffset) / 4);
    entries = std::min<std::int64_t>(entries, (file.size() - std::int64_t(tableOffset)) / 4);
    Palette palette{};
    for (std::int64_t i = 0; i < entries; ++i) {
        const std::uint8_t* e = p + tableOffset + 4 * i;
        palette[std::size_t(i)] = {e[0], e[1], e[2], e[3]};
    }
    return palette;
}

Palette tablePalette(const QImage& image) {
    Palette palette{};
    const QList<QRgb> table = image.colorTable();
    for (qsizetype i = 0; i < table.size() && i < 256; ++i)
        palette[std::size_t(i)] = {std::uint8_t(qBlue(table[i])), std::uint8_t(qGreen(table[i])),
                                   std::uint8_t(qRed(table[i])), 0};
    return palette;
}

// A GIF's colour table: the global one, else the first picture's own; empty when it has neither. Qt
// decodes GIF pictures to true colour, so the table is read from the file.
std::optional<Palette> gifPalette(const QByteArray& file) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(file.constData());
    const qsizetype size = file.size();
    if (size < 13 || !file.startsWith("GIF8"))
        return std::nullopt;
    const auto table = [&](qsizetype at, std::uint8_t flags) -> std::optional<Palette> {
        const qsizetype entries = qsizetype(2) << (flags & 7);
        if (at + 3 * entries > size)
            return std::nullopt;
        Palette palette{};
        for (qsizetype i = 0; i < entries; ++i)
            palette[std::size_t(i)] = {p[at + 3 * i + 2], p[at + 3 * i + 1], p[at + 3 * i], 0};
        return palette;
    };
    if (p[10] & 0x80)
        return table(13, p[10]);
    qsizetype at = 13;
    while (at < size) {
        if (p[at] == 0x2C) { // image descriptor: its flags are its tenth byte
            if (at + 10 > size || !(p[at + 9] & 0x80))
                return std::nullopt;
            return table(at + 10, p[at + 9]);
        }
        if (p[at] != 0x21 || at + 2 >= size) // only extensions may come before the first picture
            return std::nullopt;
        at += 2;
        while (at < size && p[at] != 0)
            at += 1 + p[at];
        ++at;
    }
    return std::nullopt;
}

bool isIndexed(const QImage& image) {
    return image.colorCount() > 0 && image.colorCount() <= 256 && image.depth() <= 8;
}

// The picture as it shows on the working canvas: see-through parts over the see-through colour.
QImage onCanvas(const QImage& decoded) {
    if (isIndexed(decoded)) {
        QImage indexed = decoded.format() == QImage::Format_Indexed8
                             ? decoded
                             : decoded.convertToFormat(QImage::Format_Indexed8);
        const QList<QRgb> table = indexed.colorTable();
        if (std::all_of(table.begin(), table.end(), [](QRgb c) { return qAlpha(c) == 255; }))
            return indexed;
    } else if (!decoded.hasAlphaChannel()) {
        return decoded.convertToFormat(QImage::Format_RGB32);
    }
    QImage canvas(decoded.size(), QImage::Format_RGB32);
    canvas.fill(kEmptyColour);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, decoded);
    painter.end();
    return canvas;
}

std::optional<PromptMessage> decode(QIODevice& device, const QByteArray& format, QImage& image) {
    // The largest picture allowed is 8160 x 8160 at 4 bytes a pixel, over Qt's default limit.
    QImageReader::setAllocationLimit(512);
    QImageReader reader(&device, format);
    if (format.isEmpty())
        reader.setDecideFormatFromContent(true);
    const QSize announced = reader.size();
    if (announced.isValid() && (sideTooLarge(announced.width()) || sideTooLarge(announced.height())))
        return tooLarge();
    if (!reader.read(&image) || image.isNull() || image.width() == 0 || image.height() == 0)
        return loadFailed();
    if (sideTooLarge(image.width()) || sideTooLarge(image.height()))
        return tooLarge();
    return std::nullopt;
}

} // namespace

std::optional<PromptMessage> loadPicture(const QString& path, Picture& out, bool streamPlainBmp) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return loadFailed();
    out = Picture{};
    QImage decoded;
    if (path.right(4).toLower() == QLatin1String(".bmp")) {
        // The headers and the colour table; the pixels are decoded straight from the file.
        const QByteArray head = file.read(kFileHeaderBytes + kLongestInfoHeader + 1024);
        if (head.size() < 2 || head[0] != 'B' || head[1] != 'M')
            return addTiles(QT_TRANSLATE_NOOP("kp::PictureLoader", "Wrong BMP file."));
        const auto* p = reinterpret_cast<const std::uint8_t*>(head.constData());
        const std::uint32_t infoBytes =
            head.size() >= kFileHeaderBytes + 4 ? getLe32(p + kFileHeaderBytes) : 0;
        if (std::find(std::begin(kInfoHeaderSizes), std::end(kInfoHeaderSizes), infoBytes) ==
                std::end(kInfoHeaderSizes) ||
            head.size() < qsizetype(kFileHeaderBytes + infoBytes))
            return addTiles(QT_TRANSLATE_NOOP("kp::PictureLoader", "Unknown BMP format."));
        const std::uint32_t tableOffset = kFileHeaderBytes + infoBytes;
        const std::int32_t width = std::int32_t(getLe32(p + 18));
        const std::int32_t height = std::int32_t(getLe32(p + 22));
        if (width == 0 || height == 0)
            return addTiles(QT_TRANSLATE_NOOP("kp::PictureLoader", "Failed to load the picture file."));
        if (sideTooLarge(width) || sideTooLarge(height))
            return tooLarge();
        const qint64 rowBytes = (qint64(width) * 3 + 3) / 4 * 4;
        const qint64 pixels = getLe32(p + 10);
        if (streamPlainBmp && width > 0 && getLe16(p + 28) == 24 && getLe32(p + 30) == 0 &&
            pixels >= tableOffset && file.size() >= pixels + rowBytes * std::llabs(height)) {
            out.rows = BmpRows{path, pixels, rowBytes, height < 0};
            out.size = QSize(width, int(std::llabs(height)));
            return std::nullopt;
        }
        if (!file.seek(0))
            return loadFailed();
        if (auto failure = decode(file, "bmp", decoded))
            return failure;
        out.eightBit = getLe16(p + 28) == 8;
        if (out.eightBit)
            out.palette = bmpPalette(head, tableOffset);
    } else {
        if (streamPlainBmp) {
            if (const std::optional<QSize> size = PngStream::probe(path)) {
                if (sideTooLarge(size->width()) || sideTooLarge(size->height()))
                    return tooLarge();
                out.png = path;
                out.size = *size;
                return std::nullopt;
            }
        }
        // Only a GIF needs its bytes looked at; any other picture is decoded straight from the file.
        const bool gif = file.peek(4) == "GIF8";
        const QByteArray bytes = gif ? file.readAll() : QByteArray();
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        if (auto failure = decode(gif ? static_cast<QIODevice&>(buffer) : file, QByteArray(), decoded))
            return failure;
        out.eightBit = isIndexed(decoded);
        if (out.eightBit)
            out.palette = tablePalette(decoded);
        else if (const std::optional<Palette> table = gif ? gifPalette(bytes) : std::nullopt) {
            out.eightBit = true;
            out.palette = *table;
        }
    }
    out.image = onCanvas(decoded);
    out.size = out.image.size();
    return std::nullopt;
}

std::optional<PromptMessage> loadPictureAsIs(const QString& path, QImage& out) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return loadFailed();
    return decode(file, QByteArray(), out);
}

QString pictureFilesFilter() {
    // Qt filters are case-sensitive on some systems; the upper-case patterns are hidden with the rest.
    return QCoreApplication::translate(
        "kp::PictureLoader",
        "Picture files (*.bmp *.png *.jpg *.gif *.ico *.cur *.BMP *.PNG *.JPG *.GIF *.ICO *.CUR)");
}

} // namespace kp
