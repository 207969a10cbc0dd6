#include "terrain_list/list_geometry.h"

#include <algorithm>
#include <cmath>

namespace kp {

namespace {

// The keypad flag and the like say where a key came from, not what the user held: they take no part.
constexpr Qt::KeyboardModifiers kHeldModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Guards the divisions against a geometry that was never laid out sensibly.
int safePitch(const ListGeometry& geometry) {
    return std::max(1, geometry.itemPitch);
}

} // namespace

std::optional<ListScrollRange> layoutTerrainList(ListGeometry& geometry, QSize innerSize, int terrainCount) {
    if (terrainCount <= 0)
        return std::nullopt;
    geometry.itemPitch = std::clamp(innerSize.width(), kMinItemPitch, kMaxItemPitch);
    geometry.thumbnailHeight = geometry.itemPitch - kCaptionHeight;
    const int fitting = innerSize.height() / geometry.itemPitch;
    ListScrollRange range;
    range.maximum = std::max(0, terrainCount - fitting);
    if (fitting > 0)
        range.pageStep = fitting;
    return range;
}

bool selectByPointer(TerrainSelection& selection, const ListGeometry& geometry, int terrainCount,
                     int firstIndex, qreal y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    if (buttons == Qt::NoButton)
        return false;
    // Pixels are rounded before the division, which truncates toward zero; a drag past either edge
    // runs on in the same arithmetic and is clamped after.
    const long pixel = std::lround(y);
    int index = int(pixel / safePitch(geometry)) + firstIndex;
    if (index >= terrainCount)
        index = terrainCount - 1;
    if (index < 0)
        index = 0;

    const Qt::KeyboardModifiers held = modifiers & kHeldModifiers;
    if (held == Qt::NoModifier) {
        selection.current = index;
        selection.extent = 0;
    } else if (held.testFlag(Qt::ShiftModifier)) {
        selection.extent = std::max(0, index - selection.current);
    }
    return true;
}

ListKeyOutcome selectByKey(TerrainSelection& selection, int visibleItemCount, int terrainCount, int key,
                           Qt::KeyboardModifiers modifiers) {
    if (terrainCount <= 0)
        return {};
    const ListKeyOutcome moved{true, true};
    const ListKeyOutcome other{false, true};
    const int n = visibleItemCount;
    const int last = terrainCount - 1;
    // The run may not reach past the last terrain; a current index already there leaves no room.
    const int longestExtent = std::max(0, last - selection.current);

    const Qt::KeyboardModifiers held = modifiers & kHeldModifiers;
    if (held == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Up:
            selection.current = std::max(selection.current - 1, 0);
            break;
        case Qt::Key_Down:
            selection.current = std::min(selection.current + 1, last);
            break;
        case Qt::Key_PageUp:
            selection.current = std::max(selection.current - n, 0);
            break;
        case Qt::Key_PageDown:
            selection.current = std::min(selection.current + n, last);
            break;
        default:
            return other;
        }
        selection.extent = 0;
        return moved;
    }
    if (held == Qt::ShiftModifier) {
        switch (key) {
        case Qt::Key_Up:
            selection.extent = std::max(selection.extent - 1, 0);
            break;
        case Qt::Key_Down:
            selection.extent = std::min(selection.extent + 1, longestExtent);
            break;
        case Qt::Key_PageUp:
            selection.extent = std::max(selection.extent - n, 0);
            break;
        case Qt::Key_PageDown:
            selection.extent = std::min(selection.extent + n, longestExtent);
            break;
        default:
            return other;
        }
        return moved;
    }
    return other;
}

int scrollShowing(int scroll, int visibleItemCount, int item) {
    const int shown = std::max(1, visibleItemCount);
    if (item < scroll)
        return item;
    if (item >= scroll + shown)
        return item - shown + 1;
    return scroll;
}

} // namespace kp
