#pragma once

#include "document/kp_writer.h"

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kptool {

// An input KP file kept open while the command works, so that OUT can take the file's tiles straight from
// it, the way cp copies, instead of writing them from memory: most of a merge's output is its base.
class KeptKpFile {
public:
    // Opened before the file is read, so a change while it is read shows.
    explicit KeptKpFile(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
        if (m_fd >= 0 && ::fstat(m_fd, &m_opened) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~KeptKpFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    KeptKpFile(const KeptKpFile&) = delete;
    KeptKpFile& operator=(const KeptKpFile&) = delete;

    // The tiles OUT may copy from the file, given how many tiles the document had once the file was read
    // (a file of OUT's layout): all of them when none of the file's tiles was dropped and the file has
    // not changed since it was opened; else none.
    kp::TilesOnFile tiles(std::size_t read) const {
        struct stat now {};
        if (m_fd < 0 || read == 0 || ::fstat(m_fd, &now) != 0 || now.st_size != m_opened.st_size ||
            now.st_mtim.tv_sec != m_opened.st_mtim.tv_sec || now.st_mtim.tv_nsec != m_opened.st_mtim.tv_nsec)
            return {};
        unsigned char head[kp::kKpHeadBytes];
        if (::pread(m_fd, head, sizeof head, 0) != ssize_t(sizeof head))
            return {};
        const std::uint32_t count = std::uint32_t(head[8]) | std::uint32_t(head[9]) << 8 |
                                    std::uint32_t(head[10]) << 16 | std::uint32_t(head[11]) << 24;
        if (std::memcmp(head, "KTP0", 4) != 0 || std::memcmp(head + kp::kKpHeadBytes - 4, "BITS", 4) != 0 ||
            count != read ||
            std::uint64_t(now.st_size) < kp::kKpHeadBytes + std::uint64_t(read) * kp::kTileBytes)
            return {};
        return {m_fd, read};
    }

private:
    int m_fd;
    struct stat m_opened {};
};

} // namespace kptool
