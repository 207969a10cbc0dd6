/*
 * The constructor starts a thread that decodes the file into bands and raises m_rows under the
 * mutex, while the reader repeats waitForRows, row and releaseRowsBefore. Band pointers and pixels
 * are touched without the lock: the decoder writes only rows it has not yet published, so the
 * reader must keep to rows it has waited for. The constructor's size should be the one probe
 * returned, since decode passes it to decodePngRows as the picture's size.
 */
#include "pictures/png_stream.h"

#include "document/byte_source.h"
#include "pictures/large_picture.h"
#include "pictures/picture_heads.h"

#include <QFile>

#include <algorithm>
#include <memory>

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

PngStream::PngStream(const QString& path, QSize size)
    : m_size(size), m_stride(qsizetype(size.width()) * 4),
      m_bands(std::size_t((size.height() + kBandRows - 1) / kBandRows)) {
    m_missing.resize(std::size_t(m_stride));
    auto* missing = reinterpret_cast<QRgb*>(m_missing.data());
    std::fill(missing, missing + size.width(), kSeeThrough);
    // Started last, since decode may use the other members at once.
    m_thread = std::thread([this, path] { decode(path); });
}

PngStream::~PngStream() {
    // Nothing cancels the decoder, so this blocks until decode has returned.
    m_thread.join();
}

bool PngStream::damaged() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_damaged;
}

// The count must not exceed the picture's height: m_rows never passes it, so a larger count would
// wait for ever.
void PngStream::waitForRows(int count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_more.wait(lock, [&] { return m_rows >= count; });
}

const uchar* PngStream::row(int y) const {
    const std::unique_ptr<uchar[]>& band = m_bands[std::size_t(y / kBandRows)];
    return band ? band.get() + m_stride * (y % kBandRows) : m_missing.data();
}

void PngStream::releaseRowsBefore(int y) {
    // Only bands wholly before y go: for y = 70, bands 0 and 1 are freed, and band 2 stays with
    // rows 64 to 69.
    for (int b = 0; b < y / kBandRows; ++b)
        m_bands[std::size_t(b)].reset();
}

uchar* PngStream::bandRow(int y) {
    std::unique_ptr<uchar[]>& band = m_bands[std::size_t(y / kBandRows)];
    if (!band) {
        const int rows = std::min(kBandRows, m_size.height() - y / kBandRows * kBandRows);
        band.reset(new uchar[std::size_t(m_stride) * std::size_t(rows)]);
    }
    return band.get() + m_stride * (y % kBandRows);
}

void PngStream::decode(const QString& path) {
    const int height = m_size.height(), width = m_size.width();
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
            read, PngSize{std::uint32_t(width), std::uint32_t(height)}, [this](int y) { return bandRow(y); },
            [&](int rows) {
                done = rows;
                // Waking the reader once per 32 rows keeps locking rare. The last rows wait for
                // the final publish, so that their count and the verdict on damage arrive
                // together.
                if (rows % 32 == 0 && rows < height)
                    publish(rows, false);
            });
    }
    // What could not be read shows as the see-through colour, and the picture is damaged. Only the rest of
    // a band begun is filled; rows of bands never begun read as the one missing row.
    for (int y = whole ? height : done; y < height && y % kBandRows != 0; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bandRow(y));
        std::fill(line, line + width, kSeeThrough);
    }
    publish(height, !whole);
}

} // namespace kp
