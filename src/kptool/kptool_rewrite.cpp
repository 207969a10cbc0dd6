#include "kptool/kptool_rewrite.h"

#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "kptool/kptool_commands.h"

namespace kptool {

int rewriteKp(const std::string& in, const std::string& out,
              const std::function<void(kp::KpDocument&)>& change) {
    kp::KpDocument doc;
    kp::Status s = kp::readKpFile(in, doc);
    if (!s.ok())
        return fileError(in, s);
    // Opening a file in the editor settles the terrain type on one of its four entries.
    doc.terrainType = kp::normalisedTerrainType(doc.terrainType);
    change(doc);
    // IN stays where it is, so the output need not be forced to disk before it replaces OUT.
    s = kp::writeKpFile(out, doc, kp::Flush::BySystem);
    if (!s.ok())
        return fileError(out, s);
    return 0;
}

} // namespace kptool
