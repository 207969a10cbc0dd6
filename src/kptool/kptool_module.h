#pragma once

#include <filesystem>

// Where kptool's picture module is, found from kptool's own place (never the current folder): beside
// kptool in the build folder, or in the installed layout's folder of its own (lib/kpstudio). When
// neither holds it, the installed place, for the message.
std::filesystem::path picturesModulePath(const std::filesystem::path& kptool);
