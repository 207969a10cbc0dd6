// Import, replace, render and diff --png need Qt, which takes longer to load than a whole convert, so
// they live in a module of this program's (beside it, or in lib/kpstudio when installed) that is loaded
// only for them.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_diff.h"
#include "kptool/kptool_module.h"

#include <dlfcn.h>
#include <filesystem>
#include <iostream>
#include <string_view>

namespace kptool {
namespace {

int runPictureCommand(const char* symbol, int argc, char** argv) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path module = picturesModulePath(self);
    void* handle = ec ? nullptr : ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::cerr << "kptool: cannot load " << module.string() << ": "
                  << (ec ? ec.message() : std::string(::dlerror())) << '\n';
        return 1;
    }
    using Handler = int (*)(int, char**);
    const auto run = reinterpret_cast<Handler>(::dlsym(handle, symbol));
    if (!run) {
        std::cerr << "kptool: " << module.string() << " has no " << symbol << '\n';
        return 1;
    }
    return run(argc, argv);
}

} // namespace

int import(int argc, char** argv) {
    return runPictureCommand("kptoolImport", argc, argv);
}

int replace(int argc, char** argv) {
    return runPictureCommand("kptoolReplace", argc, argv);
}

int render(int argc, char** argv) {
    return runPictureCommand("kptoolRender", argc, argv);
}

int diff(int argc, char** argv) {
    for (int i = 0; i < argc; ++i)
        if (std::string_view(argv[i]) == "--png")
            return runPictureCommand("kptoolDiff", argc, argv);
    return runDiff(argc, argv, nullptr);
}

} // namespace kptool
