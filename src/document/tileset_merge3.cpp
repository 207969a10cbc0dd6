#include "document/tileset_merge3.h"

#include "document/terrain_matching.h"
#include "document/tile_identity.h"

#include <algorithm>

namespace kp {

namespace {

// A terrain of the result, its tiles named by TileIdentity numbers until the bank is made.
struct MergedTerrain {
    int width = 0, height = 0;
    std::vector<std::int32_t> ground, top;
    std::vector<std::uint8_t> attributes;
};

MergedTerrain copyOf(const TerrainsSeen& side, int t) {
    const Terrain& tr = side.terrain(t);
    MergedTerrain m;
    m.width = tr.width;
    m.height = tr.height;
    m.ground.resize(tr.cellCount());
    m.top.resize(tr.cellCount());
    for (std::size_t c = 0; c < tr.cellCount(); ++c) {
        m.ground[c] = side.at(t, c, CellLayer::Ground);
        m.top[c] = side.at(t, c, CellLayer::Top);
    }
    m.attributes.assign(tr.attributes.begin(), tr.attributes.end());
    return m;
}

template <typename T> bool pick(const T& base, const T& ours, const T& theirs, T& out) {
    if (ours == theirs || theirs == base) {
        out = ours;
        return true;
    }
    if (ours == base) {
        out = theirs;
        return true;
    }
    out = ours;
    return false;
}

class Merger {
public:
    Merger(const KpDocument& base, const KpDocument& ours, const KpDocument& theirs)
        : m_base(base), m_ours(ours), m_theirs(theirs), m_o(m_ids, m_ids.add(ours), ours),
          m_t(m_ids, m_ids.add(theirs), theirs), m_b(m_ids, m_ids.add(base), base) {}

    Merge3Result run() {
        Merge3Result r;
        r.doc.bitmapInfo = m_ours.bitmapInfo;
        for (std::size_t i = 0; i < 256; ++i)
            if (!pick(m_base.palette()[i], m_ours.palette()[i], m_theirs.palette()[i], r.doc.palette()[i]))
                m_conflicts.push_back("palette entry " + std::to_string(i));
        if (!pick(normalisedTerrainType(m_base.terrainType), normalisedTerrainType(m_ours.terrainType),
                  normalisedTerrainType(m_theirs.terrainType), r.doc.terrainType))
            m_conflicts.push_back("terrain type");
        terrains();
        r.status = makeBank(r.doc);
        r.conflicts = std::move(m_conflicts);
        return r;
    }

private:
    void terrains() {
        const TerrainMatch mo = matchTerrains(m_b, m_o);
        const TerrainMatch mt = matchTerrains(m_b, m_t);
        std::vector<int> oursAdded;
        for (int j = 0; j < m_o.count(); ++j) {
            const int b = mo.earlier[std::size_t(j)];
            if (b < 0) {
                oursAdded.push_back(j);
                m_out.push_back(copyOf(m_o, j));
                continue;
            }
            const int t = mt.later[std::size_t(b)];
            const std::string name = "terrain " + std::to_string(m_out.size());
            const bool oursEdited = !sameTerrain(m_b, b, m_o, j);
            if (t < 0) {
                if (oursEdited) {
                    m_conflicts.push_back(name + " removed on their side, edited on ours");
                    m_out.push_back(copyOf(m_o, j));
                }
                continue;
            }
            const bool theirsEdited = !sameTerrain(m_b, b, m_t, t);
            const bool oursSized = !sameSize(m_b, b, m_o, j), theirsSized = !sameSize(m_b, b, m_t, t);
            if (!oursSized && !theirsSized) {
                m_out.push_back(cells(name, b, j, t));
            } else if (!theirsSized) {
                if (theirsEdited)
                    m_conflicts.push_back(name + " resized on our side, edited on theirs");
                m_out.push_back(copyOf(m_o, j));
            } else if (!oursSized) {
                if (oursEdited)
                    m_conflicts.push_back(name + " resized on their side, edited on ours");
                m_out.push_back(oursEdited ? copyOf(m_o, j) : copyOf(m_t, t));
            } else {
                if (!sameTerrain(m_o, j, m_t, t))
                    m_conflicts.push_back(name + " resized differently on both sides");
                m_out.push_back(copyOf(m_o, j));
            }
        }
        for (int b = 0; b < m_b.count(); ++b) {
            const int t = mt.later[std::size_t(b)];
            if (mo.later[std::size_t(b)] < 0 && t >= 0 && !sameTerrain(m_b, b, m_t, t))
                m_conflicts.push_back("base terrain " + std::to_string(b) +
                                      " removed on our side, edited on theirs");
        }
        // A terrain both sides added alike is added once.
        std::vector<bool> taken(std::size_t(m_o.count()), false);
        for (int t = 0; t < m_t.count(); ++t) {
            if (mt.earlier[std::size_t(t)] >= 0)
                continue;
            const auto twin = std::find_if(oursAdded.begin(), oursAdded.end(), [&](int j) {
                return !taken[std::size_t(j)] && sameTerrain(m_o, j, m_t, t);
            });
            if (twin != oursAdded.end())
                taken[std::size_t(*twin)] = true;
            else
                m_out.push_back(copyOf(m_t, t));
        }
    }

    static bool sameSize(const TerrainsSeen& a, int i, const TerrainsSeen& b, int j) {
        return a.terrain(i).width == b.terrain(j).width && a.terrain(i).height == b.terrain(j).height;
    }

    MergedTerrain cells(const std::string& name, int b, int o, int t) {
        MergedTerrain m = copyOf(m_o, o);
        const int width = m.width;
        static const char* const kLayerNames[] = {"ground", "top", "attribute"};
        for (std::size_t c = 0; c < m.ground.size(); ++c) {
            for (int l = 0; l < 3; ++l) {
                const CellLayer layer = CellLayer(l);
                std::int32_t v = 0;
                if (!pick(m_b.at(b, c, layer), m_o.at(o, c, layer), m_t.at(t, c, layer), v)) {
                    m_conflicts.push_back(name + " cell " + std::to_string(int(c) % width) + "," +
                                          std::to_string(int(c) / width) + " " + kLayerNames[l]);
                }
                if (layer == CellLayer::Ground)
                    m.ground[c] = v;
                else if (layer == CellLayer::Top)
                    m.top[c] = v;
                else
                    m.attributes[c] = std::uint8_t(v);
            }
        }
        return m;
    }

    // The tiles the cells use, in the order of their numbers, and the cells renumbered into them.
    Status makeBank(KpDocument& doc) {
        std::vector<std::int32_t> index(m_ids.count(), -1);
        for (const MergedTerrain& m : m_out)
            for (const auto* layer : {&m.ground, &m.top})
                for (std::int32_t id : *layer)
                    if (id >= 0)
                        index[std::size_t(id)] = 0;
        std::int32_t next = 0;
        for (std::int32_t& k : index)
            if (k == 0)
                k = next++;
        if (next > kMaxTileCount)
            return Status::failure("the merged tileset would need " + std::to_string(next) +
                                   " tiles; a KP file holds at most " + std::to_string(kMaxTileCount));
        const bool flip = !doc.bitmapInfo.topDown();
        // Our tiles come first in the numbering; when each of them is used and none repeats another, the
        // bank starts as ours, sharing its memory rather than copying it.
        std::size_t first = 0;
        const std::size_t ours = m_ours.tiles.size();
        if (ours > 0 && m_ids.ids(0).back() == std::int32_t(ours - 1) && index.size() >= ours &&
            index[ours - 1] == std::int32_t(ours - 1)) {
            doc.tiles = m_ours.tiles;
            first = ours;
        }
        for (std::size_t id = first; id < index.size(); ++id)
            if (index[id] >= 0) {
                const Tile picture = m_ids.picture(std::int32_t(id));
                doc.tiles.push_back(flip ? flippedRows(picture) : picture);
            }
        doc.terrains.reserve(m_out.size());
        for (const MergedTerrain& m : m_out) {
            Terrain t = Terrain::blank(m.width, m.height);
            auto ground = t.ground.edit();
            auto top = t.top.edit();
            for (std::size_t c = 0; c < m.ground.size(); ++c) {
                ground[c] = TileRef(m.ground[c] < 0 ? -1 : index[std::size_t(m.ground[c])]);
                top[c] = TileRef(m.top[c] < 0 ? -1 : index[std::size_t(m.top[c])]);
            }
            t.attributes.assign(m.attributes.begin(), m.attributes.end());
            doc.terrains.push_back(std::move(t));
        }
        return Status::success();
    }

    const KpDocument& m_base;
    const KpDocument& m_ours;
    const KpDocument& m_theirs;
    TileIdentity m_ids;
    TerrainsSeen m_o, m_t, m_b;
    std::vector<MergedTerrain> m_out;
    std::vector<std::string> m_conflicts;
};

} // namespace

Merge3Result mergeTilesets3(const KpDocument& base, const KpDocument& ours, const KpDocument& theirs) {
    return Merger(base, ours, theirs).run();
}

} // namespace kp
