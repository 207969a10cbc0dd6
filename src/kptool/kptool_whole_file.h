#pragma once

#include "document/byte_buffer.h"
#include "document/status.h"

#include <cstdint>
#include <span>
#include <string>

namespace kptool {

// Every byte of a file, or of standard input for "-". A regular file is mapped rather than copied, so
// reading tens of megabytes costs what cp's reads cost.
class WholeFile {
public:
    WholeFile() = default;
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    kp::Status read(const std::string& path);
    std::span<const std::uint8_t> bytes() const { return m_bytes; }

private:
    kp::Status readStream(int fd);

    std::span<const std::uint8_t> m_bytes;
    void* m_mapped = nullptr;
    std::size_t m_mappedBytes = 0;
    kp::ByteBuffer m_buffer;
};

} // namespace kptool
