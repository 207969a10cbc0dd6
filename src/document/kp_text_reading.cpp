#include "document/kp_text_reading.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kp {

namespace {

// A digit's value and whether it is one, without a branch or a table: '0'-'9' keep their low four bits,
// letters (0x41.. and 0x61..) add 9 to theirs.
inline std::uint8_t nibble(std::uint8_t c, std::uint8_t& bad) {
    const std::uint8_t digit = std::uint8_t(c - '0');
    const std::uint8_t letter = std::uint8_t((c | 0x20) - 'a');
    bad |= std::uint8_t(digit > 9) & std::uint8_t(letter > 5);
    return std::uint8_t((c & 0x0f) + 9 * (c >> 6));
}

} // namespace

bool decodeHex(const char* hex, std::size_t count, std::uint8_t* out) {
    // Eight digits at a time in one 64-bit word, each byte its own lane: for a byte below 0x80, adding
    // 0x80 - N sets its top bit exactly when it is N or more, with no carry into the next byte.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kTops = 0x8080808080808080ull;
    std::uint64_t bad = 0;
    std::size_t k = 0;
    for (; std::endian::native == std::endian::little && k + 4 <= count; k += 4) {
        std::uint64_t x;
        std::memcpy(&x, hex + 2 * k, 8);
        const std::uint64_t lower = x | 0x20 * kOnes;
        const std::uint64_t digit = (x + (0x80 - '0') * kOnes) & ~(x + (0x80 - '9' - 1) * kOnes);
        const std::uint64_t letter = (lower + (0x80 - 'a') * kOnes) & ~(lower + (0x80 - 'f' - 1) * kOnes);
        bad |= (x & kTops) | (((digit | letter) & kTops) ^ kTops);
        // Each digit's value, then each pair (high digit first) into the low byte of its 16-bit lane.
        const std::uint64_t v = (x & 0x0f * kOnes) + ((x >> 6) & kOnes) * 9;
        std::uint64_t w = ((v & 0x00ff00ff00ff00ffull) << 4 | (v >> 8)) & 0x00ff00ff00ff00ffull;
        w = (w | w >> 8) & 0x0000ffff0000ffffull;
        w = (w | w >> 16) & 0xffffffffull;
        const std::uint32_t bytes = std::uint32_t(w);
        std::memcpy(out + k, &bytes, 4);
    }
    std::uint8_t badByte = bad != 0;
    for (; k < count; ++k) {
        const std::uint8_t hi = nibble(std::uint8_t(hex[2 * k]), badByte);
        const std::uint8_t lo = nibble(std::uint8_t(hex[2 * k + 1]), badByte);
        out[k] = std::uint8_t(hi << 4 | lo);
    }
    return badByte == 0;
}

namespace {

// Eight lowercase hexadecimal digits in one little-endian word as their 32-bit value, first digit
// highest; bad gets a top bit wherever a character is not such a digit. Lanes as in decodeHex.
inline std::uint32_t lowerHexWord(std::uint64_t x, std::uint64_t& bad) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kTops = 0x8080808080808080ull;
    const std::uint64_t digit = (x + (0x80 - '0') * kOnes) & ~(x + (0x80 - '9' - 1) * kOnes);
    const std::uint64_t letter = (x + (0x80 - 'a') * kOnes) & ~(x + (0x80 - 'f' - 1) * kOnes);
    bad |= (x & kTops) | (((digit | letter) & kTops) ^ kTops);
    const std::uint64_t v = (x & 0x0f * kOnes) + ((x >> 6) & kOnes) * 9;
    std::uint64_t w = ((v & 0x00ff00ff00ff00ffull) << 4 | (v >> 8)) & 0x00ff00ff00ff00ffull;
    w = (w | w >> 8) & 0x0000ffff0000ffffull;
    w = (w | w >> 16) & 0xffffffffull;
    return __builtin_bswap32(std::uint32_t(w));
}

} // namespace

bool TileIds::plainKey(std::string_view id, std::uint64_t& key) {
    if (id.size() != 12)
        return false;
    // Lowercase only, so that an id in capitals stays a name of its own. Two overlapping words of
    // eight digits: the first gives the high 32 bits, the second's last four digits the low 16.
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t x, y, bad = 0;
        std::memcpy(&x, id.data(), 8);
        std::memcpy(&y, id.data() + 4, 8);
        const std::uint64_t high = lowerHexWord(x, bad), low = lowerHexWord(y, bad) & 0xffff;
        key = high << 16 | low;
        return bad == 0;
    }
    std::uint64_t v = 0;
    std::uint8_t bad = 0;
    for (const char ch : id) {
        const std::uint8_t c = std::uint8_t(ch);
        bad |= std::uint8_t(std::uint8_t(c - '0') > 9) & std::uint8_t(std::uint8_t(c - 'a') > 5);
        v = v << 4 | std::uint64_t((c & 0x0f) + 9 * (c >> 6));
    }
    key = v;
    return bad == 0;
}

bool TileIds::add(std::string_view id, std::int32_t tile) {
    std::uint64_t key = 0;
    if (!plainKey(id, key))
        return m_others.emplace(std::string(id), tile).second;
    return addKey(key, tile);
}

bool TileIds::addKey(std::uint64_t key, std::int32_t tile) {
    if (atKey(key) >= 0)
        return false;
    if (tile >= 0xffff)
        return m_far.emplace(key, tile).second;
    if (2 * (m_count + 1) > m_slots.size())
        grow();
    m_slots[find(key)] = key << 16 | std::uint64_t(tile + 1);
    ++m_count;
    return true;
}

std::int32_t TileIds::at(std::string_view id) const {
    std::uint64_t key = 0;
    if (!plainKey(id, key)) {
        const auto it = m_others.find(std::string(id));
        return it == m_others.end() ? -1 : it->second;
    }
    return atKey(key);
}

std::int32_t TileIds::farAt(std::uint64_t key) const {
    if (m_far.empty())
        return -1;
    const auto it = m_far.find(key);
    return it == m_far.end() ? -1 : it->second;
}

std::size_t TileIds::find(std::uint64_t key) const {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t k = slotOf(key, mask);
    while (m_slots[k] != 0 && m_slots[k] >> 16 != key)
        k = (k + 1) & mask;
    return k;
}

void TileIds::grow() {
    std::vector<std::uint64_t> old = std::move(m_slots);
    m_slots.assign(std::bit_ceil(std::max<std::size_t>(64, 4 * m_count)), 0);
    for (const std::uint64_t s : old)
        if (s != 0)
            m_slots[find(s >> 16)] = s;
}

} // namespace kp
