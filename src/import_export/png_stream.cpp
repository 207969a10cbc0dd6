#include "import_export/png_stream.h"

#include "tile_bank/large_picture.h"

#include <QFile>

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

namespace kp {

namespace {

constexpr QRgb kSeeThrough = 0xFF580000; // red 88, green 0, blue 0

std::uint32_t be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Chunks that leave the pixels as they are stored; a picture with any other (a transparent colour,
// significant bits, a palette) is decoded by Qt.
bool harmless(std::string_view type) {
    static constexpr std::array<std::string_view, 12> kTypes = {
        "IDAT", "IEND", "pHYs", "tEXt", "zTXt", "iTXt", "tIME", "sRGB", "gAMA", "cHRM", "iCCP", "bKGD"};
    for (std::string_view t : kTypes)
        if (t == type)
            return true;
    return false;
}

// A damaged file ends the decoding quietly; the rows it lacks show as the see-through colour.
void quietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void quietWarning(png_structp, png_const_charp) {}

} // namespace

std::optional<QSize> PngStream::probe(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(33);
    const auto* p = reinterpret_cast<const unsigned char*>(head.constData());
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (head.size() < 33 || std::memcmp(p, kSignature, 8) != 0 || be32(p + 8) != 13 ||
        std::memcmp(p + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const std::uint32_t width = be32(p + 16), height = be32(p + 20);
    // 8 or 16 bits a channel, red green blue, no interlace.
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF ||
        (p[24] != 8 && p[24] != 16) || p[25] != 2 || p[28] != 0)
        return std::nullopt;
    // Every chunk whole and harmless, up to IEND.
    qint64 at = 33;
    const qint64 size = file.size();
    for (;;) {
        if (!file.seek(at))
            return std::nullopt;
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return std::nullopt;
        const auto* c = reinterpret_cast<const unsigned char*>(chunk.constData());
        const std::string_view type(chunk.constData() + 4, 4);
        if (!harmless(type))
            return std::nullopt;
        at += 12 + qint64(be32(c));
        if (at > size)
            return std::nullopt;
        if (type == "IEND")
            return QSize(int(width), int(height));
    }
}

PngStream::PngStream(const QString& path, QSize size) : m_image(largePicture(size)) {
    if (m_image.isNull())
        throw std::bad_alloc();
    // Taken once here: the decoding thread writes through these and never through the image itself.
    m_bits = m_image.bits();
    m_stride = m_image.bytesPerLine();
    m_thread = std::thread([this, path] { decode(path); });
}

PngStream::~PngStream() {
    m_thread.join();
}

const QImage& PngStream::waitForRows(int count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_more.wait(lock, [&] { return m_rows >= count; });
    return m_image;
}

void PngStream::decode(const QString& path) {
    const int height = m_image.height(), width = m_image.width();
    // Kept in memory across a jump back from libpng's error handler.
    volatile int done = 0;
    const auto publish = [&](int rows) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_rows = rows;
        }
        m_more.notify_all();
    };
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    png_structp png =
        file ? png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning) : nullptr;
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        if (png_get_image_width(png, info) == png_uint_32(width) &&
            png_get_image_height(png, info) == png_uint_32(height)) {
            // Rows straight into the picture's lines, as blue, green, red, 255; 16-bit levels rounded to
            // the nearest 8-bit level, as a whole decode converted to 8 bits gives them.
            if (png_get_bit_depth(png, info) == 16)
                png_set_scale_16(png);
            png_set_bgr(png);
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
            png_read_update_info(png, info);
            while (done < height) {
                png_read_row(png, m_bits + m_stride * done, nullptr);
                const int rows = done + 1;
                done = rows;
                if (rows % 32 == 0)
                    publish(rows);
            }
        }
    }
    // What could not be read shows as the see-through colour.
    for (int y = done; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_bits + m_stride * y);
        std::fill(line, line + width, kSeeThrough);
    }
    if (png)
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file)
        std::fclose(file);
    publish(height);
}

} // namespace kp
