#include "pixel_edit/pixel_patch.h"

#include <algorithm>
#include <unordered_map>

namespace kp {

struct PixelPatchData {
    QSize size;
    std::array<QRgb, 256> table{};
    QRgb empty = 0;
    std::vector<std::uint8_t> indices; // row by row
    // Pixel i is the empty colour when bit i % 8 of byte i / 8 is set; none at all while no pixel is.
    std::vector<std::uint8_t> emptyBits;
    // Pixels of more colours than the table holds, in true colour instead of the two above.
    bool isWide = false;
    std::vector<QRgb> wide;

    std::size_t count() const { return std::size_t(size.width()) * std::size_t(size.height()); }
    std::size_t at(int x, int y) const { return std::size_t(y) * std::size_t(size.width()) + std::size_t(x); }
    bool isEmpty(std::size_t i) const {
        return (i >> 3) < emptyBits.size() && (emptyBits[i >> 3] >> (i & 7) & 1);
    }
    // Pixels are marked in order; the bits take memory as far as the last one marked until complete().
    void markEmpty(std::size_t i) {
        if (emptyBits.capacity() == 0)
            emptyBits.reserve((count() + 7) / 8);
        if (emptyBits.size() <= (i >> 3))
            emptyBits.resize((i >> 3) + 1, 0);
        emptyBits[i >> 3] |= std::uint8_t(1u << (i & 7));
    }
    void complete() {
        indices.resize(count());
        if (!emptyBits.empty())
            emptyBits.resize((count() + 7) / 8, 0);
    }
    QRgb colour(std::size_t i) const { return isWide ? wide[i] : isEmpty(i) ? empty : table[indices[i]]; }
};

namespace {

// The patch of the given size whose pixel (x, y) is from's pixel source(x, y).
template <class Source>
std::shared_ptr<PixelPatchData> remapped(const PixelPatchData& from, QSize size, Source source) {
    auto d = std::make_shared<PixelPatchData>();
    d->size = size;
    d->table = from.table;
    d->empty = from.empty;
    d->isWide = from.isWide;
    std::size_t i = 0;
    if (from.isWide) {
        d->wide.resize(d->count());
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                d->wide[i++] = from.wide[source(x, y)];
        return d;
    }
    d->indices.resize(d->count());
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            d->indices[i++] = from.indices[source(x, y)];
    if (!from.emptyBits.empty()) {
        d->emptyBits.assign((d->count() + 7) / 8, 0);
        i = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x, ++i)
                if (from.isEmpty(source(x, y)))
                    d->emptyBits[i >> 3] |= std::uint8_t(1u << (i & 7));
    }
    return d;
}

} // namespace

PixelPatch PixelPatch::ofPicture(const QImage& picture, const QRect& part, QRgb empty) {
    const QRect inside = part & picture.rect();
    if (inside.isEmpty())
        return {};
    const QImage rgb =
        picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    auto d = std::make_shared<PixelPatchData>();
    d->size = inside.size();
    d->empty = empty;
    d->indices.resize(d->count());
    // Colours get table entries as they come; most pictures run in colours, so the last is tried first.
    std::unordered_map<QRgb, std::uint8_t> entries;
    QRgb last = empty;
    std::uint8_t lastEntry = 0;
    std::size_t i = 0;
    for (int y = 0; y < d->size.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(inside.top() + y)) + inside.left();
        for (int x = 0; x < d->size.width(); ++x, ++i) {
            const QRgb c = line[x];
            if (c == empty) {
                d->markEmpty(i);
                continue;
            }
            if (c != last) {
                const auto [at, added] = entries.try_emplace(c, std::uint8_t(entries.size()));
                if (added && entries.size() > d->table.size()) {
                    // More colours than a table holds: true colour, as they are.
                    d->indices = {};
                    d->emptyBits = {};
                    d->isWide = true;
                    d->wide.resize(d->count());
                    for (int row = 0; row < d->size.height(); ++row)
                        std::copy_n(reinterpret_cast<const QRgb*>(rgb.constScanLine(inside.top() + row)) +
                                        inside.left(),
                                    d->size.width(), d->wide.data() + d->at(0, row));
                    return PixelPatch(std::move(d));
                }
                if (added)
                    d->table[at->second] = c;
                last = c;
                lastEntry = at->second;
            }
            d->indices[i] = lastEntry;
        }
    }
    d->complete();
    return PixelPatch(std::move(d));
}

PixelPatch PixelPatch::ofIndices(QSize size, std::vector<std::uint8_t> indices,
                                 const std::array<QRgb, 256>& table) {
    auto d = std::make_shared<PixelPatchData>();
    d->size = size;
    d->table = table;
    d->indices = std::move(indices);
    d->indices.resize(d->count());
    return PixelPatch(std::move(d));
}

PixelPatch::Builder::Builder(QSize size, const std::array<QRgb, 256>& table, QRgb empty)
    : m_d(std::make_shared<PixelPatchData>()) {
    m_d->size = size;
    m_d->table = table;
    m_d->empty = empty;
    // Set aside, not yet used: rows take memory as they come, so a file that claims a large picture and
    // holds little costs little.
    m_d->indices.reserve(m_d->count());
}

int PixelPatch::Builder::width() const {
    return m_d->size.width();
}

std::uint8_t* PixelPatch::Builder::indexRow(int y) {
    const std::size_t end = m_d->at(0, y + 1);
    if (m_d->indices.size() < end)
        m_d->indices.resize(end);
    return m_d->indices.data() + m_d->at(0, y);
}

void PixelPatch::Builder::markEmpty(int x, int y) {
    m_d->markEmpty(m_d->at(x, y));
}

PixelPatch PixelPatch::Builder::finish() && {
    m_d->complete();
    return PixelPatch(std::move(m_d));
}

QSize PixelPatch::size() const {
    return m_d ? m_d->size : QSize();
}

QRgb PixelPatch::pixel(int x, int y) const {
    return m_d->colour(m_d->at(x, y));
}

void PixelPatch::colours(int y, int x, int count, QRgb* out) const {
    const std::size_t first = m_d->at(x, y);
    if (m_d->isWide) {
        std::copy_n(m_d->wide.data() + first, count, out);
        return;
    }
    const std::uint8_t* index = m_d->indices.data() + first;
    for (int k = 0; k < count; ++k)
        out[k] = m_d->table[index[k]];
    if (!m_d->emptyBits.empty())
        for (int k = 0; k < count; ++k)
            if (m_d->isEmpty(first + std::size_t(k)))
                out[k] = m_d->empty;
}

QImage PixelPatch::toImage(const QRect& part) const {
    const QRect inside = part & QRect(QPoint(0, 0), size());
    if (inside.isEmpty())
        return QImage();
    QImage out(inside.size(), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    for (int y = 0; y < inside.height(); ++y)
        colours(inside.top() + y, inside.left(), inside.width(), reinterpret_cast<QRgb*>(out.scanLine(y)));
    return out;
}

PixelPatch PixelPatch::mirrored(bool horizontal) const {
    if (!m_d)
        return {};
    const PixelPatchData& from = *m_d;
    const int w = from.size.width(), h = from.size.height();
    if (horizontal)
        return PixelPatch(remapped(from, from.size, [&](int x, int y) { return from.at(w - 1 - x, y); }));
    return PixelPatch(remapped(from, from.size, [&](int x, int y) { return from.at(x, h - 1 - y); }));
}

PixelPatch PixelPatch::turned(bool clockwise) const {
    if (!m_d)
        return {};
    const PixelPatchData& from = *m_d;
    const int w = from.size.width(), h = from.size.height();
    const QSize size(h, w);
    // Clockwise, the left column read upwards becomes the top row; the other way, the right one downwards.
    if (clockwise)
        return PixelPatch(remapped(from, size, [&](int x, int y) { return from.at(y, h - 1 - x); }));
    return PixelPatch(remapped(from, size, [&](int x, int y) { return from.at(w - 1 - y, x); }));
}

std::size_t PixelPatch::bytes() const {
    return m_d ? m_d->indices.size() + m_d->emptyBits.size() + m_d->wide.size() * sizeof(QRgb) : 0;
}

} // namespace kp
