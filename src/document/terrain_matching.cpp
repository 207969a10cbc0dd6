#include "document/terrain_matching.h"

#include "document/equal_terrains.h"

#include <algorithm>

namespace kp {

namespace {

constexpr CellLayer kLayers[] = {CellLayer::Ground, CellLayer::Top, CellLayer::Attribute};

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 31);
}

// Of the matched earlier terrains (in order), those whose matches keep their order: the longest run of
// them increasing in later, the rest marked as moved.
void markMoved(TerrainMatch& m) {
    const std::vector<int>& later = m.later;
    // Most often nothing moved: then no run needs finding, nor memory for it.
    int last = -1;
    bool ordered = true;
    for (const int j : later)
        if (j >= 0) {
            ordered &= j > last;
            last = j;
        }
    if (ordered)
        return;
    std::vector<int> tails;                    // per run length: the earlier terrain that ends it lowest
    std::vector<int> before(later.size(), -1); // per earlier terrain: the one before it in its run
    for (int i = 0; i < int(later.size()); ++i) {
        if (later[std::size_t(i)] < 0)
            continue;
        const auto pos = std::lower_bound(tails.begin(), tails.end(), later[std::size_t(i)],
                                          [&later](int t, int v) { return later[std::size_t(t)] < v; });
        if (pos != tails.begin())
            before[std::size_t(i)] = *(pos - 1);
        if (pos == tails.end())
            tails.push_back(i);
        else
            *pos = i;
    }
    for (std::size_t i = 0; i < later.size(); ++i)
        m.moved[i] = later[i] >= 0;
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = before[std::size_t(i)])
        m.moved[std::size_t(i)] = false;
}

// The share of cells two terrains have in common where they overlap, over the larger one.
double likeness(const TerrainsSeen& a, int i, const TerrainsSeen& b, int j) {
    const Terrain& ta = a.terrain(i);
    const Terrain& tb = b.terrain(j);
    const int w = std::min(ta.width, tb.width), h = std::min(ta.height, tb.height);
    std::size_t same = 0;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const std::size_t ca = ta.cellIndex(c, r), cb = tb.cellIndex(c, r);
            bool all = true;
            for (CellLayer l : kLayers)
                all &= a.at(i, ca, l) == b.at(j, cb, l);
            same += all;
        }
    return double(same) / double(std::max(ta.cellCount(), tb.cellCount()));
}

// Pairs the unmatched terrains between two matches: first those that share the most cells, then, in
// order, those of the same size (a terrain painted over whole is still itself).
void pairStretch(const TerrainsSeen& a, const std::vector<int>& olds, const TerrainsSeen& b,
                 const std::vector<int>& news, TerrainMatch& m) {
    const auto pair = [&m](int o, int n) {
        m.later[std::size_t(o)] = n;
        m.earlier[std::size_t(n)] = o;
    };
    // Likeness costs a pass over the cells of every pair: only for a few terrains on each side.
    if (olds.size() * news.size() <= 64) {
        struct Candidate {
            double score;
            int o, n;
        };
        std::vector<Candidate> candidates;
        for (int o : olds)
            for (int n : news)
                if (const double s = likeness(a, o, b, n); s > 0)
                    candidates.push_back({s, o, n});
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& x, const Candidate& y) { return x.score > y.score; });
        for (const Candidate& c : candidates)
            if (m.later[std::size_t(c.o)] < 0 && m.earlier[std::size_t(c.n)] < 0)
                pair(c.o, c.n);
    }
    std::vector<int> leftOld, leftNew;
    for (int o : olds)
        if (m.later[std::size_t(o)] < 0)
            leftOld.push_back(o);
    for (int n : news)
        if (m.earlier[std::size_t(n)] < 0)
            leftNew.push_back(n);
    for (std::size_t k = 0; k < leftOld.size() && k < leftNew.size(); ++k) {
        const Terrain& o = a.terrain(leftOld[k]);
        const Terrain& n = b.terrain(leftNew[k]);
        if (o.width == n.width && o.height == n.height)
            pair(leftOld[k], leftNew[k]);
    }
}

} // namespace

TerrainsSeen::TerrainsSeen(const TileIdentity& identity, int slot, const KpDocument& doc)
    : m_doc(&doc), m_ids(identity.ids(slot).data()) {
    m_hashes.reserve(doc.terrains.size());
    for (int t = 0; t < count(); ++t) {
        const Terrain& tr = terrain(t);
        std::uint64_t h = mix(tr.width, tr.height);
        for (std::size_t c = 0; c < tr.cellCount(); ++c) {
            const std::uint64_t gid = std::uint32_t(idOf(tr.ground[c]));
            const std::uint64_t tid = std::uint32_t(idOf(tr.top[c]));
            h = mix(h, gid | tid << 32);
            h = mix(h, tr.attributes[c]);
        }
        m_hashes.push_back(std::uint32_t(h ^ (h >> 32)));
    }
}

bool sameCell(const TerrainsSeen& a, int i, const TerrainsSeen& b, int j, std::size_t cell) {
    for (CellLayer l : kLayers)
        if (a.at(i, cell, l) != b.at(j, cell, l))
            return false;
    return true;
}

bool sameTerrain(const TerrainsSeen& a, int i, const TerrainsSeen& b, int j) {
    const Terrain& ta = a.terrain(i);
    const Terrain& tb = b.terrain(j);
    if (ta.width != tb.width || ta.height != tb.height || a.hash(i) != b.hash(j))
        return false;
    const std::size_t n = ta.cellCount();
    if (!std::equal(ta.attributes.begin(), ta.attributes.end(), tb.attributes.begin()))
        return false;
    const TileRef *ga = ta.ground.data(), *gb = tb.ground.data(), *pa = ta.top.data(), *pb = tb.top.data();
    bool same = true;
    for (std::size_t c = 0; c < n; ++c)
        same &= a.idOf(ga[c]) == b.idOf(gb[c]) && a.idOf(pa[c]) == b.idOf(pb[c]);
    return same;
}

TerrainMatch matchTerrains(const TerrainsSeen& before, const TerrainsSeen& after) {
    TerrainMatch m;
    m.later.assign(std::size_t(before.count()), -1);
    m.earlier.assign(std::size_t(after.count()), -1);
    m.moved.assign(std::size_t(before.count()), false);
    m.same.assign(std::size_t(before.count()), false);
    const auto pair = [&m](int i, int j) {
        m.later[std::size_t(i)] = j;
        m.earlier[std::size_t(j)] = i;
        m.same[std::size_t(i)] = true;
    };

    // Equal terrains: each later one takes the first earlier one of its content not yet taken.
    {
        EqualTerrains equal(before, after, m.later);
        for (int j = 0; j < after.count(); ++j)
            if (const int i = equal.find(j); i >= 0)
                pair(i, j);
    }
    markMoved(m);

    // Between two matches in order, the rest are paired as edits of each other.
    int lastOld = -1, lastNew = -1;
    std::vector<int> olds, news;
    for (int i = 0; i <= before.count(); ++i) {
        const bool end = i == before.count();
        if (!end && (m.later[std::size_t(i)] < 0 || m.moved[std::size_t(i)]))
            continue;
        const int nextNew = end ? after.count() : m.later[std::size_t(i)];
        olds.clear();
        news.clear();
        for (int o = lastOld + 1; o < i; ++o)
            if (m.later[std::size_t(o)] < 0)
                olds.push_back(o);
        for (int n = lastNew + 1; n < nextNew; ++n)
            if (m.earlier[std::size_t(n)] < 0)
                news.push_back(n);
        if (!olds.empty() && !news.empty())
            pairStretch(before, olds, after, news, m);
        lastOld = i;
        lastNew = nextNew;
    }
    return m;
}

} // namespace kp
