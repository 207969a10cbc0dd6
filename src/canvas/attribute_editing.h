#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace kp {

struct Terrain;

constexpr int kHighestAttribute = 35;
constexpr int kAttributeStripWidth = 1152; // 36 icons of 32 pixels

// The value under a pointer at x on the unscrolled strip, clamped to 0 ... 35.
int attributeAt(double x);
// The value after an arrow key (Qt::Key_Left or Qt::Key_Right; other keys change nothing), clamped.
int attributeAfterKey(int value, int key);

// Where the strip's scroll bar goes inside a container of the given inner size, and its range. The
// page step stays as it was when the whole strip fits.
struct AttributeStripLayout {
    QRect bar;
    int maximum = 0;
    std::optional<int> pageStep;
};
AttributeStripLayout layoutAttributeStrip(QSize container);

// Paints the cell under the pointer (clamped onto the terrain): the chosen value with the left button
// alone, 0 with any other button state.
void paintAttribute(Terrain& terrain, QPoint cell, int buttons, int chosen);

} // namespace kp
