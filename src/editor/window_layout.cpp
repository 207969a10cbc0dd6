/*
 * Pure arithmetic for the window's areas: the functions take sizes and positions, touch no widgets
 * and return numbers for the caller to apply.
 */
#include "editor/window_layout.h"

#include <cmath>

namespace kp {

namespace {

std::optional<int> size(int value) {
    return value >= 0 ? std::optional<int>(value) : std::nullopt;
}

} // namespace

MainWindowLayout layoutMainWindow(QSize client, int splitterLeft) {
    MainWindowLayout l;
    l.splitterHeight = size(client.height());
    l.listWidth = size(splitterLeft - kScrollBarWidth);
    l.listScrollHeight = size(client.height());
    // With a client width of 800 and the splitter at 200, the list gets 183 and the editing area
    // 591.
    l.editingWidth = size(client.width() - splitterLeft - kSplitterWidth);
    return l;
}

int movedSplitterLeft(int splitterLeft, double x, float grabOffset, int clientWidth) {
    int left = int(std::lround(splitterLeft + x - grabOffset));
    if (left < kSplitterMargin)
        left = kSplitterMargin;
    // Checked last, so the right limit wins in a client narrower than 60: a width of 50 gives 20,
    // below the left margin.
    if (left > clientWidth - kSplitterMargin)
        left = clientWidth - kSplitterMargin;
    return left;
}

EditingAreaLayout layoutEditingArea(QSize inner) {
    EditingAreaLayout l;
    l.canvasWidth = size(inner.width());
    l.canvasHeight = size(inner.height() - kCanvasTop);
    l.frameWidth = size(inner.width() - kToolFrameLeft - 9);
    // An inner width of 150 gives a frame of 13 and, since 13 - 16 is negative, an empty container
    // width.
    if (l.frameWidth)
        l.containerWidth = size(*l.frameWidth - 16);
    return l;
}

} // namespace kp
