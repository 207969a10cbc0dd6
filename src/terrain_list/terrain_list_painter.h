#pragma once

#include "document/kp_document.h"
#include "terrain_list/list_geometry.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

namespace kp {

// The list's own colours and font, taken from its widget.
struct TerrainListLook {
    QColor background;
    QColor text;
    QFont font;
};

// The caption under a thumbnail, each number with one space before and after it: " 3 : 12 x 8 ".
QString terrainCaption(int index, const Terrain& terrain);

// Composes the whole terrain list into target, a 32-bit image of the list's inner size: every terrain
// from firstIndex on that has a slot at least partly in view, with its highlight, frame, caption and
// thumbnail, or the invitation to load something while there are no terrains. Sets the geometry's
// visible item count. Works on the target alone: no scratch picture of any terrain is made.
void paintTerrainList(QImage& target, const KpDocument& document, const TerrainSelection& selection,
                      ListGeometry& geometry, int firstIndex, const TerrainListLook& look);

} // namespace kp
