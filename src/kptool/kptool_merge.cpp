// kptool merge: BASE with the terrains of each OTHER appended, as the editor's merge does, without Qt.

#include "kptool/kptool_commands.h"

#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "import_export/kp_merge_core.h"

#include <cstring>
#include <fcntl.h>
#include <future>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kptool {

namespace {

// BASE kept open while the others are merged into it, so that OUT can take BASE's tiles straight from
// the file, the way cp copies, instead of writing them from memory: most of a merge's output is BASE.
class BaseFile {
public:
    // Opened before BASE is read, so a change while it is read shows.
    explicit BaseFile(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
        if (m_fd >= 0 && ::fstat(m_fd, &m_opened) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~BaseFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    BaseFile(const BaseFile&) = delete;
    BaseFile& operator=(const BaseFile&) = delete;

    // The tiles OUT may copy from the file, given how many tiles the document had once BASE was read
    // in OUT's layout: all of them when none of the file's tiles was dropped and the file has not
    // changed since it was opened; else none.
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

} // namespace

int merge(const Args& args) {
    const std::string out = args.value("-o");
    const std::vector<std::string>& files = args.positionals();
    // Each OTHER is read on a thread of its own while BASE, or the OTHER before it, is read and merged.
    struct Read {
        kp::Status status = kp::Status::success();
        kp::KpDocument doc;
    };
    const auto readAhead = [&files](std::size_t k) {
        return std::async(std::launch::async, [path = files[k]] {
            Read read;
            read.status = kp::readKpFile(path, read.doc);
            return read;
        });
    };
    std::future<Read> next = readAhead(1);
    // BASE is read as the editor opens it: the terrain type settles on one of the selector's four entries.
    const BaseFile base(files[0]);
    kp::KpDocument doc;
    kp::KpVariant layout = kp::KpVariant::Brix;
    const kp::Status read = kp::readKpFile(files[0], doc, &layout);
    if (!read.ok())
        return fileError(files[0], read.error());
    doc.terrainType = kp::normalisedTerrainType(doc.terrainType);
    // Only a file of the layout OUT is written in holds BASE's tiles in one run.
    const std::size_t baseTiles = layout == kp::KpVariant::Brix ? doc.tiles.size() : 0;
    kp::MergeProgress quiet;
    for (std::size_t k = 1; k < files.size(); ++k) {
        Read other = next.get();
        if (k + 1 < files.size())
            next = readAhead(k + 1);
        if (!other.status.ok())
            return fileError(files[k], other.status.error());
        std::string failure;
        if (kp::mergeKpDocument(doc, std::move(other.doc), quiet, failure) != kp::MergeResult::Merged)
            return fileError(files[k], failure);
    }
    // The inputs stay where they are, so OUT need not be forced to disk before it is replaced.
    kp::Status written = kp::writeKpFile(out, doc, kp::Flush::BySystem, base.tiles(baseTiles));
    if (!written.ok()) // BASE may have changed under us after all: write every byte from memory
        written = kp::writeKpFile(out, doc, kp::Flush::BySystem);
    return written.ok() ? 0 : fileError(out, written.error());
}

} // namespace kptool
