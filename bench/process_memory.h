#pragma once

// This process's memory as the system counts it, for the programs that measure a whole process.

#include <fstream>
#include <string>

namespace kpbench {

// A field of the process's status in kB (VmRSS, VmHWM).
inline long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

// Starts the peak over from the present size.
inline void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace kpbench
