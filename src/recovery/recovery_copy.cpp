/*
 * Turns a document into the bytes of a recovery copy and back. Encoding makes the KP bytes first
 * and then sets the header before them. Both decoders, from memory and from disk, wrap their input
 * in a byte source and share decodeFrom. It takes the fields in the order encodeRecoveryCopy puts
 * them, so a change to one side needs the same change in the other.
 */
#include "recovery/recovery_copy.h"

#include "document/byte_source.h"
#include "document/kp_reader.h"
#include "document/kp_writer.h"

#include <cstring>

namespace kp {

namespace {

// Spelled as single characters so that sizeof is 8, with no terminating zero to write or compare.
constexpr char kMagic[8] = {'K', 'P', 'R', 'E', 'C', 'O', 'V', '1'};
// A path longer than any the system allows marks a damaged header, not a long name.
constexpr std::uint32_t kLongestPath = 64 * 1024;

// Lowest byte first on any machine: 0x0102 in 4 bytes becomes 02 01 00 00.
void putLe(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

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
    // When absolute() fails, the path goes in as the document holds it.
    const std::string& path = ec ? doc.filePath.native() : absolute.native();
    out.clear();
    // With an empty path and 100 KP bytes this is 8 + 8 + 4 + 0 + 8 + 100 = 128.
    out.reserve(sizeof kMagic + 8 + 4 + path.size() + 8 + kp.size());
    out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
    putLe(out, std::uint64_t(takenAtMs), 8);
    putLe(out, path.size(), 4);
    out.insert(out.end(), path.begin(), path.end());
    putLe(out, kp.size(), 8);
    out.insert(out.end(), kp.begin(), kp.end());
    return Status::success();
}

namespace {

// The caller checks has() first; bytes may be at most 8, the size of the buffer.
std::uint64_t takeLe(ByteSource& in, int bytes) {
    std::uint8_t b[8];
    in.read(b, std::size_t(bytes));
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t(b[i]) << (8 * i);
    return value;
}

// The header, then the tileset straight from the source: a copy on disk is never read into memory whole.
Status decodeFrom(ByteSource& in, RecoveryHeader& header, KpDocument& doc) {
    doc.makeEmpty();
    std::uint8_t magic[sizeof kMagic];
    if (!in.has(sizeof kMagic))
        return Status::failure("not a recovery copy (it does not begin with \"KPRECOV1\")");
    in.read(magic, sizeof magic);
    if (std::memcmp(magic, kMagic, sizeof kMagic) != 0)
        return Status::failure("not a recovery copy (it does not begin with \"KPRECOV1\")");
    if (!in.has(8 + 4))
        return Status::failure("the copy ends inside its header");
    const std::uint64_t takenAt = takeLe(in, 8);
    const std::uint64_t pathLength = takeLe(in, 4);
    // Checked before the string is allocated, so a damaged length cannot ask for up to 4 GB.
    if (pathLength > kLongestPath || !in.has(pathLength))
        return Status::failure("the copy's file name is cut off");
    std::string path(std::size_t(pathLength), '\0');
    in.read(reinterpret_cast<std::uint8_t*>(path.data()), path.size());
    if (!in.has(8))
        return Status::failure("the copy ends inside its header");
    const std::uint64_t kpLength = takeLe(in, 8);
    // Equality refuses both a copy cut short and one with extra bytes after the tileset.
    if (kpLength != in.remaining())
        return Status::failure("the copy holds " + std::to_string(in.remaining()) + " bytes of tileset where " +
                               std::to_string(kpLength) + " were written");
    if (Status s = readKpFrom(in, doc); !s.ok())
        return Status::failure("its tileset cannot be read: " + s.error());
    // Filled in only now, so a failed decode leaves the caller's header as it was.
    header.takenAtMs = std::int64_t(takenAt);
    header.documentPath = std::move(path);
    doc.filePath = std::filesystem::path(header.documentPath);
    // RecoveryKeeper drops the copy of an unmodified document, so a recovered one must carry the
    // flag.
    doc.modified = true;
    return Status::success();
}

} // namespace

Status decodeRecoveryCopy(std::span<const std::uint8_t> bytes, RecoveryHeader& header, KpDocument& doc) {
    SpanSource in(bytes);
    return decodeFrom(in, header, doc);
}

Status readRecoveryCopyFile(const std::filesystem::path& path, RecoveryHeader& header, KpDocument& doc) {
    // Emptied here as well, because the two failures below return before decodeFrom runs.
    doc.makeEmpty();
    std::unique_ptr<FileSource> in;
    if (Status s = FileSource::open(path, in, false); !s.ok())
        return s;
    if (in->size() > kLargestRecoveryCopy)
        return Status::failure("it is " + std::to_string(in->size()) +
                               " bytes, larger than any tileset can be (at most " +
                               std::to_string(kLargestRecoveryCopy) + ")");
    return decodeFrom(*in, header, doc);
}

} // namespace kp
