#pragma once

#include "document/status.h"

#include <iostream>
#include <string>

namespace kptool {

// Prints "kptool: PATH: FAULT" to stderr and returns 1, the exit code of a failure. Inline, so the picture
// module, which cannot call into kptool itself, words its failures the same way.
inline int fileError(const std::string& path, const std::string& fault) {
    std::cerr << "kptool: " << path << ": " << fault << '\n';
    return 1;
}

inline int fileError(const std::string& path, const kp::Status& status) {
    return fileError(path, status.error());
}

} // namespace kptool
