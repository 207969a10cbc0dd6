#include "kptool/kptool_rewrite.h"

#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "kptool/kptool_args.h"
#include "kptool/kptool_file_error.h"

namespace kptool {

int rewriteKp(const std::string& in, const std::string& out,
              const std::function<void(kp::KpDocument&)>& change) {
    return rewriteKpUnless(in, out, [&change](kp::KpDocument& doc) {
        change(doc);
        return std::string();
    });
}

int rewriteKpUnless(const std::string& in, const std::string& out,
                    const std::function<std::string(kp::KpDocument&)>& change) {
    kp::KpDocument doc;
    kp::Status s = kp::readKpFile(in, doc);
    if (!s.ok())
        return fileError(in, s);
    // Opening a file in the editor settles the terrain type on one of its four entries.
    doc.terrainType = kp::normalisedTerrainType(doc.terrainType);
    if (const std::string fault = change(doc); !fault.empty())
        return fileError(in, fault);
    // IN stays where it is, so the output need not be forced to disk before it replaces OUT.
    s = kp::writeKpFile(out, doc, kp::Flush::BySystem);
    if (!s.ok())
        return fileError(out, s);
    return 0;
}

int terrainNamed(const kp::KpDocument& doc, const std::string& text) {
    const long long index = numberValue(text);
    return index >= 0 && index < doc.terrainCount() ? int(index) : -1;
}

std::string noTerrain(const kp::KpDocument& doc, const std::string& text) {
    return "no terrain " + text + " (it has " + std::to_string(doc.terrainCount()) + ")";
}

} // namespace kptool
