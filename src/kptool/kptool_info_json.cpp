// kptool info --json FILE: what plain info prints, and how the tile bank is used, for scripts.

#include "kptool/kptool_info_json.h"

#include "tile_bank/tile_uses.h"

namespace kptool {

// Streams the document's sizes and the uses of its tiles as one JSON object, building the
// punctuation by hand as it goes. The tiles are counted once at the start, and the later arrays
// are all read from that one result.
void printInfoJson(std::ostream& out, const kp::KpDocument& doc, kp::KpVariant variant) {
    const kp::TileUses uses = kp::countTileUses(doc);
    out << "{\"layout\":\"" << (variant == kp::KpVariant::Brix ? "brix" : "official") << '"'
        << ",\"terrain_type\":" << std::uint32_t(doc.terrainType) << ",\"tiles\":" << doc.tileCount()
        << ",\"terrains\":[";
    for (std::size_t i = 0; i < doc.terrains.size(); ++i)
        out << (i ? "," : "") << "{\"width\":" << int(doc.terrains[i].width)
            << ",\"height\":" << int(doc.terrains[i].height) << '}';
    out << "],\"uses\":[";
    // The position in the array is the tile's number; each pair holds ground uses, then top uses.
    for (std::int32_t i = 0; i < uses.tileCount(); ++i)
        out << (i ? "," : "") << '[' << uses.ground[std::size_t(i)] << ',' << uses.top[std::size_t(i)] << ']';
    out << "],\"unused\":[";
    const std::vector<std::int32_t> unused = uses.unusedTiles();
    for (std::size_t i = 0; i < unused.size(); ++i)
        out << (i ? "," : "") << unused[i];
    out << "],\"same_as\":{";
    // Tiles that repeat nothing are skipped, so the index cannot tell when a comma is due: if only
    // tiles 3 and 7 repeat tile 1, the comma belongs before 7.
    bool first = true;
    for (std::int32_t i = 0; i < uses.tileCount(); ++i)
        if (uses.repeats(i)) {
            out << (first ? "" : ",") << '"' << i << "\":" << uses.sameAs[std::size_t(i)];
            first = false;
        }
    out << "}}\n";
}

} // namespace kptool
