/*
 * Reads numbers, tags and runs of bytes from memory or a file, throwing ShortInput when the data
 * ends too soon. The ByteSource helpers all go through the virtual read, so each source supplies
 * only its own reading and seeking. In FileSource, m_pos is the offset the caller sees, while the
 * descriptor stands further on, at the end of the buffered bytes; read and seek depend on that
 * relation.
 */
#include "document/byte_source.h"

#include "document/byte_order.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kp {

std::uint8_t ByteSource::u8() {
    std::uint8_t b;
    read(&b, 1);
    return b;
}

std::uint16_t ByteSource::u16() {
    std::uint8_t b[2];
    read(b, 2);
    return getLe16(b);
}

std::uint32_t ByteSource::u32() {
    std::uint8_t b[4];
    read(b, 4);
    return getLe32(b);
}

bool ByteSource::tag(const char (&t)[5]) {
    std::uint8_t b[4];
    read(b, 4);
    return std::memcmp(b, t, 4) == 0;
}

std::span<const std::uint8_t> ByteSource::take(std::size_t n) {
    // Checked before the resize, so an oversized count throws instead of allocating.
    if (!has(n))
        throw ShortInput(size());
    m_scratch.resize(n);
    read(m_scratch.data(), n);
    return m_scratch;
}

void SpanSource::read(std::uint8_t* dst, std::size_t n) {
    // m_pos never passes the size, so this subtraction cannot wrap, whereas m_pos + n could.
    if (n > m_data.size() - m_pos)
        throw ShortInput(m_data.size());
    // An empty span may hold a null pointer, which memcpy must not get even for zero bytes.
    if (n > 0)
        std::memcpy(dst, m_data.data() + m_pos, n);
    m_pos += n;
}

void SpanSource::seek(std::uint64_t offset) {
    if (offset > m_data.size())
        throw ShortInput(m_data.size());
    m_pos = std::size_t(offset);
}

namespace {
constexpr std::size_t kBufferBytes = 64 * 1024;
}

Status FileSource::open(const std::filesystem::path& path, std::unique_ptr<FileSource>& out, bool followLinks) {
    // O_NOFOLLOW concerns only the last component of the path; links among its directories are
    // still followed.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0 && errno == ELOOP && !followLinks)
        return Status::failure("not a regular file (a symbolic link)");
    if (fd < 0)
        return Status::failure(std::string("cannot open: ") + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The message is built before close, which may overwrite errno.
        const Status s = Status::failure(std::string("cannot read: ") + std::strerror(errno));
        ::close(fd);
        return s;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Status::failure("not a regular file");
    }
    out.reset(new FileSource(fd, std::uint64_t(st.st_size)));
    return Status::success();
}

FileSource::FileSource(int fd, std::uint64_t size) : m_fd(fd), m_size(size), m_buffer(kBufferBytes) {}

FileSource::~FileSource() {
    ::close(m_fd);
}

// Reads up to n bytes from the file; fewer only at its end (or if it shrank meanwhile).
std::size_t FileSource::fill(std::uint8_t* dst, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(m_fd, dst + done, n - done);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file; an error stops the loop too, and the caller sees only a
        // short count.
        if (got <= 0)
            break;
        done += std::size_t(got);
    }
    return done;
}

void FileSource::read(std::uint8_t* dst, std::size_t n) {
    if (!has(n))
        throw ShortInput(m_size);
    m_pos += n;
    const std::size_t buffered = std::min(n, m_bufferEnd - m_bufferStart);
    if (buffered > 0)
        std::memcpy(dst, m_buffer.data() + m_bufferStart, buffered);
    m_bufferStart += buffered;
    dst += buffered;
    n -= buffered;
    if (n == 0)
        return;
    // A rest that would fill the buffer skips it. The buffer is emptied first, because the
    // descriptor moves past what it held.
    if (n >= m_buffer.size()) {
        m_bufferStart = m_bufferEnd = 0;
        if (fill(dst, n) != n)
            throw ShortInput(m_size);
        return;
    }
    m_bufferStart = 0;
    m_bufferEnd = fill(m_buffer.data(), m_buffer.size());
    if (m_bufferEnd < n)
        throw ShortInput(m_size);
    std::memcpy(dst, m_buffer.data(), n);
    m_bufferStart = n;
}

void FileSource::seek(std::uint64_t offset) {
    if (offset > m_size)
        throw ShortInput(m_size);
    // After 70000 bytes of small reads m_bufferStart is 4464, so the buffer begins at 65536; a
    // seek to 66000 then just sets m_bufferStart to 464.
    const std::uint64_t bufferedFrom = m_pos - m_bufferStart; // file offset of m_buffer[0]
    if (offset >= bufferedFrom && offset <= bufferedFrom + m_bufferEnd) {
        m_bufferStart = std::size_t(offset - bufferedFrom);
    } else {
        if (::lseek(m_fd, off_t(offset), SEEK_SET) < 0)
            throw ShortInput(m_size);
        m_bufferStart = m_bufferEnd = 0;
    }
    m_pos = offset;
}

} // namespace kp
