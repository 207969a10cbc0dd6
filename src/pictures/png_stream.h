#pragma once

#include <QImage>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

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

    // Waits until the first count rows are there and returns the picture (Format_RGB32), whose rows from
    // count on may still be being written. Rows the file turns out not to hold are the see-through colour,
    // and the picture counts as damaged.
    const QImage& waitForRows(int count);
    // Whether decoding failed before the rows waited for were all read (a checksum, a filter byte or the
    // compressed data wrong, or rows missing); a damaged picture is refused, never used.
    bool damaged();

private:
    void decode(const QString& path);

    QImage m_image;
    uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
    std::mutex m_mutex;
    std::condition_variable m_more;
    int m_rows = 0;
    bool m_damaged = false;
    std::thread m_thread;
};

} // namespace kp
