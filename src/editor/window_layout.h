#pragma once

#include <QSize>

#include <optional>

namespace kp {

constexpr int kScrollBarWidth = 17;
constexpr int kSplitterWidth = 9;
constexpr int kSplitterMargin = 30;
constexpr int kToolFrameLeft = 128;
constexpr int kToolFrameHeight = 89;
constexpr int kCanvasTop = 96;

// Sizes the main window's areas from its client size and the splitter's left edge. A size that would
// come out negative is left empty: that control keeps the size it has.
struct MainWindowLayout {
    std::optional<int> splitterHeight;
    std::optional<int> listWidth;
    std::optional<int> listScrollHeight;
    std::optional<int> editingWidth;
};
MainWindowLayout layoutMainWindow(QSize client, int splitterLeft);

// Where the splitter's left edge goes when the pointer moves to x (in the splitter's own pixels) with
// a button held, having grabbed it at grabOffset; kept 30 pixels inside the client area.
int movedSplitterLeft(int splitterLeft, double x, float grabOffset, int clientWidth);

// Sizes inside the editing area from its inner size; empty where negative, as above.
struct EditingAreaLayout {
    std::optional<int> canvasWidth;
    std::optional<int> canvasHeight;
    std::optional<int> frameWidth;     // all three tool frames
    std::optional<int> containerWidth; // the attribute palette's container
};
EditingAreaLayout layoutEditingArea(QSize inner);

} // namespace kp
