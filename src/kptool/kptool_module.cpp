/*
 * Probes two places for the picture module, the program's own folder first.
 */
#include "kptool/kptool_module.h"

std::filesystem::path picturesModulePath(const std::filesystem::path& kptool) {
    constexpr const char* kName = "kptool_pictures.so";
    const std::filesystem::path folder = kptool.parent_path();
    const std::filesystem::path installed = (folder / KP_PICTURES_FROM_BIN / kName).lexically_normal();
    // With ec given, a path that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    for (const std::filesystem::path& p : {folder / kName, installed})
        if (std::filesystem::is_regular_file(p, ec))
            return p;
    return installed;
}
