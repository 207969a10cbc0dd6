/*
 * Does the arithmetic for choosing and painting attributes, apart from any widget. Positions and
 * key steps are clamped to the valid values, so callers may pass in raw pointer coordinates.
 */
#include "canvas/attribute_editing.h"

#include "canvas/mouse_dispatch.h"
#include "document/terrain.h"
#include "canvas/viewport.h"

#include <algorithm>
#include <cmath>

namespace kp {

int attributeAt(double x) {
    // The clamp comes first because converting a double beyond int's range is undefined. With
    // 32-pixel icons, x = 63.5 rounds to 64 and gives value 2.
    const double pixel = std::nearbyint(std::clamp(x, -1.0e9, 1.0e9));
    return std::clamp(int(pixel) / kCellSide, 0, kHighestAttribute);
}

int attributeAfterKey(int value, int key) {
    if (key == Qt::Key_Left)
        --value;
    else if (key == Qt::Key_Right)
        ++value;
    return std::clamp(value, 0, kHighestAttribute);
}

AttributeStripLayout layoutAttributeStrip(QSize container) {
    AttributeStripLayout layout;
    layout.bar = QRect(0, container.height() - kScrollBarSize, container.width(), kScrollBarSize);
    // A container 400 wide gives 1152 - 400 = 752 as maximum and a page of 400; one of 1152 or
    // more leaves the maximum at 0.
    const int overhang = kAttributeStripWidth - container.width();
    if (overhang > 0) {
        layout.maximum = overhang;
        layout.pageStep = container.width();
    }
    return layout;
}

void paintAttribute(Terrain& terrain, QPoint cell, int buttons, int chosen) {
    if (!terrain.isWellFormed())
        return;
    const int column = std::clamp(cell.x(), 0, terrain.width - 1);
    const int row = std::clamp(cell.y(), 0, terrain.height - 1);
    terrain.attributes[terrain.cellIndex(column, row)] =
        std::uint8_t(buttons == kLeftButton ? std::clamp(chosen, 0, kHighestAttribute) : 0);
}

} // namespace kp
