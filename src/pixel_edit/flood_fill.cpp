#include "flood_fill.h"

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

class Filler {
public:
    Filler(QImage& image, QRgb target, QRgb colour)
        : m_bits(image.bits()), m_stride(image.bytesPerLine()), m_width(image.width()),
          m_height(image.height()), m_target(target), m_colour(colour) {}

    // Fills the run through start and explores from it; false when the yield ended the fill.
    bool run(QPoint start, const FillYield& yield, std::chrono::milliseconds interval) {
        QRgb* line = row(start.y());
        int left = start.x();
        int right = start.x();
        while (left > 0 && line[left - 1] == m_target)
            --left;
        while (right + 1 < m_width && line[right + 1] == m_target)
            ++right;
        fill(start.y(), left, right);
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

    void fill(int y, int left, int right) {
        QRgb* line = row(y);
        std::fill(line + left, line + right + 1, m_colour);
        m_changed |= QRect(QPoint(left, y), QPoint(right, y));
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
            int right = x;
            while (right + 1 < m_width && line[right + 1] == m_target)
                ++right;
            fill(y, left, right);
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
    std::vector<Run> m_pending;
    QRect m_changed;
};

} // namespace

FillOutcome fillPix(QImage& image, QPoint start, QRgb colour, const FillYield& yield,
                    std::chrono::milliseconds interval) {
    if (image.format() != QImage::Format_RGB32 || !image.rect().contains(start))
        return {};
    const QRgb target = reinterpret_cast<const QRgb*>(image.constScanLine(start.y()))[start.x()];
    if (target == colour)
        return {};
    Filler filler(image, target, colour);
    return {true, filler.run(start, yield, interval)};
}

} // namespace kp
