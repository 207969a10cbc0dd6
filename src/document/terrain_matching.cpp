#include "document/terrain_matching.h"

#include <algorithm>

namespace kp {

namespace {

constexpr CellLayer kLayers[] = {CellLayer::Ground, CellLayer::Top, CellLayer::Attribute};

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 31);
}

// The pairs (earlier, later) that keep their order: the longest run increasing in both.
std::vector<bool> inOrder(const std::vector<std::pair<int, int>>& pairs) {
    std::vector<int> tails; // index into pairs of the smallest end of each run length
    std::vector<int> before(pairs.size(), -1);
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const auto pos =
            std::lower_bound(tails.begin(), tails.end(), pairs[k].second,
                             [&pairs](int t, int v) { return pairs[std::size_t(t)].second < v; });
        if (pos != tails.begin())
            before[k] = *(pos - 1);
        if (pos == tails.end())
            tails.push_back(int(k));
        else
            *pos = int(k);
    }
    std::vector<bool> kept(pairs.size(), false);
    for (int k = tails.empty() ? -1 : tails.back(); k >= 0; k = before[std::size_t(k)])
        kept[std::size_t(k)] = true;
    return kept;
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
    : m_identity(&identity), m_slot(slot), m_doc(&doc) {
    m_hashes.reserve(doc.terrains.size());
    for (int t = 0; t < count(); ++t) {
        const Terrain& tr = terrain(t);
        std::uint64_t h = mix(tr.width, tr.height);
        const std::vector<std::int32_t>& ids = identity.ids(slot);
        for (std::size_t c = 0; c < tr.cellCount(); ++c) {
            const TileRef g = tr.ground[c], p = tr.top[c];
            const std::uint64_t gid = std::uint32_t(g < 0 ? -1 : ids[std::size_t(g)]);
            const std::uint64_t tid = std::uint32_t(p < 0 ? -1 : ids[std::size_t(p)]);
            h = mix(h, gid | tid << 32);
            h = mix(h, tr.attributes[c]);
        }
        m_hashes.push_back(h);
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
    for (std::size_t c = 0; c < ta.cellCount(); ++c)
        if (!sameCell(a, i, b, j, c))
            return false;
    return true;
}

TerrainMatch matchTerrains(const TerrainsSeen& before, const TerrainsSeen& after) {
    TerrainMatch m;
    m.later.assign(std::size_t(before.count()), -1);
    m.earlier.assign(std::size_t(after.count()), -1);
    m.moved.assign(std::size_t(before.count()), false);

    // Equal terrains: each later one takes the first earlier one of its content not yet taken. The
    // earlier terrains wait sorted by hash, in order within each run of one hash, the front of a run
    // taken skipped for good, so many equal terrains stay linear; a flat list, where a map of lists
    // would cost some hundred bytes a terrain.
    std::vector<std::pair<std::uint64_t, int>> byHash(std::size_t(before.count()));
    for (int i = 0; i < before.count(); ++i)
        byHash[std::size_t(i)] = {before.hash(i), i};
    std::sort(byHash.begin(), byHash.end());
    std::vector<std::uint32_t> taken(byHash.size(), 0); // at a run's first entry: its front taken
    for (int j = 0; j < after.count(); ++j) {
        const std::uint64_t h = after.hash(j);
        const auto first =
            std::lower_bound(byHash.begin(), byHash.end(), std::pair<std::uint64_t, int>(h, -1));
        if (first == byHash.end() || first->first != h)
            continue;
        const std::size_t run = std::size_t(first - byHash.begin());
        std::size_t k = run + taken[run];
        while (k < byHash.size() && byHash[k].first == h && m.later[std::size_t(byHash[k].second)] >= 0)
            ++k;
        taken[run] = std::uint32_t(k - run);
        for (; k < byHash.size() && byHash[k].first == h; ++k) {
            const int i = byHash[k].second;
            if (m.later[std::size_t(i)] < 0 && sameTerrain(before, i, after, j)) {
                m.later[std::size_t(i)] = j;
                m.earlier[std::size_t(j)] = i;
                break;
            }
        }
    }

    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < before.count(); ++i)
        if (m.later[std::size_t(i)] >= 0)
            pairs.emplace_back(i, m.later[std::size_t(i)]);
    const std::vector<bool> kept = inOrder(pairs);
    std::vector<std::pair<int, int>> anchors{{-1, -1}};
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        if (kept[k])
            anchors.push_back(pairs[k]);
        else
            m.moved[std::size_t(pairs[k].first)] = true;
    }
    anchors.emplace_back(before.count(), after.count());

    for (std::size_t k = 0; k + 1 < anchors.size(); ++k) {
        std::vector<int> olds, news;
        for (int i = anchors[k].first + 1; i < anchors[k + 1].first; ++i)
            if (m.later[std::size_t(i)] < 0)
                olds.push_back(i);
        for (int j = anchors[k].second + 1; j < anchors[k + 1].second; ++j)
            if (m.earlier[std::size_t(j)] < 0)
                news.push_back(j);
        pairStretch(before, olds, after, news, m);
    }
    return m;
}

} // namespace kp
