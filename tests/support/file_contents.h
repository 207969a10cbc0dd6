#pragma once

// A whole file's bytes as a string, for comparing what a program wrote.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kptest {

// Empty when the file cannot be read.
inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace kptest
