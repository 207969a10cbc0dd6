#include "pictures/picture_loader.h"

#include "pictures/file_names.h"

#include "document/byte_order.h"
#include "pictures/picture_heads.h"
#include "pictures/png_stream.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kp {

namespace {

constexpr QRgb kEmptyColour = 0xFF580000; // red 88, green 0, blue 0
constexpr int kFileHeaderBytes = 14;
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

PromptMessage notRegular() {
    return {QStringLiteral("Failed to load the picture file: not a regular file."),
            QStringLiteral("Load failed."), PromptIcon::Warning};
}

// Opens a picture file for reading without ever waiting on a pipe or reading a device: those are refused.
std::optional<PromptMessage> openRegular(const QString& path, QFile& file) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return loadFailed();
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notRegular();
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return loadFailed();
    }
    return std::nullopt;
}

std::uint32_t pngBe32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(u[0]) << 24 | std::uint32_t(u[1]) << 16 | std::uint32_t(u[2]) << 8 | u[3];
}

// False for a PNG file one of whose chunks claims more bytes than the file holds: the decoder would set
// aside memory for what the chunk claims (a text chunk claiming gigabytes) before finding it missing. A
// chunk whose type is not four letters ends the walk too: zeros past the header would otherwise read as
// empty chunks, twelve bytes at a time, through gigabytes of a sparse file. Anything that is not a PNG
// passes.
bool pngChunksFit(QIODevice& device) {
    static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    const QByteArray head = device.peek(8);
    if (head.size() < 8 || std::memcmp(head.constData(), kSignature, 8) != 0)
        return true;
    const qint64 start = device.pos(), size = device.size();
    qint64 at = start + 8;
    bool fits = false;
    for (;;) {
        if (!device.seek(at))
            break;
        const QByteArray chunk = device.read(8);
        if (chunk.size() < 8)
            break;
        const std::uint32_t length = pngBe32(chunk.constData());
        const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
        if (length > 0x7FFFFFFFu || at + 12 + qint64(length) > size ||
            !std::all_of(chunk.constData() + 4, chunk.constData() + 8, letter))
            break;
        at += 12 + qint64(length);
        if (chunk.mid(4, 4) == "IEND") {
            fits = true;
            break;
        }
    }
    device.seek(start);
    return fits;
}

bool sideTooLarge(std::int64_t side) {
    return std::llabs(side) > kMaxPictureSide;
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
    if (!pngChunksFit(device))
        return loadFailed();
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

PromptMessage pictureLoadFailed() {
    return loadFailed();
}

std::optional<PromptMessage> loadPicture(const QString& path, Picture& out, bool streamPlainBmp) {
    out = Picture{};
    QFile file;
    if (auto failure = openRegular(path, file))
        return failure;
    QImage decoded;
    if (path.right(4).toLower() == QLatin1String(".bmp")) {
        // The headers and the colour table; the pixels are decoded straight from the file.
        const QByteArray head = file.read(kFileHeaderBytes + kLongestInfoHeader + 1024);
        if (head.size() < 2 || head[0] != 'B' || head[1] != 'M')
            return addTiles(QT_TRANSLATE_NOOP("kp::PictureLoader", "Wrong BMP file."));
        const std::span<const std::uint8_t> headBytes(reinterpret_cast<const std::uint8_t*>(head.constData()),
                                                      std::size_t(head.size()));
        BmpHead bmp;
        switch (readBmpHead(headBytes, bmp)) {
        case BmpFault::NotBmp:
            return addTiles(QT_TRANSLATE_NOOP("kp::PictureLoader", "Wrong BMP file."));
        case BmpFault::UnknownFormat:
            return addTiles(QT_TRANSLATE_NOOP("kp::PictureLoader", "Unknown BMP format."));
        case BmpFault::EmptyPicture:
            return addTiles(QT_TRANSLATE_NOOP("kp::PictureLoader", "Failed to load the picture file."));
        case BmpFault::None:
            break;
        }
        const std::int32_t width = bmp.width, height = bmp.height;
        if (sideTooLarge(width) || sideTooLarge(height))
            return tooLarge();
        const qint64 rowBytes = (qint64(width) * 3 + 3) / 4 * 4;
        const qint64 pixels = bmp.pixelOffset;
        if (streamPlainBmp && width > 0 && bmp.bitCount == 24 && bmp.compression == 0 &&
            pixels >= bmp.tableOffset && file.size() >= pixels + rowBytes * std::llabs(height)) {
            out.rows = BmpRows{path, pixels, rowBytes, height < 0};
            out.size = QSize(width, int(std::llabs(height)));
            return std::nullopt;
        }
        if (!file.seek(0))
            return loadFailed();
        if (auto failure = decode(file, "bmp", decoded))
            return failure;
        out.eightBit = bmp.bitCount == 8;
        if (out.eightBit)
            out.palette = readBmpPalette(headBytes, bmp);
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

std::optional<QSize> pictureHeadSize(const QString& path) {
    QFile file;
    if (openRegular(path, file))
        return std::nullopt;
    // A BMP file is read by its own rules, whatever Qt makes of it.
    if (path.right(4).toLower() == QLatin1String(".bmp")) {
        const QByteArray head = file.read(kFileHeaderBytes + kLongestInfoHeader);
        BmpHead bmp;
        if (readBmpHead({reinterpret_cast<const std::uint8_t*>(head.constData()), std::size_t(head.size())},
                        bmp) != BmpFault::None ||
            sideTooLarge(bmp.width) || sideTooLarge(bmp.height))
            return std::nullopt;
        return QSize(int(std::llabs(bmp.width)), int(std::llabs(bmp.height)));
    }
    // A PNG's size is in its first chunk, read here: Qt's reader would have libpng read every chunk
    // before the pixels, each as long as it claims (a text chunk claiming gigabytes among them).
    static const char kPngStart[16] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n',
                                       0,      0,   0,   13,  'I',  'H',  'D',    'R'};
    const QByteArray head = file.peek(24);
    if (head.startsWith(QByteArray::fromRawData(kPngStart, 8))) {
        if (head.size() < 24 || !head.startsWith(QByteArray::fromRawData(kPngStart, 16)))
            return std::nullopt;
        const std::uint32_t width = pngBe32(head.constData() + 16), height = pngBe32(head.constData() + 20);
        if (width == 0 || height == 0 || sideTooLarge(width) || sideTooLarge(height))
            return std::nullopt;
        return QSize(int(width), int(height));
    }
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    return size;
}

std::optional<PromptMessage> loadPictureAsIs(const QString& path, QImage& out) {
    QFile file;
    if (auto failure = openRegular(path, file))
        return failure;
    return decode(file, QByteArray(), out);
}

std::optional<PromptMessage> decodePictureBytes(const QByteArray& bytes, QImage& out) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decode(buffer, QByteArray(), out);
}

QString pictureFilesFilter() {
    // Qt filters are case-sensitive on some systems; the upper-case patterns are hidden with the rest.
    return QCoreApplication::translate("kp::PictureLoader", "Picture files (%1)").arg(pictureFilePatterns());
}

} // namespace kp
