#include "editor/shell_logic.h"

#include <cmath>

namespace kp {

QString commandLinePath(const QStringList& arguments) {
    QString line = arguments.mid(1).join(QLatin1Char(' '));
    line.remove(QLatin1Char('"'));
    return line;
}

int terrainTypeEntry(std::int32_t word) {
    return word >= 0 && word <= 2 ? int(word) : 3;
}

std::int32_t terrainTypeWord(int entry) {
    return entry >= 0 && entry <= 2 ? entry : std::int32_t(kOstrel);
}

void terrainTypeUpdate(KpDocument& doc, int entry) {
    doc.terrainType = terrainTypeWord(entry);
    // Choosing the entry already shown still counts as a change of a loaded file.
    if (doc.loaded)
        doc.modified = true;
}

int soundResourceNumber(double r) {
    // The default floating-point rounding mode rounds halves to even.
    return 102 + int(std::nearbyint(22.0 * r));
}

} // namespace kp
