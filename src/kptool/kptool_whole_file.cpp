#include "kptool/kptool_whole_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kptool {

namespace {

kp::Status systemFault() {
    return kp::Status::failure(std::strerror(errno));
}

} // namespace

WholeFile::~WholeFile() {
    if (m_mapped)
        ::munmap(m_mapped, m_mappedBytes);
}

kp::Status WholeFile::readStream(int fd) {
    // A pipe's length is not known ahead: read until it ends.
    std::size_t used = 0;
    for (;;) {
        if (m_buffer.size() - used < (std::size_t(1) << 16))
            m_buffer.resize(std::max<std::size_t>(m_buffer.size() * 2, std::size_t(1) << 20));
        const ssize_t n = ::read(fd, m_buffer.data() + used, m_buffer.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return systemFault();
        if (n == 0)
            break;
        used += std::size_t(n);
    }
    m_bytes = {m_buffer.data(), used};
    return kp::Status::success();
}

kp::Status WholeFile::read(const std::string& path) {
    if (path == "-")
        return readStream(STDIN_FILENO);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return systemFault();
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const kp::Status s = systemFault();
        ::close(fd);
        return s;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return kp::Status::failure("not a regular file");
    }
    if (st.st_size > 0) {
        m_mappedBytes = std::size_t(st.st_size);
        m_mapped = ::mmap(nullptr, m_mappedBytes, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (m_mapped == MAP_FAILED) {
            m_mapped = nullptr;
            const kp::Status s = readStream(fd);
            ::close(fd);
            return s;
        }
        m_bytes = {static_cast<const std::uint8_t*>(m_mapped), m_mappedBytes};
    }
    ::close(fd);
    return kp::Status::success();
}

} // namespace kptool
