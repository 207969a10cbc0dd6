#include "pixel_edit/drawing_tool.h"
#include "pixel_edit/stroke_history.h"
#include "support/pixel_colours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kp {
namespace {

using kptest::kInk;
using kptest::kPaper;

// One mouse event of a stroke, as the canvas's dispatch gives it (a press is followed by a move).
struct Step {
    enum Kind { Press, Move, Release } kind;
    QPoint at;
};

// A picture of 100 x 70 pixels (its last blocks are partial), every pixel different but for an area
// of paper across four blocks for the flood fill, and strokes drawn into it the way Form1 does.
class StrokeHistoryTest : public ::testing::Test {
protected:
    StrokeHistoryTest() { paintPicture(); }

    void paintPicture() {
        buffer.reset(100, 70);
        QImage& image = buffer.image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x, y, (x * 7 + y * 13) & 255));
        for (int y = 20; y < 50; ++y)
            for (int x = 40; x < 80; ++x)
                image.setPixel(x, y, kPaper);
    }

    ToolContext context() {
        return {buffer, figures, pen, anchor, offset, kInk, kPaper, penWidth, fillShapes};
    }

    // Runs the events of one stroke with tool between beginStroke and endStroke; returns endStroke's
    // answer. A flood fill gives way after every few runs, as it does in the editor.
    bool stroke(ToolKind tool, const std::vector<Step>& steps) {
        history.beginStroke(buffer);
        for (const Step& s : steps) {
            ToolContext c = context();
            const DrawingTool& t = drawingTool(tool);
            if (s.kind == Step::Press) {
                pen = s.at + offset;
                t.press(c, {1, s.at});
                t.move(c, {1, s.at});
            } else if (s.kind == Step::Move) {
                t.move(c, {1, s.at});
            } else {
                t.release(c, {1, s.at});
            }
            if (c.fillAt)
                buffer.floodFill(
                    *c.fillAt, kInk, [](const QRect&) { return true; }, std::chrono::milliseconds(0));
        }
        return history.endStroke();
    }
    bool dot(QPoint at, ToolKind tool = ToolKind::Pencil) {
        return stroke(tool, {{Step::Press, at}, {Step::Release, at}});
    }
    // A solid box of kInk from a to b (canvas pixels), as the rectangle tool draws it with "Fill".
    bool box(QPoint a, QPoint b) {
        fillShapes = true;
        return stroke(ToolKind::Rectangle, {{Step::Press, a}, {Step::Move, b}, {Step::Release, b}});
    }

    QImage picture() const { return buffer.image().copy(); }

    PixelEditBuffer buffer;
    StrokeHistory history;
    CanvasFigures figures;
    QPoint pen;
    QPoint anchor;
    QPoint offset;
    int penWidth = 1;
    bool fillShapes = false;
};

// The smallest rectangle holding every pixel where a and b differ.
QRect differingRect(const QImage& a, const QImage& b) {
    QRect r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

TEST_F(StrokeHistoryTest, EveryToolsStrokeIsUndoneAndRedoneExactly) {
    const struct {
        const char* name;
        ToolKind tool;
        int penWidth;
        bool fillShapes;
        QPoint offset;
        std::vector<Step> steps;
    } cases[] = {
        {"pencil",
         ToolKind::Pencil,
         1,
         false,
         {},
         {{Step::Press, {5, 5}}, {Step::Move, {20, 9}}, {Step::Move, {40, 33}}, {Step::Release, {40, 33}}}},
        {"pencil scrolled",
         ToolKind::Pencil,
         1,
         false,
         {32, 32},
         {{Step::Press, {1, 1}}, {Step::Move, {60, 30}}, {Step::Release, {60, 30}}}},
        {"brush off the edge",
         ToolKind::Brush,
         7,
         false,
         {},
         {{Step::Press, {28, 28}},
          {Step::Move, {70, 40}},
          {Step::Move, {110, 80}},
          {Step::Release, {110, 80}}}},
        {"eraser",
         ToolKind::Eraser,
         5,
         false,
         {},
         {{Step::Press, {90, 3}}, {Step::Move, {3, 66}}, {Step::Release, {3, 66}}}},
        {"line",
         ToolKind::Line,
         3,
         false,
         {},
         {{Step::Press, {2, 60}}, {Step::Move, {50, 50}}, {Step::Release, {93, 3}}}},
        {"filled rectangle",
         ToolKind::Rectangle,
         2,
         true,
         {},
         {{Step::Press, {10, 10}}, {Step::Move, {60, 50}}, {Step::Release, {60, 50}}}},
        {"oval past the picture",
         ToolKind::Oval,
         4,
         false,
         {},
         {{Step::Press, {30, 5}}, {Step::Move, {120, 90}}, {Step::Release, {120, 90}}}},
        {"flood fill",
         ToolKind::FloodFill,
         1,
         false,
         {},
         {{Step::Press, {50, 30}}, {Step::Release, {50, 30}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        paintPicture();
        history.clear();
        penWidth = c.penWidth;
        fillShapes = c.fillShapes;
        offset = c.offset;
        const QImage before = picture();
        ASSERT_TRUE(stroke(c.tool, c.steps));
        const QImage after = picture();
        ASSERT_NE(after, before);
        const StrokeStep* step = history.lastStep();
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->bounds(), differingRect(before, after));
        EXPECT_LE(step->bytes(), 4 * std::size_t(step->bounds().width()) * step->bounds().height() +
                                     step->patchCount() * sizeof(StrokePatch));

        EXPECT_TRUE(history.undo(buffer));
        EXPECT_EQ(buffer.image(), before);
        EXPECT_FALSE(history.canUndo());
        EXPECT_TRUE(history.redo(buffer));
        EXPECT_EQ(buffer.image(), after);
        EXPECT_FALSE(history.canRedo());
        // Twice round gives the same pictures: the step keeps what it swaps out.
        EXPECT_TRUE(history.undo(buffer));
        EXPECT_EQ(buffer.image(), before);
        EXPECT_TRUE(history.redo(buffer));
        EXPECT_EQ(buffer.image(), after);
    }
}

TEST_F(StrokeHistoryTest, StrokesAreUndoneNewestFirstAndRedoneOldestFirst) {
    std::vector<QImage> pictures{picture()};
    penWidth = 4;
    ASSERT_TRUE(
        stroke(ToolKind::Brush, {{Step::Press, {5, 60}}, {Step::Move, {95, 5}}, {Step::Release, {95, 5}}}));
    pictures.push_back(picture());
    ASSERT_TRUE(box({20, 20}, {70, 45}));
    pictures.push_back(picture());
    ASSERT_TRUE(dot({75, 47}, ToolKind::FloodFill)); // what the box left of the paper
    pictures.push_back(picture());
    EXPECT_EQ(history.undoCount(), 3);

    for (int k = 2; k >= 0; --k) {
        ASSERT_TRUE(history.undo(buffer)) << k;
        EXPECT_EQ(buffer.image(), pictures[std::size_t(k)]) << k;
    }
    EXPECT_FALSE(history.undo(buffer));
    EXPECT_EQ(history.redoCount(), 3);
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(history.redo(buffer)) << k;
        EXPECT_EQ(buffer.image(), pictures[std::size_t(k)]) << k;
    }
    EXPECT_FALSE(history.redo(buffer));
    EXPECT_EQ(buffer.image(), pictures[3]);
}

TEST_F(StrokeHistoryTest, ANewStrokeAfterAnUndoDropsTheStepsToRedo) {
    const QImage original = picture();
    ASSERT_TRUE(box({2, 2}, {30, 30}));
    const QImage first = picture();
    ASSERT_TRUE(box({60, 40}, {90, 60}));
    const std::size_t twoSteps = history.memoryBytes();
    ASSERT_TRUE(history.undo(buffer));
    ASSERT_TRUE(history.undo(buffer));
    ASSERT_TRUE(history.redo(buffer));
    EXPECT_EQ(history.redoCount(), 1);

    ASSERT_TRUE(dot({80, 10}));
    const QImage dotted = picture();
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo(buffer));
    EXPECT_EQ(history.undoCount(), 2);
    EXPECT_LT(history.memoryBytes(), twoSteps) << "the dropped box's pixels are given back";
    ASSERT_TRUE(history.undo(buffer));
    EXPECT_EQ(buffer.image(), first);
    ASSERT_TRUE(history.undo(buffer));
    EXPECT_EQ(buffer.image(), original);
    ASSERT_TRUE(history.redo(buffer));
    ASSERT_TRUE(history.redo(buffer));
    EXPECT_EQ(buffer.image(), dotted);
}

TEST_F(StrokeHistoryTest, StrokesThatChangeNothingAreNotRecordedAndKeepTheRedoSteps) {
    ASSERT_TRUE(box({2, 2}, {30, 30}));
    ASSERT_TRUE(box({60, 40}, {90, 60}));
    ASSERT_TRUE(history.undo(buffer));
    const QImage shown = picture();
    const std::size_t bytes = history.memoryBytes();
    const struct {
        const char* name;
        ToolKind tool;
        QPoint at;
    } cases[] = {
        {"get color", ToolKind::GetColor, {10, 10}},
        {"pencil outside the picture", ToolKind::Pencil, {150, 20}},
        {"pencil on its own colour", ToolKind::Pencil, {2, 10}},
        {"flood fill of its own colour", ToolKind::FloodFill, {2, 10}},
        {"flood fill outside the picture", ToolKind::FloodFill, {100, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(dot(c.at, c.tool));
        EXPECT_EQ(buffer.image(), shown);
        EXPECT_EQ(history.undoCount(), 1);
        EXPECT_EQ(history.redoCount(), 1);
        EXPECT_EQ(history.memoryBytes(), bytes);
    }
}

TEST_F(StrokeHistoryTest, TheMemoryCapDropsTheOldestSteps) {
    // Each box is 10 x 10 pixels inside one block: one patch of 400 bytes.
    const std::size_t oneBox = 400 + sizeof(StrokePatch);
    StrokeHistory capped(2 * oneBox + oneBox / 2);
    auto cappedBox = [&](int x, int y) {
        capped.beginStroke(buffer);
        buffer.drawBox({x, y}, {x + 9, y + 9}, 1, kInk, kInk);
        return capped.endStroke();
    };
    ASSERT_TRUE(cappedBox(0, 0));
    EXPECT_EQ(capped.memoryBytes(), oneBox);
    const QImage afterFirst = picture();
    ASSERT_TRUE(cappedBox(33, 0));
    ASSERT_TRUE(cappedBox(66, 0));
    EXPECT_EQ(capped.undoCount(), 2);
    EXPECT_EQ(capped.memoryBytes(), 2 * oneBox);
    EXPECT_TRUE(capped.undo(buffer));
    EXPECT_TRUE(capped.undo(buffer));
    EXPECT_FALSE(capped.undo(buffer)) << "the first box's step was dropped";
    EXPECT_EQ(buffer.image(), afterFirst);

    // A stroke larger than the whole cap is not kept, and the steps before it give way to it.
    capped.beginStroke(buffer);
    buffer.drawBox({0, 0}, {99, 69}, 1, kPaper, kPaper);
    EXPECT_FALSE(capped.endStroke());
    EXPECT_EQ(capped.undoCount(), 0);
    EXPECT_EQ(capped.redoCount(), 0);
    EXPECT_EQ(capped.memoryBytes(), 0);
}

TEST_F(StrokeHistoryTest, AStepHoldsOnlyThePixelsOfWhatChangedNotThePicture) {
    buffer.reset(1024, 1024);
    const std::size_t picture = 4 * std::size_t(1024) * 1024;

    ASSERT_TRUE(dot({500, 500}));
    EXPECT_EQ(history.memoryBytes(), 4 + sizeof(StrokePatch));

    // A one-pixel line from corner to corner: its rectangle is the whole picture, but it crosses only
    // the 32 blocks on the diagonal, and only their changed pixels are kept.
    const std::size_t before = history.memoryBytes();
    ASSERT_TRUE(stroke(ToolKind::Pencil,
                       {{Step::Press, {0, 0}}, {Step::Move, {1023, 1023}}, {Step::Release, {1023, 1023}}}));
    EXPECT_EQ(history.lastStep()->bounds(), QRect(0, 0, 1024, 1024));
    EXPECT_LE(history.memoryBytes() - before, picture / 16);

    // A filled box keeps exactly its own pixels.
    const std::size_t beforeBox = history.memoryBytes();
    ASSERT_TRUE(box({600, 100}, {800, 160})); // the band's far edge is one pixel in: 200 x 60 pixels
    const StrokeStep& boxStep = *history.lastStep();
    EXPECT_EQ(boxStep.bounds(), QRect(600, 100, 200, 60));
    EXPECT_EQ(history.memoryBytes() - beforeBox, 4 * 200 * 60 + boxStep.patchCount() * sizeof(StrokePatch));
}

TEST_F(StrokeHistoryTest, UndoEndsAnOpenStrokeFirstAndRefusesAnotherPicture) {
    ASSERT_TRUE(dot({10, 10}));
    const QImage dotted = picture();
    history.beginStroke(buffer);
    buffer.setPixel({11, 11}, kInk);
    EXPECT_TRUE(history.undo(buffer)) << "the open stroke's pixel";
    EXPECT_FALSE(history.strokeOpen());
    EXPECT_EQ(buffer.image(), dotted);
    EXPECT_EQ(history.undoCount(), 1);
    EXPECT_EQ(history.redoCount(), 1);
    // A stroke that drew nothing is not in the way.
    history.beginStroke(buffer);
    EXPECT_TRUE(history.redo(buffer));
    EXPECT_EQ(history.undoCount(), 2);

    PixelEditBuffer other;
    other.reset(64, 64);
    EXPECT_FALSE(history.undo(other));
    EXPECT_EQ(history.undoCount(), 2);

    // Clearing forgets the steps and the open stroke, and stops watching the buffer.
    history.beginStroke(buffer);
    history.clear();
    buffer.setPixel({12, 12}, kInk);
    EXPECT_FALSE(history.endStroke());
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.memoryBytes(), 0);
}

TEST_F(StrokeHistoryTest, APictureResizedDuringAStrokeDropsTheHistory) {
    ASSERT_TRUE(dot({10, 10}));
    history.beginStroke(buffer);
    buffer.setPixel({20, 20}, kInk);
    buffer.reset(64, 32);
    buffer.setPixel({5, 5}, kInk);
    // Neither this stroke nor the steps before it could give back the picture they came from.
    EXPECT_FALSE(history.endStroke());
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.memoryBytes(), 0);
}

} // namespace
} // namespace kp
