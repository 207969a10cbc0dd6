#pragma once

#include "document/kp_document.h"
#include "document/tile_identity.h"

#include <cstdint>
#include <vector>

namespace kp {

enum class CellLayer { Ground, Top, Attribute };

// The terrains of one document as they look: each cell's ground and top by the numbers of a
// TileIdentity, so that terrains of two files compare by content. Holds references to both.
class TerrainsSeen {
public:
    TerrainsSeen(const TileIdentity& identity, int slot, const KpDocument& doc);

    int count() const { return int(m_doc->terrains.size()); }
    const Terrain& terrain(int t) const { return m_doc->terrains[std::size_t(t)]; }
    // What a layer of a cell shows: a tile number (-1 for none), or the attribute.
    std::int32_t at(int t, std::size_t cell, CellLayer layer) const {
        const Terrain& tr = terrain(t);
        switch (layer) {
        case CellLayer::Ground:
            return idOf(tr.ground[cell]);
        case CellLayer::Top:
            return idOf(tr.top[cell]);
        case CellLayer::Attribute:
            break;
        }
        return tr.attributes[cell];
    }
    // A hash of the terrain's content: 32 bits, which tell apart all but a handful of pairs of hundreds
    // of thousands of terrains at half the memory of 64.
    std::uint32_t hash(int t) const { return m_hashes[std::size_t(t)]; }
    // Gives back the memory of the hashes once no more terrains are matched or compared.
    void forgetHashes() { m_hashes = {}; }
    // The identity's number of a tile reference, -1 for none.
    std::int32_t idOf(TileRef ref) const { return ref < 0 ? -1 : m_ids[std::size_t(ref)]; }

private:
    const KpDocument* m_doc;
    const std::int32_t* m_ids; // the slot's numbers, which stay where they are as more slots are added
    std::vector<std::uint32_t> m_hashes;
};

// True when both terrains have the same size and every cell shows the same in every layer.
bool sameTerrain(const TerrainsSeen& a, int i, const TerrainsSeen& b, int j);
bool sameCell(const TerrainsSeen& a, int i, const TerrainsSeen& b, int j, std::size_t cell);

// Which terrain of the later list each terrain of the earlier one became. Terrains equal in content are
// matched first, wherever they are (those out of the order of the rest count as moved); the others are
// paired within the stretch between two such matches, as edits of each other: by how many cells they
// share, then in order where the sizes agree. The rest were removed or added.
struct TerrainMatch {
    std::vector<int> later;   // per earlier terrain: its match, or -1 when removed
    std::vector<int> earlier; // per later terrain: its match, or -1 when added
    std::vector<bool> moved;  // per earlier terrain: equal in content but out of order
    std::vector<bool> same;   // per earlier terrain: matched to one equal in content
};
TerrainMatch matchTerrains(const TerrainsSeen& before, const TerrainsSeen& after);

} // namespace kp
