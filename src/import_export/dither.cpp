#include "dither.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace kp {

namespace {

constexpr int kInitialBits = 12;

const std::array<float, 256>& linearTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[std::size_t(i)] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

float labF(double t) {
    constexpr double kEpsilon = 216.0 / 24389.0;
    constexpr double kKappa = 24389.0 / 27.0;
    return float(t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0);
}

// The classic 8 x 8 Bayer matrix, 0..63.
constexpr std::array<std::array<std::uint8_t, 8>, 8> kBayer = [] {
    std::array<std::array<std::uint8_t, 8>, 8> m{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            int v = 0;
            for (int bit = 0; bit < 3; ++bit) {
                const int xb = (x >> bit) & 1, yb = (y >> bit) & 1;
                v |= ((xb ^ yb) << (5 - 2 * bit)) | (yb << (4 - 2 * bit));
            }
            m[std::size_t(y)][std::size_t(x)] = std::uint8_t(v);
        }
    return m;
}();

// How far the ordered mode may move a channel, in steps of the 0..255 scale.
constexpr int kOrderedSpread = 32;

} // namespace

std::array<float, 3> cielab(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const auto& lin = linearTable();
    const double r = lin[red], g = lin[green], b = lin[blue];
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const float fx = labF(x), fy = labF(y), fz = labF(z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

DitherCache::Lab DitherCache::toLab(std::uint32_t rgb) {
    const auto lab = cielab(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
    return {lab[0], lab[1], lab[2]};
}

void DitherCache::bind(const Palette& palette) {
    m_bound = &palette;
    m_keys.assign(std::size_t(1) << kInitialBits, 0);
    m_values.assign(m_keys.size(), 0);
    m_mask = m_keys.size() - 1;
    m_shift = 32 - kInitialBits;
    m_count = 0;
    // From the top down, so a colour held twice ends on its lowest entry.
    for (int i = 255; i >= 0; --i) {
        const PaletteEntry& e = palette[std::size_t(i)];
        const std::uint32_t rgb = std::uint32_t(e.red) << 16 | std::uint32_t(e.green) << 8 | e.blue;
        remember(rgb, std::uint16_t(kExact | (i + 1)));
        m_lab[std::size_t(i)] = toLab(rgb);
    }
    m_byLightness.resize(256);
    for (int i = 0; i < 256; ++i)
        m_byLightness[std::size_t(i)] = std::uint8_t(i);
    std::stable_sort(m_byLightness.begin(), m_byLightness.end(),
                     [this](std::uint8_t a, std::uint8_t b) { return m_lab[a].l < m_lab[b].l; });
    m_sortedL.resize(256);
    for (std::size_t k = 0; k < 256; ++k)
        m_sortedL[k] = m_lab[m_byLightness[k]].l;
}

void DitherCache::remember(std::uint32_t rgb, std::uint16_t value) {
    const std::uint32_t key = rgb | kUsed;
    std::size_t slot = (key * 0x9E3779B1u) >> m_shift;
    while (m_keys[slot] != 0 && m_keys[slot] != key)
        slot = (slot + 1) & m_mask;
    if (m_keys[slot] == 0)
        ++m_count;
    m_keys[slot] = key;
    m_values[slot] = value;
    // Kept at most a quarter full, so a look-up rarely probes more than one slot.
    if (m_count * 4 <= m_keys.size())
        return;
    std::vector<std::uint32_t> keys(m_keys.size() * 2, 0);
    std::vector<std::uint16_t> values(keys.size(), 0);
    keys.swap(m_keys);
    values.swap(m_values);
    m_mask = m_keys.size() - 1;
    --m_shift;
    m_count = 0;
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (keys[k] != 0)
            remember(keys[k] & ~kUsed, values[k]);
}

int DitherCache::learn(std::uint32_t rgb) {
    const int index = nearest(toLab(rgb));
    remember(rgb, std::uint16_t(index + 1));
    return index;
}

int DitherCache::ordered(int x, int y, std::uint32_t rgb) {
    const int offset = ((kBayer[std::size_t(y & 7)][std::size_t(x & 7)] * 2 + 1) * kOrderedSpread) / 128 -
                       kOrderedSpread / 2;
    const auto channel = [offset](std::uint32_t v) {
        return std::uint32_t(std::clamp(int(v) + offset, 0, 255));
    };
    const std::uint32_t moved =
        channel(rgb >> 16 & 0xFF) << 16 | channel(rgb >> 8 & 0xFF) << 8 | channel(rgb & 0xFF);
    const std::uint16_t known = find(moved);
    if (known)
        return (known & kIndexMask) - 1;
    return learn(moved);
}

// Searches outward from the entries of closest lightness; an entry further away in L* alone than the
// best so far cannot win, so most of the palette is never looked at.
int DitherCache::nearest(const Lab& lab) const {
    ++const_cast<DitherCache*>(this)->m_searches;
    float best = std::numeric_limits<float>::infinity();
    int bestIndex = 256;
    const auto consider = [&](std::size_t k) {
        const int i = m_byLightness[k];
        const Lab& p = m_lab[std::size_t(i)];
        const float dl = p.l - lab.l, da = p.a - lab.a, db = p.b - lab.b;
        const float d = dl * dl + da * da + db * db;
        if (d < best || (d == best && i < bestIndex)) {
            best = d;
            bestIndex = i;
        }
    };
    const std::size_t start =
        std::size_t(std::lower_bound(m_sortedL.begin(), m_sortedL.end(), lab.l) - m_sortedL.begin());
    std::size_t up = start;
    std::size_t down = start;
    bool upOpen = up<256, downOpen = down> 0;
    while (upOpen || downOpen) {
        if (upOpen) {
            const float dl = m_sortedL[up] - lab.l;
            if (dl * dl > best)
                upOpen = false;
            else {
                consider(up);
                upOpen = ++up < 256;
            }
        }
        if (downOpen) {
            const float dl = lab.l - m_sortedL[down - 1];
            if (dl * dl > best)
                downOpen = false;
            else {
                consider(down - 1);
                downOpen = --down > 0;
            }
        }
    }
    return bestIndex;
}

} // namespace kp
