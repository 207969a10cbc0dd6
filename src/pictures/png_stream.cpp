#include "pictures/png_stream.h"

#include "document/byte_source.h"
#include "pictures/large_picture.h"
#include "pictures/picture_heads.h"

#include <QFile>

#include <algorithm>
#include <memory>
#include <new>

namespace kp {

namespace {

constexpr QRgb kSeeThrough = 0xFF580000; // red 88, green 0, blue 0

} // namespace

std::optional<QSize> PngStream::probe(const QString& path) {
    std::unique_ptr<FileSource> in;
    if (!FileSource::open(QFile::encodeName(path).toStdString(), in).ok())
        return std::nullopt;
    const std::optional<PngSize> size = probeStreamablePng(*in);
    if (!size)
        return std::nullopt;
    return QSize(int(size->width), int(size->height));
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

bool PngStream::damaged() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_damaged;
}

const QImage& PngStream::waitForRows(int count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_more.wait(lock, [&] { return m_rows >= count; });
    return m_image;
}

void PngStream::decode(const QString& path) {
    const int height = m_image.height(), width = m_image.width();
    int done = 0;
    const auto publish = [&](int rows, bool damaged) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_rows = rows;
            m_damaged = damaged;
        }
        m_more.notify_all();
    };
    bool whole = false;
    std::unique_ptr<FileSource> in;
    if (FileSource::open(QFile::encodeName(path).toStdString(), in).ok()) {
        const PngRead read = [&in](std::uint8_t* dst, std::size_t n) {
            const std::size_t take = std::size_t(std::min<std::uint64_t>(n, in->remaining()));
            try {
                in->read(dst, take);
            } catch (const ShortInput&) { // the file shrank meanwhile
                return std::size_t(0);
            }
            return take;
        };
        whole = decodePngRows(
            read, PngSize{std::uint32_t(width), std::uint32_t(height)},
            [this](int y) { return m_bits + m_stride * y; },
            [&](int rows) {
                done = rows;
                if (rows % 32 == 0 && rows < height)
                    publish(rows, false);
            });
    }
    // What could not be read shows as the see-through colour, and the picture is damaged.
    for (int y = whole ? height : done; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_bits + m_stride * y);
        std::fill(line, line + width, kSeeThrough);
    }
    publish(height, !whole);
}

} // namespace kp
