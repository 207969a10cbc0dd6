/*
 * Loads a whole input into one buffer the object owns and hands out a view of it, which lasts no
 * longer than the object or its next read.
 */
#pragma once

#include "document/byte_buffer.h"
#include "document/status.h"

#include <cstdint>
#include <span>
#include <string>

namespace kptool {

// Every byte of a file, or of standard input for "-".
class WholeFile {
public:
    WholeFile() = default;
    // A copied span would still point into the other object's buffer.
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    kp::Status read(const std::string& path);
    std::span<const std::uint8_t> bytes() const { return m_bytes; }

private:
    kp::Status readStream(int fd);
    kp::Status readRegular(int fd, std::size_t size);
    static constexpr std::size_t kTwoHalvesFrom = std::size_t(8) << 20;

    std::span<const std::uint8_t> m_bytes;
    kp::ByteBuffer m_buffer;
};

} // namespace kptool
