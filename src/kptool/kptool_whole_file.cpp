#include "kptool/kptool_whole_file.h"

#include "document/byte_source.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace kptool {

kp::Status readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (path == "-") {
        // A pipe's length is not known ahead: read until it ends.
        std::size_t used = 0;
        for (;;) {
            if (bytes.size() - used < (std::size_t(1) << 16))
                bytes.resize(std::max<std::size_t>(bytes.size() * 2, std::size_t(1) << 20));
            const ssize_t n = ::read(STDIN_FILENO, bytes.data() + used, bytes.size() - used);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return kp::Status::failure(std::strerror(errno));
            if (n == 0)
                break;
            used += std::size_t(n);
        }
        bytes.resize(used);
        return kp::Status::success();
    }
    std::unique_ptr<kp::FileSource> in;
    if (kp::Status s = kp::FileSource::open(path, in); !s.ok())
        return s;
    bytes.resize(in->size());
    try {
        in->read(bytes.data(), bytes.size());
    } catch (const kp::ShortInput&) {
        return kp::Status::failure("the file changed while it was read");
    }
    return kp::Status::success();
}

} // namespace kptool
