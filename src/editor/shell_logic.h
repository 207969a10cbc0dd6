#pragma once

#include "document/kp_document.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

namespace kp {

// The path named on the command line: the arguments joined by single spaces with every double-quote
// character removed; empty when nothing is left.
QString commandLinePath(const QStringList& arguments);

// The terrain-type selector's entries, in order, and the word each stores.
inline const std::array<const char*, 4> kTerrainTypeNames = {
    QT_TRANSLATE_NOOP("kp::Form1", "Highland"), QT_TRANSLATE_NOOP("kp::Form1", "Urban"),
    QT_TRANSLATE_NOOP("kp::Form1", "Desert"), QT_TRANSLATE_NOOP("kp::Form1", "Ostrel")};
int terrainTypeEntry(std::int32_t word);
// The word an entry stores: 0, 1, 2, and 256 for Ostrel.
std::int32_t terrainTypeWord(int entry);
// Stores the chosen entry's word; a loaded document is marked modified.
void terrainTypeUpdate(KpDocument& doc, int entry);

// The sound resource for a uniform draw r in [0, 1): 102 + 22r rounded half to even, so every number
// from 102 to 124 can come.
int soundResourceNumber(double r);

} // namespace kp
