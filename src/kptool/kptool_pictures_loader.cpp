// Import, replace, render and diff --png need Qt, which takes longer to load than a whole convert, so
// they live in a module of this program's (beside it, or in lib/kpstudio when installed) that is loaded
// only for them.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_diff.h"
#include "kptool/kptool_module.h"

#include <dlfcn.h>
#include <filesystem>
#include <iostream>

namespace kptool {
namespace {

int runPictureCommand(const char* symbol, const Args& args) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path module = picturesModulePath(self);
    void* handle = ec ? nullptr : ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::cerr << "kptool: cannot load " << module.string() << ": "
                  << (ec ? ec.message() : std::string(::dlerror())) << '\n';
        return 1;
    }
    using Handler = int (*)(const Args&);
    const auto run = reinterpret_cast<Handler>(::dlsym(handle, symbol));
    if (!run) {
        std::cerr << "kptool: " << module.string() << " has no " << symbol << '\n';
        return 1;
    }
    return run(args);
}

} // namespace

int import(const Args& args) {
    return runPictureCommand("kptoolImport", args);
}

int replace(const Args& args) {
    return runPictureCommand("kptoolReplace", args);
}

int render(const Args& args) {
    return runPictureCommand("kptoolRender", args);
}

int diff(const Args& args) {
    if (args.has("--png"))
        return runPictureCommand("kptoolDiff", args);
    return runDiff(args, nullptr);
}

} // namespace kptool
