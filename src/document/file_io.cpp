#include "document/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace kp {

namespace fs = std::filesystem;

namespace {

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Closes a descriptor when it goes out of scope unless released.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now and reports whether the close succeeded (a late write error shows up here).
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Writes the pieces in order, many at a time: a document is thousands of small runs.
bool writeAll(int fd, std::span<const ByteSpan> pieces) {
    constexpr std::size_t kBatch = 1024; // IOV_MAX on Linux
    std::vector<iovec> batch;
    batch.reserve(kBatch);
    std::size_t piece = 0;  // the first piece not written whole
    std::size_t offset = 0; // how much of it is written
    while (true) {
        while (piece < pieces.size() && offset == pieces[piece].size()) {
            ++piece;
            offset = 0;
        }
        if (piece == pieces.size())
            return true;
        batch.clear();
        batch.push_back(
            {const_cast<std::uint8_t*>(pieces[piece].data() + offset), pieces[piece].size() - offset});
        for (std::size_t k = piece + 1; k < pieces.size() && batch.size() < kBatch; ++k)
            batch.push_back({const_cast<std::uint8_t*>(pieces[k].data()), pieces[k].size()});
        ssize_t n = ::writev(fd, batch.data(), int(batch.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (auto left = std::size_t(n); left > 0;) {
            const std::size_t step = std::min(left, pieces[piece].size() - offset);
            offset += step;
            left -= step;
            if (offset == pieces[piece].size() && left > 0) {
                ++piece;
                offset = 0;
            }
        }
    }
}

// Copies a run of another file to the end of what is written so far: inside the system where it can,
// through a buffer where it cannot (another file system, an old kernel).
bool copyRange(int fd, const FileRange& range) {
    off_t from = off_t(range.offset);
    std::uint64_t left = range.length;
    bool inKernel = true;
    std::vector<std::uint8_t> buffer;
    while (left > 0) {
        const std::size_t step = std::size_t(std::min<std::uint64_t>(left, std::uint64_t(1) << 30));
        if (inKernel) {
            const ssize_t n = ::copy_file_range(range.fd, &from, fd, nullptr, step, 0);
            if (n > 0) {
                left -= std::uint64_t(n);
                continue;
            }
            if (n == 0) // the other file ends early
                return false;
            if (errno == EINTR)
                continue;
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
                return false;
            inKernel = false;
        }
        buffer.resize(std::size_t(std::min<std::uint64_t>(left, std::uint64_t(1) << 20)));
        const ssize_t n = ::pread(range.fd, buffer.data(), buffer.size(), from);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        const ByteSpan got(buffer.data(), std::size_t(n));
        if (!writeAll(fd, std::span<const ByteSpan>(&got, 1)))
            return false;
        from += n;
        left -= std::uint64_t(n);
    }
    return true;
}

// Writes the pieces in order: runs of bytes in memory together, runs of other files each on its own.
bool writeAll(int fd, std::span<const FilePiece> pieces) {
    std::vector<ByteSpan> bytes;
    for (const FilePiece& piece : pieces) {
        if (const auto* span = std::get_if<ByteSpan>(&piece)) {
            bytes.push_back(*span);
            continue;
        }
        if (!writeAll(fd, bytes) || !copyRange(fd, std::get<FileRange>(piece)))
            return false;
        bytes.clear();
    }
    return writeAll(fd, bytes);
}

constexpr const char* kLinkLoop = "too many levels of symbolic links";

// The file a chain of symbolic links ends at, even when the last link dangles: a save through a link
// updates the file it points to and leaves the link as it is. A chain that never ends (a loop, a link to
// itself) or runs longer than the system follows names no file: nothing, and the links stay.
std::optional<fs::path> resolveLinks(const fs::path& target) {
    constexpr int kMostHops = 40; // the system's own limit
    fs::path at = target;
    for (int hops = 0; hops <= kMostHops; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        std::error_code ec;
        const fs::path next = fs::read_symlink(at, ec);
        if (ec)
            return at;
        at = next.is_absolute() ? next : (at.has_parent_path() ? at.parent_path() : fs::path(".")) / next;
    }
    return std::nullopt;
}

// A name in the target's folder that no other save is using.
FileDescriptor createTemporaryBeside(const fs::path& target, fs::path& tempPath) {
    static std::atomic<unsigned> counter{0};
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = target.filename().string();
        name.insert(0, 1, '.');
        name += ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        tempPath = folder / name;
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return FileDescriptor(fd);
    }
    errno = EEXIST;
    return FileDescriptor(-1);
}

// Writes what write produces into a new file beside the target and renames it over the target.
// A pipe, a device or a socket is written straight through, as cp writes to one: a temporary file
// renamed over it would replace the node itself (/dev/null among them).
Status writeThrough(const fs::path& target, const std::function<bool(int fd)>& write) {
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid())
        return Status::failure(systemError("cannot open the special file"));
    if (!write(fd.get()))
        return Status::failure(systemError("cannot write to the special file"));
    if (!fd.close())
        return Status::failure(systemError("cannot write to the special file"));
    return Status::success();
}

Status replaceAtomically(const fs::path& requested, Flush flush, const std::function<bool(int fd)>& write) {
    // Asked of the path as given, links followed by the system: /dev/stdout leads through /proc to a pipe
    // or terminal that has no name of its own.
    struct stat existing {};
    if (::stat(requested.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode))
            return Status::failure("cannot replace a folder");
        return writeThrough(requested, write);
    }
    const std::optional<fs::path> resolved = resolveLinks(requested);
    if (!resolved)
        return Status::failure(kLinkLoop);
    const fs::path& target = *resolved;
    fs::path tempPath;
    FileDescriptor fd = createTemporaryBeside(target, tempPath);
    if (!fd.valid())
        return Status::failure(systemError("cannot create a file in the destination folder"));

    auto fail = [&](const std::string& what) {
        Status s = Status::failure(systemError(what));
        if (fd.valid())
            fd.close();
        ::unlink(tempPath.c_str());
        return s;
    };

    // A new file already has the usual 0666-less-umask mode from open().
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd.get(), old.st_mode & 07777);

    if (!write(fd.get()))
        return fail("cannot write");
    if (flush == Flush::ToDisk && ::fsync(fd.get()) != 0)
        return fail("cannot write");
    if (!fd.close())
        return fail("cannot write");
    if (::rename(tempPath.c_str(), target.c_str()) != 0)
        return fail("cannot replace the file");
    return Status::success();
}

} // namespace

Status writeFileAtomically(const fs::path& target, std::span<const ByteSpan> pieces, Flush flush) {
    return replaceAtomically(target, flush, [pieces](int fd) { return writeAll(fd, pieces); });
}

Status writeFileAtomically(const fs::path& target, std::span<const FilePiece> pieces, Flush flush) {
    return replaceAtomically(target, flush, [pieces](int fd) { return writeAll(fd, pieces); });
}

Status writeFileAtomicallyInBatches(const fs::path& target,
                                    const std::function<bool(const PieceWriter& write)>& produce,
                                    Flush flush) {
    return replaceAtomically(target, flush, [&produce](int fd) {
        return produce([fd](std::span<const FilePiece> batch) { return writeAll(fd, batch); });
    });
}

Status writeFileAtomically(const fs::path& target,
                           const std::function<bool(const ByteWriter& write)>& produce, Flush flush) {
    return replaceAtomically(target, flush, [&produce](int fd) {
        return produce([fd](ByteSpan piece) { return writeAll(fd, std::span<const ByteSpan>(&piece, 1)); });
    });
}

Status
writeFileAtomicallyRewriting(const fs::path& target,
                             const std::function<bool(const ByteWriter&, const ByteRewriter*)>& produce,
                             Flush flush) {
    return replaceAtomically(target, flush, [&produce](int fd) {
        const ByteWriter write = [fd](ByteSpan piece) {
            return writeAll(fd, std::span<const ByteSpan>(&piece, 1));
        };
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            return produce(write, nullptr);
        const ByteRewriter rewrite = [fd](std::uint64_t offset, ByteSpan bytes) {
            while (!bytes.empty()) {
                const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), off_t(offset));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return false;
                bytes = bytes.subspan(std::size_t(n));
                offset += std::uint64_t(n);
            }
            return true;
        };
        return produce(write, &rewrite);
    });
}

} // namespace kp
