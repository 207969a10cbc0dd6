#pragma once

// What reading the text form back needs at every line: hexadecimal digits turned into bytes, and the
// tile ids a cell names turned into tile numbers, both fast enough for files of hundreds of thousands
// of lines.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kp {

// Writes the bytes that count pairs of hexadecimal digits (either case) at hex stand for to out; false
// when a character is not a digit (out then holds rubbish).
bool decodeHex(const char* hex, std::size_t count, std::uint8_t* out);

// Tile ids and their tiles' numbers. The ids dump writes, 12 lowercase hexadecimal digits, are kept as
// their 48-bit value in one flat table of one word a slot, which a lookup for a cell reaches with one
// probe or two in cache-friendly slots; any other id (a repeat's suffix, a name made by hand) is kept as
// text.
class TileIds {
public:
    // False when the id is there already.
    bool add(std::string_view id, std::int32_t tile);
    bool addKey(std::uint64_t key, std::int32_t tile);
    // The tile of an id, -1 when there is none.
    std::int32_t at(std::string_view id) const;

    // The key of an id as dump writes it; false for any other id.
    static bool plainKey(std::string_view id, std::uint64_t& key);
    // Asks for the slot of a key ahead of atKey, which gives its tile (-1 when there is none).
    void prefetch(std::uint64_t key) const {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[slotOf(key, m_slots.size() - 1)]);
    }
    std::int32_t atKey(std::uint64_t key) const {
        if (m_slots.empty())
            return farAt(key);
        const std::uint64_t slot = m_slots[find(key)];
        return slot != 0 ? std::int32_t(slot & 0xffff) - 1 : farAt(key);
    }

private:
    // A slot holds the key in its top 48 bits and the tile's number plus one in its low 16, 0 when free;
    // the few tiles numbered 65535 or more are kept beside the table.
    static std::size_t slotOf(std::uint64_t key, std::size_t mask) {
        // The ids are made from the tiles' hashes already, but a hand-made run of them may not be: mixed.
        return std::size_t((key * 0x9e3779b97f4a7c15ull) >> 20) & mask;
    }
    std::size_t find(std::uint64_t key) const;
    std::int32_t farAt(std::uint64_t key) const;
    void grow();

    std::vector<std::uint64_t> m_slots;
    std::size_t m_count = 0;
    std::unordered_map<std::uint64_t, std::int32_t> m_far;
    std::unordered_map<std::string, std::int32_t> m_others;
};

} // namespace kp
