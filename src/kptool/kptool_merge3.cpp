// kptool merge3 -o OUT BASE OURS THEIRS: the three-way merge a version-control system asks of a merge
// driver. Exit 0 when clean, 1 with conflicts (OUT keeps OURS there; each conflict one line on standard
// output), 2 on trouble.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_kept_file.h"
#include "kptool/kptool_read_kp.h"

#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "document/tileset_merge3.h"

#include <cstdio>
#include <iostream>
#include <utility>
#include <vector>

namespace kptool {

int merge3(const Args& args) {
    const std::string out = args.value("-o");
    const std::vector<std::string>& files = args.positionals();
    // OUT's tiles are mostly OURS' own, which can then be copied from its file as cp copies.
    const KeptKpFile oursFile(files[1]);
    auto ours = readKpAhead(files[1]);
    auto theirs = readKpAhead(files[2]);
    ReadKp base;
    base.status = kp::readKpFile(files[0], base.doc);
    std::vector<ReadKp> sides;
    sides.push_back(ours.get());
    sides.push_back(theirs.get());
    if (!base.status.ok())
        return fileError(files[0], base.status) + 1;
    for (const ReadKp& side : sides)
        if (!side.status.ok())
            return fileError(side.path, side.status) + 1;

    kp::Merge3Result merged = kp::mergeTilesets3(std::move(base.doc), sides[0].doc, sides[1].doc);
    if (!merged.status.ok())
        return fileError(out, merged.status) + 1;
    // The inputs stay where they are, so OUT need not be forced to disk before it is replaced.
    const std::size_t copied = sides[0].layout == kp::KpVariant::Brix ? merged.oursTiles : 0;
    kp::Status written = kp::writeKpFile(out, merged.doc, kp::Flush::BySystem, oursFile.tiles(copied));
    if (!written.ok()) // OURS may have changed under us after all: write every byte from memory
        written = kp::writeKpFile(out, merged.doc, kp::Flush::BySystem);
    if (!written.ok())
        return fileError(out, written) + 1;
    if (merged.conflicts.empty())
        return 0;
    std::string lines;
    for (const std::string& c : merged.conflicts)
        lines += "conflict: " + c + '\n';
    std::fwrite(lines.data(), 1, lines.size(), stdout);
    std::fflush(stdout);
    std::cerr << "kptool: " << out << ": " << merged.conflicts.size()
              << (merged.conflicts.size() == 1 ? " conflict" : " conflicts") << ", where it keeps "
              << files[1] << "\n";
    return 1;
}

} // namespace kptool
