#pragma once

// Turning the text form back into a KP file's bytes (buildKpText). The head and the tiles are read in
// kp_text_build.cpp; the terrains, on a second thread while the tiles are read, in
// kp_text_build_terrains.cpp.

#include "document/bitmap_info.h"
#include "document/byte_buffer.h"
#include "document/kp_text.h"
#include "document/kp_text_lines.h"
#include "document/kp_text_reading.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kp {

// Thrown when the sink gives up, or a reader ahead does (readAhead).
struct TextStopped {};

class TextBuilder : TextLines {
public:
    TextBuilder(std::string_view text, const ByteSink& sink, const HeadRewriter* rewrite)
        : TextLines(text), m_sink(sink), m_rewrite(rewrite) {}

    // Throws TextMistake or TextStopped.
    void run();

private:
    static constexpr std::size_t kPiece = std::size_t(1) << 20;
    static constexpr std::size_t kInfoBytes = BitmapInfo::kBytes;

    // The terrains as a reader of their own found them, their cells naming tiles by numbers of that
    // reader's own until the tiles are known; see kp_text_build_terrains.cpp.
    struct TerrainsAhead {
        bool ok = false;
        std::size_t start = 0;          // where it began: the first "terrain" line
        std::size_t end = 0, lines = 0; // where it ended, and the lines up to there
        std::size_t terrains = 0;
        ByteBuffer bytes;                    // the terrain records
        std::vector<std::uint64_t> keys;     // per number of its own: the id's key, or
        std::vector<std::string_view> names; // its name where it is not a plain one
    };
    static std::size_t findTerrains(std::string_view text, std::size_t from);
    static TerrainsAhead readAhead(std::string_view text, std::size_t start, const HeadRewriter* rewrite,
                                   std::uint32_t word, std::size_t terrainsAhead);
    bool adopt(TerrainsAhead& ahead);

    // kp_text_build.cpp
    void countBlocks();
    void head();
    void bitmapInfo();
    void tiles();
    bool fastTile();
    bool fastRow();
    void pass();
    void writeCounts();
    void checkOfficialWord();

    // kp_text_build_terrains.cpp
    void terrains();
    std::size_t fastCells(int width, std::size_t k, std::size_t cells, std::uint8_t* ground,
                          std::uint8_t* top, std::uint8_t* attributes);
    std::int16_t reference(std::string_view id);
    std::int32_t aheadNumber(std::uint64_t key, std::string_view name);

    const ByteSink& m_sink;
    const HeadRewriter* m_rewrite;
    std::size_t m_written = 0;
    std::size_t m_tileCountAt = 0;
    std::size_t m_terrainCountAt = 0;
    std::size_t m_terrainCount = 0;
    bool m_official = false;
    std::size_t m_blockLine = 0;
    std::size_t m_tilesAhead = 0;
    std::size_t m_terrainsAhead = 0;
    std::uint32_t m_word = 0;
    std::array<std::uint8_t, 8> m_head{}; // the file's first bytes, kept once they are handed on
    bool m_flushed = false;
    std::size_t m_tileCount = 0;
    ByteBuffer m_out;
    std::vector<std::uint8_t> m_fileHeader;
    std::array<std::uint8_t, kInfoBytes> m_info{};
    TileIds m_ids;
    // A reader of the terrains ahead: keeps all it makes, and numbers the tiles its cells name itself.
    bool m_ahead = false;
    TileIds m_aheadIds;
    std::vector<std::uint64_t> m_aheadKeys;
    std::vector<std::string_view> m_aheadNames;
};

} // namespace kp
