#include "document/kp_document.h"

#include "document/large_buffer.h"

#include <iterator>

namespace kp {

namespace {

// Moves the terrains of from to the end of to, a block at a time, giving back the memory of each block
// moved. A moved-from terrain is all zero bytes but its size, and one of zero bytes throughout is an
// empty terrain, so the pages given back (which read as zeros again) still hold what they held for every
// purpose: the terrains there are destroyed as empty ones. to must have room for them all.
void moveReleasing(std::vector<Terrain>& to, std::vector<Terrain>& from) {
    constexpr std::size_t kBlock = 1 << 14; // terrains: half a megabyte
    constexpr std::size_t kBytes = sizeof(Terrain);
    for (std::size_t at = 0; at < from.size(); at += kBlock) {
        const std::size_t end = std::min(from.size(), at + kBlock);
        to.insert(to.end(), std::make_move_iterator(from.begin() + std::ptrdiff_t(at)),
                  std::make_move_iterator(from.begin() + std::ptrdiff_t(end)));
        releasePages(from.data(), at * kBytes, end * kBytes);
    }
    // Destroying them reads them, which brings the pages back on some systems: a block at a time from
    // the end, each given back again once its terrains are gone.
    while (!from.empty()) {
        const std::size_t size = from.size(), keep = size - std::min(size, kBlock);
        from.erase(from.begin() + std::ptrdiff_t(keep), from.end());
        releasePages(from.data(), keep * kBytes, size * kBytes);
    }
    from.shrink_to_fit();
}

// Room for at least wanted terrains, twice as many as there are when it must grow, so one at a time is
// added in constant time on average.
void makeRoom(std::vector<Terrain>& terrains, std::size_t wanted) {
    if (wanted <= terrains.capacity())
        return;
    std::vector<Terrain> grown;
    grown.reserve(std::max(wanted, 2 * terrains.size()));
    moveReleasing(grown, terrains);
    terrains.swap(grown);
}

} // namespace

void appendTerrains(std::vector<Terrain>& terrains, std::vector<Terrain>&& from) {
    makeRoom(terrains, terrains.size() + from.size());
    moveReleasing(terrains, from);
}

void appendTerrain(std::vector<Terrain>& terrains, Terrain&& terrain) {
    makeRoom(terrains, terrains.size() + 1);
    terrains.push_back(std::move(terrain));
}

void KpDocument::makeEmpty() {
    tiles.clear();
    terrains.clear();
    terrains.shrink_to_fit();
    loaded = false;
    modified = false;
    filePath.clear();
}

} // namespace kp
