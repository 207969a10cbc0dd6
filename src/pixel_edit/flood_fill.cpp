#include "pixel_edit/flood_fill.h"

#include <algorithm>
#include <vector>

namespace kp {

namespace {

// A filled run of row y, pixels left ... right, whose row y + dy is still to be looked at.
struct Run {
    int y;
    int left;
    int right;
    int dy;
};

// The first pixel from..limit - 1 of a line that does not have the target colour (limit when all do).
// Sixteen pixels are checked at a time where they all match, which the compiler vectorises.
int matchRight(const QRgb* line, int from, int limit, QRgb target) {
    constexpr int kBlock = 16;
    int x = from;
    for (; x + kBlock <= limit; x += kBlock) {
        QRgb differs = 0;
        for (int k = 0; k < kBlock; ++k)
            differs |= line[x + k] ^ target;
        if (differs)
            break;
    }
    for (; x < limit && line[x] == target; ++x) {
    }
    return x;
}

// Paints pixels from..limit - 1 of a line while they have the target colour; returns the first pixel not
// painted.
int paintRight(QRgb* line, int from, int limit, QRgb target, QRgb colour) {
    const int end = matchRight(line, from, limit, target);
    std::fill(line + from, line + end, colour);
    return end;
}

class Filler {
public:
    Filler(QImage& image, QRgb target, QRgb colour, raster::WriteObserver* observer)
        : m_bits(image.bits()), m_stride(image.bytesPerLine()), m_width(image.width()),
          m_height(image.height()), m_target(target), m_colour(colour), m_observer(observer) {}

    // Fills the run through start and explores from it; false when the yield ended the fill.
    bool run(QPoint start, const FillYield& yield, std::chrono::milliseconds interval) {
        QRgb* line = row(start.y());
        int left = start.x();
        while (left > 0 && line[left - 1] == m_target)
            --left;
        const int right = paintRun(start.y(), left);
        m_pending.push_back({start.y(), left, right, 1});
        m_pending.push_back({start.y(), left, right, -1});

        using Clock = std::chrono::steady_clock;
        auto lastYield = Clock::now();
        int sinceClock = 0;
        while (!m_pending.empty()) {
            const Run parent = m_pending.back();
            m_pending.pop_back();
            explore(parent);
            if (!yield || ++sinceClock < 64)
                continue;
            sinceClock = 0;
            if (Clock::now() - lastYield < interval)
                continue;
            if (!yield(std::exchange(m_changed, QRect())))
                return false;
            lastYield = Clock::now();
        }
        if (yield && !m_changed.isNull())
            yield(m_changed);
        return true;
    }

private:
    QRgb* row(int y) const { return reinterpret_cast<QRgb*>(m_bits + y * m_stride); }

    // Paints the run of the target colour that starts at left; returns its last pixel.
    int paintRun(int y, int left) {
        QRgb* line = row(y);
        int right;
        if (m_observer) {
            // The observer must see the run before it is painted, so find its end first.
            right = matchRight(line, left, m_width, m_target) - 1;
            m_observer->beforeWrite(y, left, right);
            std::fill(line + left, line + right + 1, m_colour);
        } else {
            right = paintRight(line, left, m_width, m_target, m_colour) - 1;
        }
        m_changed |= QRect(QPoint(left, y), QPoint(right, y));
        return right;
    }

    // Fills the runs of row parent.y + dy that touch the parent's pixels, and queues what lies beyond:
    // the next row on, and the parent's row again where a run reaches past the parent's ends.
    void explore(const Run& parent) {
        const int y = parent.y + parent.dy;
        if (y < 0 || y >= m_height)
            return;
        QRgb* line = row(y);
        int x = parent.left;
        while (x <= parent.right) {
            if (line[x] != m_target) {
                ++x;
                continue;
            }
            int left = x;
            if (x == parent.left)
                while (left > 0 && line[left - 1] == m_target)
                    --left;
            const int right = paintRun(y, left);
            m_pending.push_back({y, left, right, parent.dy});
            if (left < parent.left)
                m_pending.push_back({y, left, parent.left - 1, -parent.dy});
            if (right > parent.right)
                m_pending.push_back({y, parent.right + 1, right, -parent.dy});
            x = right + 2;
        }
    }

    uchar* m_bits;
    qsizetype m_stride;
    int m_width;
    int m_height;
    QRgb m_target;
    QRgb m_colour;
    raster::WriteObserver* m_observer;
    std::vector<Run> m_pending;
    QRect m_changed;
};

} // namespace

FillOutcome fillPix(QImage& image, QPoint start, QRgb colour, const FillYield& yield,
                    std::chrono::milliseconds interval, raster::WriteObserver* observer) {
    if (image.format() != QImage::Format_RGB32 || !image.rect().contains(start))
        return {};
    const QRgb target = reinterpret_cast<const QRgb*>(image.constScanLine(start.y()))[start.x()];
    if (target == colour)
        return {};
    Filler filler(image, target, colour, observer);
    return {true, filler.run(start, yield, interval)};
}

} // namespace kp
