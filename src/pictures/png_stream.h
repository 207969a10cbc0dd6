#pragma once

#include <QImage>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kp {

// Decodes a PNG of 8- or 16-bit red, green and blue that is not interlaced on a thread of its own, a row
// at a time, so that the rows decoded so far can be used while the rest are still being decoded. Only such a
// file whose chunks cannot change what its pixels show is taken; any other picture is left to Qt.
class PngStream {
public:
    // The picture's size when the file is one this class decodes.
    static std::optional<QSize> probe(const QString& path);

    PngStream(const QString& path, QSize size);
    ~PngStream();
    PngStream(const PngStream&) = delete;
    PngStream& operator=(const PngStream&) = delete;

    // Waits until the first count rows are there. Rows the file turns out not to hold are the see-through
    // colour, and the picture counts as damaged.
    void waitForRows(int count);
    // Row y, waited for and not yet released, as blue, green, red, 255 (a scan line of Format_RGB32).
    const uchar* row(int y) const;
    // The rows before y are no longer needed. Rows live in bands of 32, made as the decoder reaches them
    // and given back here, so the memory follows what the file holds and what is being cut, never the
    // size its header claims.
    void releaseRowsBefore(int y);
    // Whether decoding failed before the rows waited for were all read (a checksum, a filter byte or the
    // compressed data wrong, or rows missing); a damaged picture is refused, never used.
    bool damaged();

private:
    void decode(const QString& path);

    static constexpr int kBandRows = 32;
    uchar* bandRow(int y);

    QSize m_size;
    qsizetype m_stride = 0;
    // One entry a band, made up front (a few hundred pointers at most); each band is made by the decoding
    // thread before it publishes the band's first row, and dropped by the reader once it is past it.
    std::vector<std::unique_ptr<uchar[]>> m_bands;
    std::vector<uchar> m_missing; // one row of the see-through colour, for rows never decoded
    std::mutex m_mutex;
    std::condition_variable m_more;
    int m_rows = 0;
    bool m_damaged = false;
    std::thread m_thread;
};

} // namespace kp
