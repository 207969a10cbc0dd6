// kptool diff [--json] [--png DIR] OLD NEW: what differs between two tilesets as a user sees them, with
// diff(1)'s exit codes: 0 the same, 1 different, 2 trouble.

#include "kptool/kptool_diff.h"

#include "kptool/kptool_commands.h"
#include "kptool/kptool_read_kp.h"

#include "document/kp_reader.h"

#include <cstdio>
#include <iostream>
#include <vector>

namespace kptool {

namespace {

constexpr const char* kUsage = "usage: kptool diff [--json] [--png DIR] OLD NEW\n";

int usage() {
    std::cerr << kUsage;
    return 2;
}

} // namespace

int runDiff(int argc, char** argv, DiffPictureWriter pictures) {
    bool json = false;
    std::string pictureDir;
    std::vector<std::string> files;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--json")
            json = true;
        else if (arg == "--png" && i + 1 < argc)
            pictureDir = argv[++i];
        else if (arg.size() > 1 && arg[0] == '-')
            return usage();
        else
            files.push_back(arg);
    }
    if (files.size() != 2 || (!pictureDir.empty() && !pictures))
        return usage();
    auto later = readKpAhead(files[1]);
    ReadKp before;
    before.status = kp::readKpFile(files[0], before.doc);
    ReadKp after = later.get();
    // Trouble is exit 2, as diff(1) has it.
    if (!before.status.ok())
        return fileError(files[0], before.status) + 1;
    if (!after.status.ok())
        return fileError(files[1], after.status) + 1;

    const kp::TilesetDiff diff = kp::diffTilesets(before.doc, after.doc);
    const std::string text = json ? kp::diffJson(diff) : kp::diffText(diff);
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0)
        return fileError("standard output", "cannot be written") + 1;
    if (!pictureDir.empty())
        if (const std::string fault = pictures(pictureDir, before.doc, after.doc, diff); !fault.empty())
            return fileError(pictureDir, fault) + 1;
    return diff.same() ? 0 : 1;
}

} // namespace kptool
