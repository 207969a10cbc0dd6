/*
 * Merges the changes two sides made to a common base into one tileset, keeping our outcome where
 * the sides clash and naming each such place as a conflict. All three documents go through one
 * TileIdentity, so cells are compared by picture. The palette and terrain type are settled first,
 * then terrains() chooses one Piece per result terrain, and makeBank turns the pieces into a tile
 * bank and renumbered terrains. Until that last step a terrain taken whole is just an index into
 * its side; only cell-by-cell merges hold cells of their own.
 */
#include "document/tileset_merge3.h"

#include "document/terrain_matching.h"
#include "document/tile_identity.h"

#include <algorithm>
#include <unordered_map>

namespace kp {

namespace {

// The cells of a terrain that took changes from both sides, its tiles named by TileIdentity numbers
// until the bank is made.
struct MergedCells {
    int width = 0, height = 0;
    std::vector<std::int32_t> ground, top;
    std::vector<std::uint8_t> attributes;
};

// A terrain of the result: one side's terrain taken whole, or merged cells. Four bytes, as a file may
// have hundreds of thousands of terrains.
struct Piece {
    // Three kinds fit in 2 bits, which leaves 30 for an index below 2^30.
    enum Kind : std::uint32_t { Ours, Theirs, Merged };
    std::uint32_t kind : 2;
    std::uint32_t index : 30; // of the side's terrain, or of the merged cells
};

// Three-way choice for one value: a side that left base alone gives way to the other, and equal
// changes agree. With base 5, ours 5 and theirs 9, out is 9. With base 5, ours 7 and theirs 9, out
// is 7 and the return is false, which the callers record as a conflict.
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
    // Members are set up in declaration order: m_ids must exist before the three TerrainsSeen,
    // whose arguments call add. Ours is added first and so gets slot 0 and the lowest tile
    // numbers, which makeBank relies on to reuse its bank. m_ids keeps a pointer to m_base, so
    // that member has to be in place before add sees it.
    Merger(KpDocument&& base, const KpDocument& ours, const KpDocument& theirs)
        : m_base(std::move(base)), m_ours(ours), m_theirs(theirs),
          m_out(reserved(ours.terrains.size() + theirs.terrains.size())), m_o(m_ids, m_ids.add(ours), ours),
          m_t(m_ids, m_ids.add(theirs), theirs), m_b(m_ids, m_ids.add(m_base), m_base) {}

    Merge3Result run() {
        Merge3Result r;
        // Set before makeBank, which takes the row order of the new tiles from it.
        r.doc.bitmapInfo = m_ours.bitmapInfo;
        for (std::size_t i = 0; i < 256; ++i)
            if (!pick(m_base.palette()[i], m_ours.palette()[i], m_theirs.palette()[i], r.doc.palette()[i]))
                m_conflicts.push_back("palette entry " + std::to_string(i));
        if (!pick(normalisedTerrainType(m_base.terrainType), normalisedTerrainType(m_ours.terrainType),
                  normalisedTerrainType(m_theirs.terrainType), r.doc.terrainType))
            m_conflicts.push_back("terrain type");
        terrains();
        // The terrains' hashes serve the matching only.
        for (TerrainsSeen* side : {&m_o, &m_t, &m_b})
            side->forgetHashes();
        r.status = makeBank(r.doc, r.oursTiles);
        r.conflicts = std::move(m_conflicts);
        return r;
    }

private:
    // Our terrains come first, in our order, followed by those their side alone added. Both
    // matches start from the base, so a base index links a terrain of ours to its counterpart in
    // theirs.
    void terrains() {
        const TerrainMatch mo = matchTerrains(m_b, m_o);
        const TerrainMatch mt = matchTerrains(m_b, m_t);
        std::vector<int> oursAdded;
        for (int j = 0; j < m_o.count(); ++j) {
            const int b = mo.earlier[std::size_t(j)];
            if (b < 0) {
                oursAdded.push_back(j);
                m_out.push_back(whole(m_o, j));
                continue;
            }
            const int t = mt.later[std::size_t(b)];
            // The place the terrain takes in the result if it is kept, which differs from its
            // index in ours once an earlier one was dropped.
            const std::string name = "terrain " + std::to_string(m_out.size());
            const bool oursEdited = !mo.same[std::size_t(b)];
            if (t < 0) {
                // A terrain they removed and we left alone is dropped silently; an edit of ours
                // keeps it.
                if (oursEdited) {
                    m_conflicts.push_back(name + " removed on their side, edited on ours");
                    m_out.push_back(whole(m_o, j));
                }
                continue;
            }
            const bool theirsEdited = !mt.same[std::size_t(b)];
            const bool oursSized = !sameSize(m_b, b, m_o, j), theirsSized = !sameSize(m_b, b, m_t, t);
            if (!theirsEdited) {
                m_out.push_back(whole(m_o, j));
            } else if (!oursEdited) {
                m_out.push_back(whole(m_t, t));
            } else if (!oursSized && !theirsSized) {
                // Merging by cell needs all three terrains to have one size, which the two size
                // tests have established.
                m_out.push_back(cells(name, b, j, t));
            } else if (!theirsSized) {
                if (theirsEdited)
                    m_conflicts.push_back(name + " resized on our side, edited on theirs");
                m_out.push_back(whole(m_o, j));
            } else if (!oursSized) {
                if (oursEdited)
                    m_conflicts.push_back(name + " resized on their side, edited on ours");
                m_out.push_back(oursEdited ? whole(m_o, j) : whole(m_t, t));
            } else {
                if (!sameTerrain(m_o, j, m_t, t))
                    m_conflicts.push_back(name + " resized differently on both sides");
                m_out.push_back(whole(m_o, j));
            }
        }
        // The loop above walks our terrains and so misses base terrains that we removed. They stay
        // removed; a conflict reports the other side's edit under the base index, as the result
        // has no place for them.
        for (int b = 0; b < m_b.count(); ++b) {
            const int t = mt.later[std::size_t(b)];
            if (mo.later[std::size_t(b)] < 0 && t >= 0 && !mt.same[std::size_t(b)])
                m_conflicts.push_back("base terrain " + std::to_string(b) +
                                      " removed on our side, edited on theirs");
        }
        // A terrain both sides added alike is added once.
        std::unordered_multimap<std::uint64_t, int> added;
        for (int j : oursAdded)
            added.emplace(m_o.hash(j), j);
        for (int t = 0; t < m_t.count(); ++t) {
            if (mt.earlier[std::size_t(t)] >= 0)
                continue;
            auto [first, last] = added.equal_range(m_t.hash(t));
            while (first != last && !sameTerrain(m_o, first->second, m_t, t))
                ++first;
            // Taking the match out lets each addition of ours absorb one of theirs: if we added a
            // terrain once and they added it twice, the result holds it twice.
            if (first != last)
                added.erase(first);
            else
                m_out.push_back(whole(m_t, t));
        }
    }

    static bool sameSize(const TerrainsSeen& a, int i, const TerrainsSeen& b, int j) {
        return a.terrain(i).width == b.terrain(j).width && a.terrain(i).height == b.terrain(j).height;
    }

    Piece whole(const TerrainsSeen& side, int t) const {
        return {&side == &m_o ? Piece::Ours : Piece::Theirs, std::uint32_t(t)};
    }
    // The side a piece is taken whole from, null for merged cells.
    const TerrainsSeen* from(const Piece& p) const {
        return p.kind == Piece::Ours ? &m_o : p.kind == Piece::Theirs ? &m_t : nullptr;
    }

    Piece cells(const std::string& name, int b, int o, int t) {
        const Terrain& tr = m_o.terrain(o);
        MergedCells m;
        m.width = tr.width;
        m.height = tr.height;
        m.ground.resize(tr.cellCount());
        m.top.resize(tr.cellCount());
        m.attributes.resize(tr.cellCount());
        const int width = m.width;
        static const char* const kLayerNames[] = {"ground", "top", "attribute"};
        for (std::size_t c = 0; c < m.ground.size(); ++c) {
            for (int l = 0; l < 3; ++l) {
                const CellLayer layer = CellLayer(l);
                std::int32_t v = 0;
                if (!pick(m_b.at(b, c, layer), m_o.at(o, c, layer), m_t.at(t, c, layer), v)) {
                    // Cells run row by row: with width 5, cell 13 is column 3, row 2. The value
                    // kept in v is ours.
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
        m_merged.push_back(std::move(m));
        return {Piece::Merged, std::uint32_t(m_merged.size() - 1)};
    }

    // Calls f(cell, ground, top, attribute) for every cell of a piece, tiles by TileIdentity number.
    template <typename F> void forEachCell(const Piece& p, F&& f) const {
        if (const TerrainsSeen* side = from(p)) {
            const int t = int(p.index);
            for (std::size_t c = 0; c < side->terrain(t).cellCount(); ++c)
                f(c, side->at(t, c, CellLayer::Ground), side->at(t, c, CellLayer::Top),
                  side->at(t, c, CellLayer::Attribute));
            return;
        }
        const MergedCells& m = m_merged[std::size_t(p.index)];
        for (std::size_t c = 0; c < m.ground.size(); ++c)
            f(c, m.ground[c], m.top[c], std::int32_t(m.attributes[c]));
    }

    // The tiles the cells use, in the order of their numbers, and the cells renumbered into them.
    Status makeBank(KpDocument& doc, std::size_t& oursTiles) {
        // Entries go from -1 for unused to 0 for used, then to the tile's place in the new bank.
        // With numbers 0, 2 and 3 used out of five, index ends as 0, -1, 1, 2, -1.
        std::vector<std::int32_t> index(m_ids.count(), -1);
        for (const Piece& p : m_out)
            forEachCell(p, [&index](std::size_t, std::int32_t g, std::int32_t t, std::int32_t) {
                if (g >= 0)
                    index[std::size_t(g)] = 0;
                if (t >= 0)
                    index[std::size_t(t)] = 0;
            });
        std::int32_t next = 0;
        for (std::int32_t& k : index)
            if (k == 0)
                k = next++;
        // Checked before a tile or terrain is written, so a failure leaves the document with
        // neither.
        if (next > kMaxTileCount)
            return Status::failure("the merged tileset would need " + std::to_string(next) +
                                   " tiles; a KP file holds at most " + std::to_string(kMaxTileCount));
        const bool flip = !doc.bitmapInfo.topDown();
        // Our tiles come first in the numbering; when each of them is used and none repeats another, the
        // bank starts as ours, sharing its memory rather than copying it.
        std::size_t first = 0;
        const std::size_t ours = m_ours.tiles.size();
        // New numbers are given in bank order, so our last tile has number ours - 1 only when no
        // tile repeats an earlier one; a bank of three whose second tile repeats the first gets 0,
        // 0, 1. Its index equals ours - 1 only when every number below it is used as well.
        if (ours > 0 && m_ids.ids(0).back() == std::int32_t(ours - 1) && index.size() >= ours &&
            index[ours - 1] == std::int32_t(ours - 1)) {
            doc.tiles = m_ours.tiles;
            first = ours;
            oursTiles = ours;
        }
        for (std::size_t id = first; id < index.size(); ++id)
            if (index[id] >= 0) {
                const Tile picture = m_ids.picture(std::int32_t(id));
                doc.tiles.push_back(flip ? flippedRows(picture) : picture);
            }
        // BASE's terrains are no longer needed: the result's take their place.
        doc.terrains = std::move(m_base.terrains);
        // Pieces refer to ours, theirs or m_merged, so emptying the base's terrains takes nothing
        // they need.
        doc.terrains.clear();
        doc.terrains.reserve(m_out.size());
        for (const Piece& p : m_out) {
            const bool whole = from(p) != nullptr;
            Terrain t = whole ? from(p)->terrain(int(p.index))
                              : Terrain::blank(m_merged[std::size_t(p.index)].width,
                                               m_merged[std::size_t(p.index)].height);
            // A terrain taken whole keeps its attributes as they are, sharing them.
            auto ground = t.ground.edit();
            auto top = t.top.edit();
            std::span<std::uint8_t> attributes;
            if (!whole)
                attributes = t.attributes.edit();
            // The cells are read from the side's own terrain or the merged cells, not from t, so
            // writing ground and top does not disturb what is still to be read.
            forEachCell(p, [&](std::size_t c, std::int32_t g, std::int32_t tp, std::int32_t a) {
                ground[c] = TileRef(g < 0 ? -1 : index[std::size_t(g)]);
                top[c] = TileRef(tp < 0 ? -1 : index[std::size_t(tp)]);
                if (!whole)
                    attributes[c] = std::uint8_t(a);
            });
            doc.terrains.push_back(std::move(t));
        }
        return Status::success();
    }

    KpDocument m_base;
    const KpDocument& m_ours;
    const KpDocument& m_theirs;
    // Made before the hashes and the matching, so that the memory they leave makes room for the result.
    static std::vector<Piece> reserved(std::size_t n) {
        std::vector<Piece> v;
        v.reserve(n);
        return v;
    }
    std::vector<Piece> m_out;
    TileIdentity m_ids;
    TerrainsSeen m_o, m_t, m_b;
    std::vector<MergedCells> m_merged;
    std::vector<std::string> m_conflicts;
};

} // namespace

// base is taken by value and used up, so a caller that is done with it can move it in.
Merge3Result mergeTilesets3(KpDocument base, const KpDocument& ours, const KpDocument& theirs) {
    return Merger(std::move(base), ours, theirs).run();
}

} // namespace kp
