#include "dither.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace kp {

namespace {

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

DitherCache::~DitherCache() {
    std::free(m_table);
}

void DitherCache::bind(const Palette& palette) {
    m_bound = &palette;
    // calloc hands out pages the system zeroes only when they are first touched, so a run that meets few
    // colours pays for few of the table's 32 MiB.
    std::free(m_table);
    m_table = static_cast<std::uint16_t*>(std::calloc(std::size_t(1) << 24, sizeof(std::uint16_t)));
    if (!m_table)
        throw std::bad_alloc();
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
    const std::size_t cells = std::size_t(kCellsPerChannel) * kCellsPerChannel * kCellsPerChannel;
    m_cellState.assign(cells, kUnbuilt);
    m_candidates.assign(cells * kMaxCandidates, 0);
}

int DitherCache::learn(std::uint32_t rgb) {
    const int index = nearest(rgb);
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

// The nearest entry among the candidates of the colour's cell, which are in increasing index, so the first
// of equal distances is the lowest entry; the same sums as a search of the whole palette give.
int DitherCache::nearest(std::uint32_t rgb) {
    m_searches.fetch_add(1, std::memory_order_relaxed);
    const std::size_t cell =
        std::size_t((rgb >> (16 + kCellBits)) & (kCellsPerChannel - 1)) << (2 * (8 - kCellBits)) |
        std::size_t((rgb >> (8 + kCellBits)) & (kCellsPerChannel - 1)) << (8 - kCellBits) |
        std::size_t((rgb >> kCellBits) & (kCellsPerChannel - 1));
    std::uint8_t state = std::atomic_ref<std::uint8_t>(m_cellState[cell]).load(std::memory_order_acquire);
    if (state == kUnbuilt)
        state = buildCell(cell);
    if (state == kCrowded)
        return scan(toLab(rgb));
    const std::uint8_t* candidates = m_candidates.data() + cell * kMaxCandidates;
    // A cell inside one entry's reach needs no CIELAB at all.
    if (state == 2)
        return std::atomic_ref<const std::uint8_t>(candidates[0]).load(std::memory_order_relaxed);
    const Lab lab = toLab(rgb);
    float best = std::numeric_limits<float>::infinity();
    int bestIndex = 256;
    for (int k = 0; k < state - 1; ++k) {
        const int i = std::atomic_ref<const std::uint8_t>(candidates[k]).load(std::memory_order_relaxed);
        const Lab& p = m_lab[std::size_t(i)];
        const float dl = p.l - lab.l, da = p.a - lab.a, db = p.b - lab.b;
        const float d = dl * dl + da * da + db * db;
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    return bestIndex;
}

// The entries that can be nearest to some colour of the cell. Each CIELAB coordinate of the cell's colours
// lies in a range worked out from the cell's lowest and highest levels: X, Y and Z grow with every channel
// and f with them, so L* follows f(Y), and a* and b* lie between differences of the ends. An entry whose
// least distance to that box exceeds the largest distance of some other entry can never win.
std::uint8_t DitherCache::buildCell(std::size_t cell) {
    const auto& lin = linearTable();
    const auto level = [](std::size_t c) { return int(c) << kCellBits; };
    const int r0 = level(cell >> (2 * (8 - kCellBits))),
              g0 = level((cell >> (8 - kCellBits)) & (kCellsPerChannel - 1)),
              b0 = level(cell & (kCellsPerChannel - 1));
    constexpr int kSpan = (1 << kCellBits) - 1;
    const auto xyz = [&lin](int r, int g, int b) {
        const double lr = lin[std::size_t(r)], lg = lin[std::size_t(g)], lb = lin[std::size_t(b)];
        return std::array<double, 3>{(0.4124564 * lr + 0.3575761 * lg + 0.1804375 * lb) / 0.95047,
                                     0.2126729 * lr + 0.7151522 * lg + 0.0721750 * lb,
                                     (0.0193339 * lr + 0.1191920 * lg + 0.9503041 * lb) / 1.08883};
    };
    const auto lo = xyz(r0, g0, b0), hi = xyz(r0 + kSpan, g0 + kSpan, b0 + kSpan);
    const double fxLo = labF(lo[0]), fyLo = labF(lo[1]), fzLo = labF(lo[2]);
    const double fxHi = labF(hi[0]), fyHi = labF(hi[1]), fzHi = labF(hi[2]);
    // Room for the rounding of the single-precision coordinates.
    constexpr double kMargin = 1e-3;
    const double boxLo[3] = {116 * fyLo - 16 - kMargin, 500 * (fxLo - fyHi) - kMargin,
                             200 * (fyLo - fzHi) - kMargin};
    const double boxHi[3] = {116 * fyHi - 16 + kMargin, 500 * (fxHi - fyLo) + kMargin,
                             200 * (fyHi - fzLo) + kMargin};

    std::array<double, 256> least{};
    double bestMost = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < 256; ++i) {
        const double v[3] = {m_lab[i].l, m_lab[i].a, m_lab[i].b};
        double near = 0, far = 0;
        for (int k = 0; k < 3; ++k) {
            const double below = boxLo[k] - v[k], above = v[k] - boxHi[k];
            const double gap = std::max({0.0, below, above});
            const double reach = std::max(std::abs(v[k] - boxLo[k]), std::abs(v[k] - boxHi[k]));
            near += gap * gap;
            far += reach * reach;
        }
        least[i] = near;
        bestMost = std::min(bestMost, far);
    }
    const double limit = bestMost * (1 + 1e-6) + kMargin;
    std::uint8_t* out = m_candidates.data() + cell * kMaxCandidates;
    int count = 0;
    for (std::size_t i = 0; i < 256 && count <= kMaxCandidates; ++i)
        if (least[i] <= limit) {
            if (count < kMaxCandidates)
                std::atomic_ref<std::uint8_t>(out[count]).store(std::uint8_t(i), std::memory_order_relaxed);
            ++count;
        }
    const std::uint8_t state = count > kMaxCandidates ? kCrowded : std::uint8_t(count + 1);
    std::atomic_ref<std::uint8_t>(m_cellState[cell]).store(state, std::memory_order_release);
    return state;
}

// Searches outward from the entries of closest lightness; an entry further away in L* alone than the
// best so far cannot win, so most of the palette is never looked at.
int DitherCache::scan(const Lab& lab) const {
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
