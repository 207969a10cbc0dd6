/*
 * Reads a KP file in the background and returns a future for it.
 */
#include "kptool/kptool_read_kp.h"

#include "document/kp_reader.h"

namespace kptool {

std::future<ReadKp> readKpAhead(const std::string& path) {
    // path is captured by copy, since the read may outlast the caller's string.
    return std::async(std::launch::async, [path] {
        ReadKp read;
        read.path = path;
        read.status = kp::readKpFile(path, read.doc, &read.layout);
        return read;
    });
}

} // namespace kptool
