#pragma once

#include "document/status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kptool {

// Every byte of the file at path, or of standard input when path is "-".
kp::Status readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);

} // namespace kptool
