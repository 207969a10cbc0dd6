#include "import_export/kp_merge_core.h"

#include "document/kp_reader.h"
#include "document/tile_hash.h"
#include "palettes/dither.h"

#include <bit>
#include <string>
#include <thread>
#include <vector>

namespace kp {

namespace {

// Captions are shown once per this many tiles: updating the title for each of 30,000 tiles would cost
// more than the merge itself.
constexpr int kCaptionStep = 256;

// Below this many document tiles, hashing them on a thread of their own does not pay.
constexpr int kThreadFrom = 4096;

void flipRows(Tile& tile) {
    for (int r = 0; r < kTileSide / 2; ++r)
        std::swap_ranges(tile.begin() + r * kTileSide, tile.begin() + (r + 1) * kTileSide,
                         tile.begin() + (kTileSide - 1 - r) * kTileSide);
}

// Maps the incoming tiles' indices onto the document's palette, each colour through Dither.
void ditherTiles(TileBank& tiles, const Palette& from, const Palette& to, MergeProgress& progress) {
    DitherCache cache(DitherMode::Nearest);
    std::array<std::uint8_t, 256> map{};
    for (int i = 0; i < 256; ++i)
        map[std::size_t(i)] = std::uint8_t(Dither(0, 0, from[std::size_t(i)], to, cache));
    const int n = int(tiles.size());
    for (int t = 0; t < n; ++t) {
        if (t % kCaptionStep == 0 || t == n - 1)
            progress.caption("Processing blocks." + std::to_string(t) + "/" + std::to_string(n - 1));
        for (std::uint8_t& pixel : tiles.edit(std::size_t(t)))
            pixel = map[pixel];
    }
}

} // namespace

MergeResult mergeKpPath(KpDocument& doc, const std::filesystem::path& path, MergeProgress& progress,
                        std::string& failure) {
    KpDocument incoming;
    const Status read = readKpFile(path, incoming);
    if (!read.ok()) {
        failure = read.error();
        return MergeResult::Failed;
    }
    return mergeKpDocument(doc, std::move(incoming), progress, failure);
}

MergeResult mergeKpDocument(KpDocument& doc, KpDocument incoming, MergeProgress& progress,
                            std::string& failure) {
    // The reader has already dropped the tiles no cell uses and renumbered the cells.
    if (incoming.terrains.empty()) {
        failure = "the file has no terrains";
        return MergeResult::Failed;
    }
    if (incoming.tiles.empty()) {
        failure = "the file has no tiles";
        return MergeResult::Failed;
    }
    TileBank& tiles = incoming.tiles;
    const int n = int(tiles.size());
    const int documentTiles = doc.tileCount();

    if (incoming.bitmapInfo.header.height != doc.bitmapInfo.header.height)
        for (std::size_t i = 0; i < tiles.size(); ++i)
            flipRows(tiles.edit(i));
    if (incoming.palette() != doc.palette()) {
        progress.paletteDiffers();
        ditherTiles(tiles, incoming.palette(), doc.palette(), progress);
    }

    // Sharing: incoming tiles chained by hash, the chains' heads in an open-addressed table (nothing is
    // allocated per tile); walking the document's tiles in order gives every incoming tile the
    // lowest-numbered equal document tile. The document's tiles are hashed on a thread of their own
    // meanwhile, when there are enough of them to pay for it; nothing else touches the document until
    // that thread is done.
    std::vector<std::uint64_t> documentHashes(static_cast<std::size_t>(documentTiles));
    const auto hashDocument = [&doc, &documentHashes] {
        for (std::size_t d = 0; d < documentHashes.size(); ++d)
            documentHashes[d] = tileHash(doc.tiles[d]);
    };
    std::jthread documentHasher;
    if (documentTiles >= kThreadFrom && std::thread::hardware_concurrency() > 1)
        documentHasher = std::jthread(hashDocument);
    else
        hashDocument();
    struct Head {
        std::uint64_t hash = 0;
        int tile = -1; // -1: an empty slot, or a chain whose tiles have all been matched
        bool used = false;
    };
    std::vector<Head> heads(std::bit_ceil(2 * std::size_t(n) + 1));
    const std::size_t mask = heads.size() - 1;
    const auto slotOf = [&](std::uint64_t hash) {
        std::size_t slot = std::size_t(hash ^ (hash >> 29)) & mask;
        while (heads[slot].used && heads[slot].hash != hash)
            slot = (slot + 1) & mask;
        return slot;
    };
    std::vector<int> nextSameHash(std::size_t(n), -1);
    for (int i = n - 1; i >= 0; --i) {
        const std::uint64_t hash = tileHash(tiles[std::size_t(i)]);
        Head& head = heads[slotOf(hash)];
        head.used = true;
        head.hash = hash;
        nextSameHash[std::size_t(i)] = head.tile;
        head.tile = i;
    }
    if (documentHasher.joinable())
        documentHasher.join();
    std::vector<int> target(std::size_t(n), -1);
    int matches = 0;
    for (int d = 0; d < documentTiles; ++d) {
        if (d % kCaptionStep == 0) {
            progress.caption("Processing blocks(" + std::to_string(d) + "/" + std::to_string(documentTiles) +
                             ")");
            if (!progress.turn())
                return MergeResult::Stopped;
        }
        if (matches == n)
            continue;
        const Tile& mine = doc.tiles[std::size_t(d)];
        Head& head = heads[slotOf(documentHashes[std::size_t(d)])];
        // Matched tiles leave the chain, so many equal document tiles do not walk it again and again.
        int* link = &head.tile;
        while (*link >= 0) {
            const int i = *link;
            if (tiles[std::size_t(i)] == mine) {
                target[std::size_t(i)] = d;
                ++matches;
                *link = nextSameHash[std::size_t(i)];
            } else {
                link = &nextSameHash[std::size_t(i)];
            }
        }
    }

    const std::int64_t total = std::int64_t(documentTiles) + n - matches;
    if (total > kMaxTileCount) {
        failure = "merging it would give " + std::to_string(total) +
                  " tiles, more than the 32768 a KP file can hold";
        return MergeResult::Failed;
    }

    // The new tiles move to the front of the incoming bank and are appended to the document's in order.
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        if (target[std::size_t(i)] >= 0)
            continue;
        target[std::size_t(i)] = documentTiles + kept;
        if (kept != i)
            tiles.edit(std::size_t(kept)) = tiles[std::size_t(i)];
        ++kept;
    }
    tiles.resize(std::size_t(kept));
    doc.tiles.append(tiles);
    progress.caption("Combining tile lists.");
    for (Terrain& terrain : incoming.terrains) {
        for (auto* layer : {&terrain.ground, &terrain.top})
            for (TileRef& ref : *layer)
                if (ref != kNoTile)
                    ref = TileRef(target[std::size_t(ref)]);
    }
    appendTerrains(doc.terrains, std::move(incoming.terrains));
    return MergeResult::Merged;
}

} // namespace kp
