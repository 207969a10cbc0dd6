#include "recovery/recovery_copy.h"

#include "document/kp_reader.h"
#include "document/kp_writer.h"

#include <cstring>

namespace kp {

namespace {

constexpr char kMagic[8] = {'K', 'P', 'R', 'E', 'C', 'O', 'V', '1'};
// A path longer than any the system allows marks a damaged header, not a long name.
constexpr std::uint32_t kLongestPath = 64 * 1024;

void putLe(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

// Takes little-endian numbers and runs of bytes off the front of a span, refusing to run past its end.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : m_rest(bytes) {}

    bool take(std::uint64_t& value, int bytes) {
        if (m_rest.size() < std::size_t(bytes))
            return false;
        value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= std::uint64_t(m_rest[std::size_t(i)]) << (8 * i);
        m_rest = m_rest.subspan(std::size_t(bytes));
        return true;
    }
    bool take(std::span<const std::uint8_t>& run, std::uint64_t count) {
        if (m_rest.size() < count)
            return false;
        run = m_rest.first(std::size_t(count));
        m_rest = m_rest.subspan(std::size_t(count));
        return true;
    }
    std::size_t left() const { return m_rest.size(); }

private:
    std::span<const std::uint8_t> m_rest;
};

} // namespace

Status encodeRecoveryCopy(const KpDocument& doc, std::int64_t takenAtMs, std::vector<std::uint8_t>& out) {
    std::vector<std::uint8_t> kp;
    if (Status s = encodeKp(doc, kp); !s.ok())
        return s;
    // The path's own bytes, as the system names the file; made absolute, since the editor that reads
    // the copy back may start in another folder.
    std::error_code ec;
    const std::filesystem::path absolute =
        doc.filePath.empty() ? std::filesystem::path() : std::filesystem::absolute(doc.filePath, ec);
    const std::string& path = ec ? doc.filePath.native() : absolute.native();
    out.clear();
    out.reserve(sizeof kMagic + 8 + 4 + path.size() + 8 + kp.size());
    out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
    putLe(out, std::uint64_t(takenAtMs), 8);
    putLe(out, path.size(), 4);
    out.insert(out.end(), path.begin(), path.end());
    putLe(out, kp.size(), 8);
    out.insert(out.end(), kp.begin(), kp.end());
    return Status::success();
}

Status decodeRecoveryCopy(std::span<const std::uint8_t> bytes, RecoveryHeader& header, KpDocument& doc) {
    doc.makeEmpty();
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return Status::failure("not a recovery copy (it does not begin with \"KPRECOV1\")");
    Cursor in(bytes.subspan(sizeof kMagic));
    std::uint64_t takenAt = 0, pathLength = 0, kpLength = 0;
    std::span<const std::uint8_t> path, kp;
    if (!in.take(takenAt, 8) || !in.take(pathLength, 4))
        return Status::failure("the copy ends inside its header");
    if (pathLength > kLongestPath || !in.take(path, pathLength))
        return Status::failure("the copy's file name is cut off");
    if (!in.take(kpLength, 8))
        return Status::failure("the copy ends inside its header");
    if (kpLength != in.left())
        return Status::failure("the copy holds " + std::to_string(in.left()) + " bytes of tileset where " +
                               std::to_string(kpLength) + " were written");
    in.take(kp, kpLength);
    if (Status s = readKp(kp, doc); !s.ok())
        return Status::failure("its tileset cannot be read: " + s.error());
    header.takenAtMs = std::int64_t(takenAt);
    header.documentPath.assign(reinterpret_cast<const char*>(path.data()), path.size());
    doc.filePath = std::filesystem::path(header.documentPath);
    doc.modified = true;
    return Status::success();
}

} // namespace kp
