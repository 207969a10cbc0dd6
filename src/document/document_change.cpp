/*
 * Works out what differs between two versions of a document by comparing block addresses instead
 * of cells. compareDocuments pairs each new terrain with an old one in three passes: same place
 * and same blocks, same blocks elsewhere, then same place with changed blocks. Terrains left
 * unpaired are the added and removed ones, and the pairing also decides whether the order or the
 * current terrain changed. It leaves replaced, cells and modified false, since its arguments say
 * nothing about them.
 */
#include "document/document_change.h"

#include "document/edit_history.h"

#include <algorithm>
#include <unordered_map>

namespace kp {

namespace {

// A terrain's identity: the blocks of its three layers (for a few cells, their elements) and its size.
struct TerrainKey {
    const void* ground;
    const void* top;
    const void* attributes;
    int width;
    int height;
    friend bool operator==(const TerrainKey&, const TerrainKey&) = default;
};

struct TerrainKeyHash {
    std::size_t operator()(const TerrainKey& k) const {
        const auto mix = [](std::size_t h, std::size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)); };
        std::size_t h = std::hash<const void*>()(k.ground);
        h = mix(h, std::hash<const void*>()(k.top));
        h = mix(h, std::hash<const void*>()(k.attributes));
        // A 20 x 10 terrain gives 20 << 8 | 10 = 5130. Heights above 255 overlap the width bits,
        // which costs only collisions, as the map still compares whole keys.
        return mix(h, std::size_t(k.width << 8 | k.height));
    }
};

// Equal cells held in separate blocks give different keys, so a match relies on the layers still
// being shared.
TerrainKey keyOf(const Terrain& t) {
    return {t.ground.block(), t.top.block(), t.attributes.block(), t.width, t.height};
}

bool sameChunks(const TileBank& a, const TileBank& b) {
    if (a.size() != b.size())
        return false;
    std::vector<const void*> chunks;
    a.forEachBlock([&](const void* block, std::size_t) { chunks.push_back(block); });
    std::size_t i = 0;
    bool same = true;
    b.forEachBlock([&](const void* block, std::size_t) {
        // The walk cannot be stopped early, so same stays false after the first difference, and i
        // is checked before it indexes chunks.
        same = same && i < chunks.size() && chunks[i] == block;
        ++i;
    });
    // The count catches a second bank that lists fewer blocks than the first.
    return same && i == chunks.size();
}

} // namespace

DocumentChange DocumentChange::everything() {
    DocumentChange c;
    // The lists stay empty; replaced alone makes touches and terrainsChanged answer true.
    c.replaced = c.tiles = c.palette = c.terrainType = c.selection = c.currentTerrain = c.cells = c.modified = true;
    return c;
}

bool DocumentChange::touches(std::int32_t terrain) const {
    // New tiles or colours can alter the look of a terrain whose own layers are unchanged.
    if (replaced || tiles || palette)
        return true;
    if (std::find(added.begin(), added.end(), terrain) != added.end())
        return true;
    return std::any_of(layers.begin(), layers.end(), [terrain](const Layers& l) { return l.terrain == terrain; });
}

bool DocumentChange::any() const {
    return terrainsChanged() || !layers.empty() || tiles || palette || terrainType || selection ||
           currentTerrain || cells || modified;
}

DocumentChange compareDocuments(const DocumentContent& before, const TerrainSelection& selectionBefore,
                                const DocumentContent& after, const TerrainSelection& selectionAfter) {
    DocumentChange c;
    const std::vector<Terrain>& b = before.terrains;
    const std::vector<Terrain>& a = after.terrains;
    std::vector<std::int32_t> match(a.size(), -1); // the old place of each new terrain
    std::vector<bool> used(b.size(), false);

    // Most steps leave most terrains where they were.
    const std::size_t common = std::min(a.size(), b.size());
    // Starts with the new terrains beyond the end of the old list, which have no old place to
    // compare with.
    std::size_t unmatched = a.size() - common;
    for (std::size_t i = 0; i < common; ++i) {
        if (keyOf(a[i]) == keyOf(b[i])) {
            match[i] = std::int32_t(i);
            used[i] = true;
        } else {
            ++unmatched;
        }
    }
    // Moved terrains, found by their blocks.
    if (unmatched > 0) {
        // A multimap, because terrains that share all their blocks have equal keys. Each match is
        // erased, so an old terrain is paired once at most.
        std::unordered_multimap<TerrainKey, std::int32_t, TerrainKeyHash> rest;
        for (std::size_t i = 0; i < b.size(); ++i)
            if (!used[i])
                rest.emplace(keyOf(b[i]), std::int32_t(i));
        for (std::size_t j = 0; j < a.size() && !rest.empty(); ++j) {
            if (match[j] >= 0)
                continue;
            const auto found = rest.find(keyOf(a[j]));
            if (found == rest.end())
                continue;
            match[j] = found->second;
            used[std::size_t(found->second)] = true;
            rest.erase(found);
        }
    }
    // What is left at a place that the old list also had is that terrain, changed.
    for (std::size_t j = 0; j < a.size(); ++j) {
        if (match[j] >= 0)
            continue;
        // Old A B and new A X: X takes place 1 and is reported as B with changed layers. Old A B
        // and new A X B: B was already paired with old place 1, so X counts as added.
        if (j < b.size() && !used[j]) {
            match[j] = std::int32_t(j);
            used[j] = true;
            DocumentChange::Layers l;
            l.terrain = std::int32_t(j);
            l.ground = a[j].ground.block() != b[j].ground.block();
            l.top = a[j].top.block() != b[j].top.block();
            l.attributes = a[j].attributes.block() != b[j].attributes.block();
            l.size = a[j].width != b[j].width || a[j].height != b[j].height;
            c.layers.push_back(l);
        } else {
            c.added.push_back(std::int32_t(j));
        }
    }
    for (std::size_t i = 0; i < b.size(); ++i)
        if (!used[i])
            c.removed.push_back(std::int32_t(i));
    // Adding and removing leave the old places ascending: dropping the first of three gives 1, 2.
    // A swap gives 1, 0, and the step down sets moved.
    std::int32_t last = -1;
    for (const std::int32_t old : match) {
        if (old < 0)
            continue;
        if (old < last)
            c.moved = true;
        last = old;
    }

    c.tiles = !sameChunks(before.tiles, after.tiles);
    c.palette = !(before.bitmapInfo == after.bitmapInfo);
    c.terrainType = before.terrainType != after.terrainType;
    c.selection = selectionBefore.current != selectionAfter.current || selectionBefore.extent != selectionAfter.extent;

    const std::int32_t now = selectionAfter.current;
    if (now >= 0 && std::size_t(now) < a.size()) {
        const bool resized = std::any_of(c.layers.begin(), c.layers.end(),
                                         [now](const DocumentChange::Layers& l) { return l.terrain == now && l.size; });
        // Compared through match, so a terrain that merely shifted is not reported: if one is
        // inserted in front and the current index goes from 1 to 2, match[2] is 1 and nothing
        // changed. A resize counts even for the same terrain.
        c.currentTerrain = match[std::size_t(now)] != selectionBefore.current || resized;
    } else {
        // With no terrain current now, this is a change only if there was one before.
        c.currentTerrain = selectionBefore.current >= 0 && std::size_t(selectionBefore.current) < b.size();
    }
    return c;
}

} // namespace kp
