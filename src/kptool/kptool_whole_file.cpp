#include "kptool/kptool_whole_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace kptool {

namespace {

kp::Status systemFault() {
    return kp::Status::failure(std::strerror(errno));
}

} // namespace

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

namespace {

// Reads up to bytes bytes at offset into to; how many there were, or minus the error's number.
ssize_t readAt(int fd, std::uint8_t* to, std::size_t bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::pread(fd, to + done, bytes - done, offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -errno;
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    return ssize_t(done);
}

} // namespace

kp::Status WholeFile::readRegular(int fd, std::size_t size) {
    // Read into memory on huge pages rather than mapped: here a page of the system's cache costs more
    // the first time it is touched through a mapping than copying it costs. A large file is read in two
    // halves side by side.
    m_buffer.resize(size);
    const std::size_t half = size >= kTwoHalvesFrom ? size / 2 : size;
    std::future<ssize_t> second;
    if (half < size)
        second = std::async(std::launch::async, [this, fd, half, size] {
            return readAt(fd, m_buffer.data() + half, size - half, off_t(half));
        });
    const ssize_t first = readAt(fd, m_buffer.data(), half, 0);
    const ssize_t rest = second.valid() ? second.get() : 0;
    if (first < 0 || rest < 0) {
        errno = int(first < 0 ? -first : -rest);
        return systemFault();
    }
    // A file that shrank meanwhile is taken as far as its first half reached.
    const std::size_t used = std::size_t(first) < half ? std::size_t(first) : half + std::size_t(rest);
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
        const kp::Status s = readRegular(fd, std::size_t(st.st_size));
        ::close(fd);
        return s;
    }
    ::close(fd);
    return kp::Status::success();
}

} // namespace kptool
