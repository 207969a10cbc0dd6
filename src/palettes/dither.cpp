#include "palettes/dither.h"

#include "document/large_buffer.h"

#include <algorithm>
#include <cmath>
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

// The cube root of t > 0 rounded to single precision, exactly as float(std::cbrt(t)) gives it, at a
// fraction of the cost: a guess from the bits (within 3.2%), two Halley steps (each about triples the
// correct digits, which leaves the double within some 40 units in its last place), and the library's root
// only when that double lies so near the midpoint of two floats that its last bits could decide the
// rounding.
float cubeRoot(double t) {
    std::uint64_t bits;
    std::memcpy(&bits, &t, sizeof bits);
    bits = bits / 3 + 0x2A9F7893782DA1CEull;
    double y;
    std::memcpy(&y, &bits, sizeof y);
    for (int step = 0; step < 2; ++step) {
        const double y3 = y * y * y;
        y *= (y3 + 2 * t) / (2 * y3 + t);
    }
    std::memcpy(&bits, &y, sizeof bits);
    // A double has 29 bits more than a float; rounding looks at them.
    constexpr std::uint64_t kDropped = (std::uint64_t(1) << 29) - 1, kHalf = std::uint64_t(1) << 28;
    const std::uint64_t dropped = bits & kDropped;
    constexpr std::uint64_t kDoubt = 4096;
    if (dropped + kDoubt >= kHalf && dropped <= kHalf + kDoubt)
        return float(std::cbrt(t));
    return float(y);
}

float labF(double t) {
    constexpr double kEpsilon = 216.0 / 24389.0;
    constexpr double kKappa = 24389.0 / 27.0;
    return t > kEpsilon ? cubeRoot(t) : float((kKappa * t + 16.0) / 116.0);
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

constexpr std::size_t kTableBytes = (std::size_t(1) << 24) * sizeof(std::uint16_t);

// Room, in the CIELAB bounds of a cube of colours, for the rounding of the single-precision coordinates.
constexpr double kLabMargin = 1e-3;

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
    freeLarge(m_table, kTableBytes);
}

std::size_t DitherCache::searches() const {
    // Every colour learnt by a search is in the table without the exact mark.
    std::size_t count = 0;
    if (m_table)
        for (std::size_t i = 0; i < (std::size_t(1) << 24); ++i)
            count += m_table[i] != 0 && !(m_table[i] & kExact);
    return count;
}

void DitherCache::bind(const Palette& palette) {
    m_bound = &palette;
    // The system zeroes the table's pages only when they are first touched, so a run that meets few colours
    // pays for little of its 32 MiB; huge pages spare a picture of millions of colours thousands of page
    // faults and address-translation misses.
    freeLarge(m_table, kTableBytes);
    m_table = nullptr;
    m_table = static_cast<std::uint16_t*>(allocateLarge(kTableBytes));
    // From the top down, so a colour held twice ends on its lowest entry.
    for (int i = 255; i >= 0; --i) {
        const PaletteEntry& e = palette[std::size_t(i)];
        const std::uint32_t rgb = std::uint32_t(e.red) << 16 | std::uint32_t(e.green) << 8 | e.blue;
        remember(rgb, std::uint16_t(kExact | (i + 1)));
        m_lab[std::size_t(i)] = toLab(rgb);
        m_all[std::size_t(i)] = std::uint8_t(i);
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
    const std::size_t blocks = std::size_t(1) << (3 * (8 - kBlockBits));
    m_blockState.assign(blocks, kUnbuilt);
    m_blockCandidates.assign(blocks * kMaxBlockCandidates, 0);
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

// The nearest entry among the candidates of the colour's block, which are in increasing index, so the
// first of equal distances is the lowest entry; the same sums as a search of the whole palette give.
int DitherCache::nearest(std::uint32_t rgb) {
    const std::size_t cell = cubeOf(rgb, kCellBits);
    std::uint8_t state = std::atomic_ref<std::uint8_t>(m_cellState[cell]).load(std::memory_order_acquire);
    if (state == kUnbuilt)
        state = buildCell(cell);
    const std::uint8_t* candidates = m_candidates.data() + cell * kMaxCandidates;
    // A cell inside one entry's reach needs no CIELAB at all.
    if (state == 2)
        return std::atomic_ref<const std::uint8_t>(candidates[0]).load(std::memory_order_relaxed);
    const std::size_t block = cubeOf(rgb, kBlockBits);
    std::uint8_t blockState =
        std::atomic_ref<std::uint8_t>(m_blockState[block]).load(std::memory_order_acquire);
    if (blockState == kUnbuilt)
        blockState = buildBlock(block, state, candidates);
    if (blockState != kCrowded) {
        state = blockState;
        candidates = m_blockCandidates.data() + block * kMaxBlockCandidates;
    } else if (state == kCrowded) {
        return scan(toLab(rgb));
    }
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

// Each CIELAB coordinate of a cube's colours lies in a range worked out from the cube's lowest and highest
// levels: X, Y and Z grow with every channel and f with them, so L* follows f(Y), and a* and b* lie
// between differences of the ends.
DitherCache::LabBox DitherCache::boxOf(std::uint32_t cube, int bits) {
    const auto& lin = linearTable();
    const std::uint32_t side = 256u >> bits;
    const int r0 = int(cube / (side * side)) << bits, g0 = int(cube / side % side) << bits,
              b0 = int(cube % side) << bits;
    const int span = (1 << bits) - 1;
    const auto xyz = [&lin](int r, int g, int b) {
        const double lr = lin[std::size_t(r)], lg = lin[std::size_t(g)], lb = lin[std::size_t(b)];
        return std::array<double, 3>{(0.4124564 * lr + 0.3575761 * lg + 0.1804375 * lb) / 0.95047,
                                     0.2126729 * lr + 0.7151522 * lg + 0.0721750 * lb,
                                     (0.0193339 * lr + 0.1191920 * lg + 0.9503041 * lb) / 1.08883};
    };
    const auto lo = xyz(r0, g0, b0), hi = xyz(r0 + span, g0 + span, b0 + span);
    const double fxLo = labF(lo[0]), fyLo = labF(lo[1]), fzLo = labF(lo[2]);
    const double fxHi = labF(hi[0]), fyHi = labF(hi[1]), fzHi = labF(hi[2]);
    return {
        {116 * fyLo - 16 - kLabMargin, 500 * (fxLo - fyHi) - kLabMargin, 200 * (fyLo - fzHi) - kLabMargin},
        {116 * fyHi - 16 + kLabMargin, 500 * (fxHi - fyLo) + kLabMargin, 200 * (fyHi - fzLo) + kLabMargin}};
}

// Of the given entries, in the order given, those that can be nearest to some colour of the box: an entry
// whose least distance to the box exceeds the largest distance of another entry can never win. Writes at
// most `room` of them and returns how many there are, counting no further than room + 1.
int DitherCache::prune(const LabBox& box, const std::uint8_t* entries, int count, std::uint8_t* out,
                       int room) const {
    std::array<double, 256> least{};
    double bestMost = std::numeric_limits<double>::infinity();
    for (int k = 0; k < count; ++k) {
        const Lab& e = m_lab[entries[k]];
        const double v[3] = {e.l, e.a, e.b};
        double near = 0, far = 0;
        for (int c = 0; c < 3; ++c) {
            const double below = box.lo[c] - v[c], above = v[c] - box.hi[c];
            const double gap = std::max({0.0, below, above});
            const double reach = std::max(std::abs(v[c] - box.lo[c]), std::abs(v[c] - box.hi[c]));
            near += gap * gap;
            far += reach * reach;
        }
        least[std::size_t(k)] = near;
        bestMost = std::min(bestMost, far);
    }
    const double limit = bestMost * (1 + 1e-6) + kLabMargin;
    int kept = 0;
    for (int k = 0; k < count && kept <= room; ++k)
        if (least[std::size_t(k)] <= limit) {
            if (kept < room)
                std::atomic_ref<std::uint8_t>(out[kept]).store(entries[k], std::memory_order_relaxed);
            ++kept;
        }
    return kept;
}

std::uint8_t DitherCache::buildCell(std::size_t cell) {
    const int count = prune(boxOf(std::uint32_t(cell), kCellBits), m_all.data(), 256,
                            m_candidates.data() + cell * kMaxCandidates, kMaxCandidates);
    const std::uint8_t state = count > kMaxCandidates ? kCrowded : std::uint8_t(count + 1);
    std::atomic_ref<std::uint8_t>(m_cellState[cell]).store(state, std::memory_order_release);
    return state;
}

// A block's candidates come from its cell's (from the whole palette in a crowded cell). Threads that meet
// the same block at once both work it out, to the same values.
std::uint8_t DitherCache::buildBlock(std::size_t block, std::uint8_t cellState,
                                     const std::uint8_t* cellCandidates) {
    std::array<std::uint8_t, kMaxCandidates> copy{};
    const std::uint8_t* entries = m_all.data();
    int count = 256;
    if (cellState != kCrowded) {
        count = cellState - 1;
        for (int k = 0; k < count; ++k)
            copy[std::size_t(k)] =
                std::atomic_ref<const std::uint8_t>(cellCandidates[k]).load(std::memory_order_relaxed);
        entries = copy.data();
    }
    const int kept = prune(boxOf(std::uint32_t(block), kBlockBits), entries, count,
                           m_blockCandidates.data() + block * kMaxBlockCandidates, kMaxBlockCandidates);
    const std::uint8_t state = kept > kMaxBlockCandidates ? kCrowded : std::uint8_t(kept + 1);
    std::atomic_ref<std::uint8_t>(m_blockState[block]).store(state, std::memory_order_release);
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
