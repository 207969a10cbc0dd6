// The terrain list widget: what it reports and what it paints.

#include "list_test_document.h"
#include "terrain_list/terrain_list_view.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace kp {
namespace {

// Drives a TerrainListView with synthetic mouse, key and resize events and checks the signals it
// sends, then grabs the widget to check what it paints. The view works on a document, selection,
// geometry and scroll bar that are handed over by pointer through setSource; the event tests do
// without them. Signals are recorded by a spy that has to be attached before the event is sent.
// The fixture gives the view a fixed size of 200 x 400, which the click positions and pixel probes
// rely on.
class TerrainListViewTest : public testing::Test {
protected:
    TerrainListViewTest() { view.resize(200, 400); }

    TerrainListView view;
};

// Key events go to the widget with focus, so the focus policy is what lets a click on the list
// turn the keyboard to it.
TEST_F(TerrainListViewTest, IsThePicListSurfaceTakingFocusOnClick) {
    EXPECT_EQ(view.objectName(), QStringLiteral("picList"));
    EXPECT_EQ(view.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(view.backgroundRole(), QPalette::Base);
}

struct ClickCase {
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    QPoint at;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << "button " << int(c.button) << ", modifiers " << c.modifiers.toInt() << " at " << c.at.x() << ", "
        << c.at.y();
}

// Adds WithParamInterface rather than TestWithParam, because the fixture already derives from
// testing::Test and a second Test base would be ambiguous.
class TerrainListViewClick : public TerrainListViewTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(TerrainListViewClick, PressReportsPointerWithThePressedButton) {
    const ClickCase& c = GetParam();
    QSignalSpy spy(&view, &TerrainListView::pointer);
    QTest::mouseClick(&view, c.button, c.modifiers, c.at);
    // mouseClick sends a press and a release, so a count of 2 would mean that the release was
    // reported too.
    ASSERT_EQ(spy.count(), 1) << "the release reports nothing";
    const QList<QVariant> args = spy.takeFirst();
    // The first argument is the height of the pointer in the widget, not its column.
    EXPECT_DOUBLE_EQ(args.at(0).toReal(), c.at.y());
    EXPECT_EQ(args.at(1).value<Qt::MouseButtons>(), Qt::MouseButtons(c.button));
    EXPECT_EQ(args.at(2).value<Qt::KeyboardModifiers>(), c.modifiers);
}

INSTANTIATE_TEST_SUITE_P(Buttons, TerrainListViewClick,
                         testing::Values(ClickCase{Qt::LeftButton, Qt::NoModifier, {30, 170}},
                                         ClickCase{Qt::RightButton, Qt::ShiftModifier, {150, 5}},
                                         ClickCase{Qt::LeftButton, Qt::ControlModifier, {10, 399}}));

// In a move event button() is NoButton and the held buttons are in buttons(), so the signal has to
// take them from there. The half pixel in 250.5 shows that the position is passed on unrounded.
TEST_F(TerrainListViewTest, MoveReportsEveryHeldButton) {
    QSignalSpy spy(&view, &TerrainListView::pointer);
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 250.5), view.mapToGlobal(QPointF(20, 250.5)),
                     Qt::NoButton, Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier);
    // sendEvent delivers before it returns, so the spy can be read at once.
    QCoreApplication::sendEvent(&view, &move);
    ASSERT_EQ(spy.count(), 1);
    const QList<QVariant> args = spy.takeFirst();
    EXPECT_DOUBLE_EQ(args.at(0).toReal(), 250.5);
    EXPECT_EQ(args.at(1).value<Qt::MouseButtons>(), Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(args.at(2).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
}

TEST_F(TerrainListViewTest, KeyPressReportsKeyAndModifiers) {
    QSignalSpy spy(&view, &TerrainListView::keyPressed);
    // The Shift key is pressed first and is reported as a key of its own.
    QTest::keyClick(&view, Qt::Key_PageDown, Qt::ShiftModifier);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toInt(), int(Qt::Key_Shift));
    EXPECT_EQ(spy.at(1).at(0).toInt(), int(Qt::Key_PageDown));
    EXPECT_EQ(spy.at(1).at(1).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
}

TEST_F(TerrainListViewTest, ResizeIsReported) {
    // Qt holds back the resize event of a hidden widget until it is shown. The spy comes after
    // show(), so the first layout is not counted.
    view.show();
    QSignalSpy spy(&view, &TerrainListView::resized);
    view.resize(180, 300);
    EXPECT_GE(spy.count(), 1);
}

TEST_F(TerrainListViewTest, PaintsTheListFromItsSource) {
    KpDocument doc = test::paletteDocument();
    doc.terrains.push_back(test::filledTerrain(1, 1, test::addSolidTile(doc, 90)));
    doc.terrains.push_back(test::filledTerrain(1, 1, test::addSolidTile(doc, 91)));
    // Terrain 1 is current and also the top item, so the first slot is both highlighted and filled
    // with colour 91.
    TerrainSelection selection{1, 0};
    ListGeometry geometry;
    QScrollBar first(Qt::Vertical);
    first.setRange(0, 1);
    first.setValue(1);
    view.setSource(&doc, &selection, &geometry, &first);

    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The probes below are in device pixels, so the grab has to be exactly the widget's size.
    ASSERT_EQ(image.size(), QSize(200, 400));
    EXPECT_EQ(image.pixel(5, 5), test::paletteColour(91)) << "the scroll bar's value is the top item";
    EXPECT_EQ(image.pixel(100, 60), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(100, 128), qRgb(128, 128, 128));
    // Row 300 is below the only slot drawn, as no terrain follows number 1; the background there
    // is the widget's Base colour.
    EXPECT_EQ(image.pixel(100, 300), view.palette().color(QPalette::Active, QPalette::Base).rgb());
    // 400 / 152 leaves room for two whole slots. The view writes this into the geometry it was
    // given.
    EXPECT_EQ(geometry.visibleItemCount, 2);
}

// setSource has not been called, so painting has to manage without a document.
TEST_F(TerrainListViewTest, PaintsBackgroundWithoutSource) {
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb base = view.palette().color(QPalette::Active, QPalette::Base).rgb();
    EXPECT_EQ(image.pixel(0, 0), base);
    EXPECT_EQ(image.pixel(199, 399), base);
}

} // namespace
} // namespace kp
