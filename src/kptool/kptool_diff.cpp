// kptool diff [--json] [--png DIR] OLD NEW: what differs between two tilesets as a user sees them, with
// diff(1)'s exit codes: 0 the same, 1 different, 2 trouble.

#include "kptool/kptool_diff.h"

#include "kptool/kptool_commands.h"
#include "kptool/kptool_read_kp.h"

#include "document/kp_reader.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace kptool {

int runDiff(const Args& args, DiffPictureWriter pictures) {
    const bool json = args.has("--json");
    const std::string pictureDir = args.value("--png");
    const std::vector<std::string>& files = args.positionals();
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
