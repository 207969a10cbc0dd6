// kptool merge: BASE with the terrains of each OTHER appended, as the editor's merge does, without Qt.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_kept_file.h"

#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "import_export/kp_merge_core.h"

#include <future>
#include <iostream>
#include <string>
#include <vector>

namespace kptool {

int merge(const Args& args) {
    const std::string out = args.value("-o");
    const std::vector<std::string>& files = args.positionals();
    // Each OTHER is read on a thread of its own while BASE, or the OTHER before it, is read and merged.
    struct Read {
        kp::Status status = kp::Status::success();
        kp::KpDocument doc;
    };
    const auto readAhead = [&files](std::size_t k) {
        return std::async(std::launch::async, [path = files[k]] {
            Read read;
            read.status = kp::readKpFile(path, read.doc);
            return read;
        });
    };
    std::future<Read> next = readAhead(1);
    // BASE is read as the editor opens it: the terrain type settles on one of the selector's four entries.
    const KeptKpFile base(files[0]);
    kp::KpDocument doc;
    kp::KpVariant layout = kp::KpVariant::Brix;
    const kp::Status read = kp::readKpFile(files[0], doc, &layout);
    if (!read.ok())
        return fileError(files[0], read.error());
    doc.terrainType = kp::normalisedTerrainType(doc.terrainType);
    // Only a file of the layout OUT is written in holds BASE's tiles in one run.
    const std::size_t baseTiles = layout == kp::KpVariant::Brix ? doc.tiles.size() : 0;
    kp::MergeProgress quiet;
    for (std::size_t k = 1; k < files.size(); ++k) {
        Read other = next.get();
        if (k + 1 < files.size())
            next = readAhead(k + 1);
        if (!other.status.ok())
            return fileError(files[k], other.status.error());
        std::string failure;
        if (kp::mergeKpDocument(doc, std::move(other.doc), quiet, failure) != kp::MergeResult::Merged)
            return fileError(files[k], failure);
    }
    // The inputs stay where they are, so OUT need not be forced to disk before it is replaced.
    kp::Status written = kp::writeKpFile(out, doc, kp::Flush::BySystem, base.tiles(baseTiles));
    if (!written.ok()) // BASE may have changed under us after all: write every byte from memory
        written = kp::writeKpFile(out, doc, kp::Flush::BySystem);
    return written.ok() ? 0 : fileError(out, written.error());
}

} // namespace kptool
