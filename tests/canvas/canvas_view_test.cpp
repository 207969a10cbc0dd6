/*
 * Exercises the canvas widget: its scroll bars and corner button, the image it keeps, the figures
 * it paints on top and the mouse reports it sends. The fixture owns one view of 449 x 300 and
 * records the view's mouse signal in a list, in order of arrival. Layout tests pass the result of
 * computeViewport() to applyViewport() and read the children back; painting tests fill the kept
 * image, set the figures and grab the widget. Like any Qt widget test, it needs a QApplication to
 * exist before the fixture is built.
 */
#include "canvas/canvas_view.h"
#include "document/terrain.h"
#include "tile_painter/tile_painter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace kp {
namespace {

class CanvasViewTest : public ::testing::Test {
protected:
    CanvasViewTest() {
        // Taking off the 17-pixel bars leaves 432 x 283, which is 13 whole cells across and 8
        // down; the layout tests build on these numbers.
        view.resize(449, 300);
        // The connection is direct, so the list is already filled when the call that sent the
        // event returns.
        QObject::connect(&view, &CanvasView::mouse,
                         [this](const CanvasMouseEvent& e) { events.push_back(e); });
    }

    CanvasView view;
    std::vector<CanvasMouseEvent> events;
};

TEST_F(CanvasViewTest, HoldsNamedBarsAndCornerButton) {
    EXPECT_EQ(view.objectName(), "picEdit");
    EXPECT_EQ(view.findChild<QScrollBar*>("HSe1"), view.HSe1());
    EXPECT_EQ(view.findChild<QScrollBar*>("VSe1"), view.VSe1());
    EXPECT_EQ(view.findChild<QPushButton*>(QString::fromUtf8("p酱油")), view.soundButton());
    // Needed besides the lookups above: a failed lookup and a missing child are both null and
    // would compare equal.
    ASSERT_NE(view.HSe1(), nullptr);
    ASSERT_NE(view.VSe1(), nullptr);
    ASSERT_NE(view.soundButton(), nullptr);
    EXPECT_EQ(view.HSe1()->orientation(), Qt::Horizontal);
    EXPECT_EQ(view.VSe1()->orientation(), Qt::Vertical);
    EXPECT_EQ(view.soundButton()->toolTip(), QString::fromUtf8("KKND2的声音"));
    EXPECT_TRUE(view.soundButton()->text().isEmpty());
    // A plain QScrollBar starts with a maximum of 99, so 0 shows that the view has set the range
    // itself before any layout is applied.
    for (QScrollBar* bar : {view.HSe1(), view.VSe1()}) {
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 0);
    }
}

TEST_F(CanvasViewTest, AppliedLayoutPlacesChildrenAndSetsRanges) {
    const Terrain terrain = Terrain::blank(20, 30);
    view.applyViewport(computeViewport(view.size(), &terrain));
    EXPECT_EQ(view.VSe1()->geometry(), QRect(432, 0, 17, 283));
    EXPECT_EQ(view.HSe1()->geometry(), QRect(0, 283, 432, 17));
    EXPECT_EQ(view.soundButton()->geometry(), QRect(432, 283, 17, 17));
    // 20 columns less the 13 visible ones leave 7 steps; below, 30 rows less 8 leave 22. The page
    // steps are the visible counts.
    EXPECT_EQ(view.HSe1()->maximum(), 7);
    EXPECT_EQ(view.VSe1()->maximum(), 22);
    EXPECT_EQ(view.HSe1()->pageStep(), 13);
    EXPECT_EQ(view.VSe1()->pageStep(), 8);
    for (QScrollBar* bar : {view.HSe1(), view.VSe1()}) {
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->singleStep(), 1);
    }
}

TEST_F(CanvasViewTest, UnsetPageStepsStayAsTheyWere) {
    const Terrain terrain = Terrain::blank(20, 30);
    view.applyViewport(computeViewport(view.size(), &terrain));
    // Without a terrain the layout brings the maximum down to 0 but carries no page steps, so the
    // values from the first layout must remain.
    view.applyViewport(computeViewport(view.size(), nullptr));
    EXPECT_EQ(view.HSe1()->maximum(), 0);
    EXPECT_EQ(view.HSe1()->pageStep(), 13);
    EXPECT_EQ(view.VSe1()->pageStep(), 8);
}

TEST_F(CanvasViewTest, LowerMaximumPullsTheValueDownAsAChange) {
    const Terrain wide = Terrain::blank(20, 30);
    view.applyViewport(computeViewport(view.size(), &wide));
    view.HSe1()->setValue(7);
    // Created after setValue(7), so the spy counts only the change caused by the new layout.
    QSignalSpy changed(view.HSe1(), &QScrollBar::valueChanged);
    const Terrain narrower = Terrain::blank(15, 30);
    view.applyViewport(computeViewport(view.size(), &narrower));
    // The maximum is now 15 - 13 = 2, which pulls the value from 7 to 2 in a single change.
    EXPECT_EQ(view.HSe1()->value(), 2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
}

TEST_F(CanvasViewTest, ImageFollowsTheSizeKeepingWhatItHeld) {
    // Qt holds back resize events while a widget is hidden, so the view must be shown for the
    // resize to be reported at once. The spy comes after it, to leave out events from showing.
    view.show();
    QSignalSpy resized(&view, &CanvasView::resized);
    view.image().fill(Qt::white);
    view.resize(500, 320);
    ASSERT_EQ(resized.count(), 1);
    EXPECT_EQ(view.image().size(), QSize(500, 320));
    EXPECT_EQ(view.image().format(), QImage::Format_RGB32);
    // This was the last pixel of the old 449 x 300 image; x = 449 and y = 300 are the first added
    // column and row.
    EXPECT_EQ(view.image().pixel(448, 299), qRgb(255, 255, 255));
    EXPECT_EQ(view.image().pixel(449, 10), kEmptyColor);
    EXPECT_EQ(view.image().pixel(10, 300), kEmptyColor);
    view.resize(100, 50);
    EXPECT_EQ(view.image().size(), QSize(100, 50));
    EXPECT_EQ(view.image().pixel(99, 49), qRgb(255, 255, 255));
}

TEST_F(CanvasViewTest, HiddenViewsImageHasTheWidgetSize) {
    ASSERT_FALSE(view.isVisible());
    // No resize event arrives while the view is hidden, so the image has to match the new size
    // without one.
    view.resize(123, 45);
    EXPECT_EQ(view.image().size(), QSize(123, 45));
    EXPECT_EQ(view.image().pixel(122, 44), kEmptyColor);
}

TEST_F(CanvasViewTest, PaintingCopiesTheKeptImage) {
    view.image().fill(qRgb(1, 2, 3));
    view.image().setPixel(10, 20, qRgb(200, 100, 50));
    // Grabbing runs the widget's normal painting, even though the view is not shown.
    const QImage shown = view.grab(QRect(0, 0, 100, 100)).toImage();
    // The mask drops the alpha byte, since the grabbed image need not have the same pixel format
    // as the kept one.
    EXPECT_EQ(shown.pixel(10, 20) & 0xFFFFFF, qRgb(200, 100, 50) & 0xFFFFFF);
    EXPECT_EQ(shown.pixel(50, 50) & 0xFFFFFF, qRgb(1, 2, 3) & 0xFFFFFF);
}

TEST_F(CanvasViewTest, FiguresArePaintedOverThePictureAndNeverIntoIt) {
    view.image().fill(qRgb(1, 2, 3));
    CanvasFigures& f = view.figures();
    f.ShpDraw = {true, false, QRect(10, 10, 10, 5), qRgb(250, 0, 0), qRgb(0, 0, 250), true, 1};
    // Thickness 5 around (60, 60) reaches two pixels each way, so (61, 61) is covered and (64, 60)
    // is not.
    f.lnDraw = {true, QPoint(60, 60), QPoint(60, 60), qRgb(0, 250, 0), 5};
    const QImage shown = view.grab(QRect(0, 0, 100, 100)).toImage();
    const auto rgb = [&](int x, int y) { return shown.pixel(x, y) & 0xFFFFFF; };
    // The band covers 10 x 5 pixels: outline from (10, 10) to (19, 14), filled inside.
    EXPECT_EQ(rgb(10, 10), qRgb(250, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(rgb(19, 14), qRgb(250, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(rgb(15, 12), qRgb(0, 0, 250) & 0xFFFFFF);
    EXPECT_EQ(rgb(20, 12), qRgb(1, 2, 3) & 0xFFFFFF);
    EXPECT_EQ(rgb(15, 15), qRgb(1, 2, 3) & 0xFFFFFF);
    // A line of no length is a dot of its thickness.
    EXPECT_EQ(rgb(60, 60), qRgb(0, 250, 0) & 0xFFFFFF);
    EXPECT_EQ(rgb(61, 61), qRgb(0, 250, 0) & 0xFFFFFF);
    EXPECT_EQ(rgb(64, 60), qRgb(1, 2, 3) & 0xFFFFFF);
    // Reads the kept image itself: the figures exist only in what was painted, which is why hiding
    // them below brings the old pixels back.
    EXPECT_EQ(view.image().pixel(10, 10), qRgb(1, 2, 3));
    EXPECT_EQ(view.image().pixel(60, 60), qRgb(1, 2, 3));

    f.ShpDraw.visible = false;
    f.lnDraw.visible = false;
    const QImage hidden = view.grab(QRect(0, 0, 100, 100)).toImage();
    EXPECT_EQ(hidden.pixel(10, 10) & 0xFFFFFF, qRgb(1, 2, 3) & 0xFFFFFF);
    EXPECT_EQ(hidden.pixel(60, 60) & 0xFFFFFF, qRgb(1, 2, 3) & 0xFFFFFF);
}

// Zoomed, each pixel of the 1x figures is a zoom x zoom square, so the preview covers exactly what the
// stroke will.
TEST_F(CanvasViewTest, ZoomedFiguresAreTheOneXFiguresScaledUp) {
    view.image().fill(qRgb(1, 2, 3));
    CanvasFigures& f = view.figures();
    f.ShpDraw = {true, true, QRect(3, 4, 17, 9), qRgb(250, 0, 0), qRgb(0, 0, 250), true, 2};
    f.lnDraw = {true, QPoint(30, 5), QPoint(44, 19), qRgb(0, 250, 0), 3};
    // The 1x grab is the reference for both zooms. The image is one flat colour, so only the
    // figures can make a difference.
    const QImage one = view.grab(QRect(0, 0, 100, 70)).toImage();
    for (int zoom : {2, 4}) {
        view.setZoom(zoom);
        const QImage zoomed = view.grab(QRect(0, 0, 100 * zoom, 70 * zoom)).toImage();
        int figurePixels = 0;
        // The limits keep the comparison off the bar area. At 4x the grab is 400 x 280, still
        // within 432 x 283, so both zooms are compared in full.
        for (int y = 0; y < 70 * zoom && y < view.height() - 17; ++y)
            for (int x = 0; x < 100 * zoom && x < view.width() - 17; ++x) {
                // Integer division maps a whole zoom x zoom square to one reference pixel: at 4x,
                // x = 12 to 15 all read column 3.
                const QRgb want = one.pixel(x / zoom, y / zoom) & 0xFFFFFF;
                ASSERT_EQ(zoomed.pixel(x, y) & 0xFFFFFF, want) << zoom << "x at " << x << "," << y;
                figurePixels += want != (qRgb(1, 2, 3) & 0xFFFFFF);
            }
        // Guards against an empty comparison: if no figure were painted at all, the loop above
        // would still pass.
        EXPECT_GT(figurePixels, 100 * zoom * zoom);
    }
    view.setZoom(1);
    // Returning to 1x must give the same picture again, so zooming may leave nothing behind.
    EXPECT_EQ(view.grab(QRect(0, 0, 100, 70)).toImage(), one);
}

TEST_F(CanvasViewTest, PressAndReleaseReportOneButtonEach) {
    struct Case {
        Qt::MouseButton button;
        int expected;
    };
    for (const Case c : {Case{Qt::LeftButton, 1}, Case{Qt::RightButton, 2}, Case{Qt::MiddleButton, 4}}) {
        events.clear();
        QTest::mousePress(&view, c.button, Qt::ShiftModifier, QPoint(40, 50));
        // Qt no longer counts the released button as held at this point, yet the report must name
        // it. Shift is left out here to show that it is read anew for each event.
        QTest::mouseRelease(&view, c.button, Qt::NoModifier, QPoint(41, 52));
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].kind, MouseEventKind::Press);
        EXPECT_EQ(events[0].buttons, c.expected);
        EXPECT_TRUE(events[0].shift);
        EXPECT_EQ(events[0].pos, QPointF(40, 50));
        EXPECT_EQ(events[1].kind, MouseEventKind::Release);
        EXPECT_EQ(events[1].buttons, c.expected);
        EXPECT_FALSE(events[1].shift);
        EXPECT_EQ(events[1].pos, QPointF(41, 52));
    }
}

TEST_F(CanvasViewTest, MovesReportTheSumOfHeldButtons) {
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mousePress(&view, Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
    // Drops the two presses, so the list holds just the move and the two releases.
    events.clear();
    QTest::mouseMove(&view, QPoint(70, 80));
    QTest::mouseRelease(&view, Qt::MiddleButton, Qt::NoModifier, QPoint(70, 80));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(70, 80));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, MouseEventKind::Move);
    // Left 1 plus middle 4. The releases below report only their own button, even while the left
    // one is still held.
    EXPECT_EQ(events[0].buttons, 5);
    EXPECT_EQ(events[0].pos, QPointF(70, 80));
    EXPECT_EQ(events[1].buttons, 4);
    EXPECT_EQ(events[2].buttons, 1);
}

TEST_F(CanvasViewTest, MovesWithoutButtonsReachTheCanvas) {
    // Built by hand because QTest::mouseMove takes whole pixels only, and the fraction 12.5 has to
    // arrive unrounded.
    QMouseEvent move(QEvent::MouseMove, QPointF(12.5, 9), view.mapToGlobal(QPointF(12.5, 9)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // Qt discards moves without a pressed button for widgets that have mouse tracking off, so this
    // also fails if the view stops tracking.
    QApplication::sendEvent(&view, &move);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, MouseEventKind::Move);
    EXPECT_EQ(events[0].buttons, 0);
    EXPECT_EQ(events[0].pos, QPointF(12.5, 9));
}

} // namespace
} // namespace kp
