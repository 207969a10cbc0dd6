#pragma once

// Little-endian numbers in byte buffers.

#include <cstdint>
#include <cstring>

namespace kp {

inline std::uint16_t getLe16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

inline std::uint32_t getLe32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

inline std::uint8_t* putLe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    return p + 2;
}

inline std::uint8_t* putLe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
    return p + 4;
}

inline std::uint8_t* putTag(std::uint8_t* p, const char (&t)[5]) {
    std::memcpy(p, t, 4);
    return p + 4;
}

} // namespace kp
