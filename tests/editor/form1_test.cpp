/*
 * Drives the main window with synthetic clicks, keys and resizes, then compares widget places,
 * document state and canvas pixels with worked-out values. A test calls start() before it touches
 * m_form; a file comes in through the command line arguments or through OpenKPAction. From there
 * input goes to the real widgets, and the result is read back from state() and from the canvas
 * image. m_contents describes what the opened fixture holds, so canvas checks compare against it,
 * while m_prompts records message boxes instead of showing them.
 */
#include "canvas/canvas_view.h"
#include "form1_fixture.h"
#include "editor/status_bar.h"
#include "terrain_list/terrain_list_view.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using kptest::Form1Test;

// The window has nothing loaded here, so geometry, initial checks and background can be tested
// without a document. Widget places are relative to the parent, which is why the canvas starts at
// x = 0 although its toolbar area starts at 225.
TEST_F(Form1Test, StartsEmptyWithItsControlsInPlace) {
    start();
    kp::Form1& f = *m_form;
    // The first size counts the frame; the places below are for an 864 x 498 client area.
    EXPECT_EQ(f.frameGeometry().size(), QSize(864, 498));
    // resize() sets the size without the frame, so the client area is exactly 864 x 498 whatever
    // frame the platform draws.
    f.resize(864, 498);
    EXPECT_EQ(f.windowTitle(), "KP Studio");
    EXPECT_EQ(f.state().doc.terrainCount(), 0);
    EXPECT_EQ(f.state().doc.terrainType, 0);
    EXPECT_FALSE(f.state().doc.modified);

    // The status bar takes the bottom 22 pixels; the areas end above it.
    EXPECT_EQ(kptest::staMain(f)->geometry(), QRect(0, 476, 864, 22));
    // The columns must meet without gaps: list 0 to 199, scroll bar 17 more to 216, splitter 9
    // more to 225, and the rest is 864 - 225 = 639. The height is 498 - 22 = 476, of which the
    // canvas gets 476 - 96 = 380.
    EXPECT_EQ(kptest::picGang(f)->geometry(), QRect(216, 0, 9, 476));
    EXPECT_EQ(kptest::picList(f)->geometry(), QRect(0, 0, 199, 476));
    EXPECT_EQ(kptest::VS1(f)->geometry(), QRect(199, 0, 17, 476));
    EXPECT_EQ(kptest::picTBar(f)->geometry(), QRect(225, 0, 639, 476));
    EXPECT_EQ(kptest::picEdit(f)->geometry(), QRect(0, 96, 639, 380));
    EXPECT_EQ(kptest::frmAttr(f)->geometry(), QRect(128, 0, 502, 89));
    EXPECT_EQ(kptest::picCtr(f)->width(), 486);

    EXPECT_TRUE(kptest::frmEditTerran(f)->isVisible());
    EXPECT_FALSE(kptest::frmAttr(f)->isVisible());
    EXPECT_FALSE(kptest::frmBlockEdit(f)->isVisible());
    EXPECT_TRUE(kptest::OpEditGround(f)->isChecked());
    EXPECT_TRUE(kptest::ckShowGround(f)->isChecked());
    EXPECT_TRUE(kptest::ckShowTop(f)->isChecked());
    EXPECT_FALSE(kptest::ckShowAttr(f)->isChecked());
    EXPECT_FALSE(kptest::ckShowGrid(f)->isChecked());
    ASSERT_EQ(kptest::CbTerranType(f)->count(), 4);
    EXPECT_EQ(kptest::CbTerranType(f)->itemText(3), "Ostrel");
    EXPECT_EQ(kptest::CbTerranType(f)->currentIndex(), 0);

    // Places lie on a 24-pixel grid while the buttons are 25 pixels wide, so neighbours share one
    // pixel column or row. Tips are compared letter for letter, so a text changed in the window
    // must be changed here too.
    const std::tuple<const char*, const char*, QPoint> buttons[] = {
        {"cmdNew", "Craete an empty KP file.", {0, 0}},  {"cmdSaveAs", "Save As...", {0, 72}},
        {"cmdAppend", "Combile KP files", {24, 48}},     {"cmdTop", "将地形块放到第一位置。", {48, 0}},
        {"cmdBottom", "将地形块放到最后。", {48, 72}},   {"ckShowGrid", "Show grids", {72, 72}},
        {"OpEditBlock", "Edit blocks / Misc", {96, 72}},
    };
    for (const auto& [name, tip, place] : buttons) {
        auto* b = f.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(tip)) << name;
        EXPECT_EQ(b->geometry(), QRect(place, QSize(25, 25))) << name;
        EXPECT_FALSE(b->icon().isNull()) << name;
    }
    // The buttons above the canvas; the tool frames hold buttons of their own.
    EXPECT_EQ(
        kptest::picTBar(f)->findChildren<QPushButton*>(QRegularExpression("^(cmd|ck|Op)"), Qt::FindDirectChildrenOnly)
            .size(),
        20);
    auto* sound = f.findChild<QPushButton*>(QStringLiteral("p酱油"));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->toolTip(), QStringLiteral("KKND2的声音"));
    EXPECT_EQ(sound->geometry(), QRect(639 - 17, 380 - 17, 17, 17));

    // An empty list: the canvas is all background.
    const QImage& canvas = kptest::picEdit(f)->image();
    EXPECT_EQ(canvas.size(), QSize(639, 380));
    EXPECT_EQ(canvas.pixel(10, 10), qRgb(88, 0, 0));
    EXPECT_EQ(canvas.pixel(600, 360), qRgb(88, 0, 0));
}

TEST_F(Form1Test, OpensTheFileNamedOnTheCommandLine) {
    const std::string path = fixtureFile(2);
    // Quotes anywhere are dropped; the arguments are joined with single spaces.
    const QString p = QString::fromStdString(path);
    // The path is cut after five characters and each part quoted, so "/tmp/""a.kp" must come out
    // as /tmp/a.kp. A parser that strips just the outer quotes would fail to find the file.
    start({QStringLiteral("kpstudio"), "\"" + p.left(5) + "\"\"" + p.mid(5) + "\""});

    kp::Form1& f = *m_form;
    EXPECT_TRUE(m_prompts->shown.isEmpty());
    EXPECT_EQ(f.state().doc.terrainCount(), 3);
    EXPECT_EQ(f.state().doc.filePath, path);
    EXPECT_EQ(kptest::CbTerranType(f)->currentText(), "Desert");
    EXPECT_EQ(f.state().doc.terrainType, 2);
    EXPECT_FALSE(f.state().doc.modified);
    expectCanvasShows(m_contents.terrains[0], 0, 0);
}

TEST_F(Form1Test, OpeningSettlesTheTerrainTypeOnTheSelector) {
    start();
    // Each pair is the type word in the file and the selector entry expected for it; 256 and 300
    // both land on entry 3, which is stored as 256. Since 300 follows 256 in the same window, the
    // stored type must settle even though the selector's entry doesn't change.
    const std::pair<std::uint32_t, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {256, 3}, {300, 3}};
    for (auto [word, entry] : cases) {
        m_form->OpenKPAction(QString::fromStdString(fixtureFile(word)));
        EXPECT_EQ(kptest::CbTerranType(*m_form)->currentIndex(), entry) << word;
        EXPECT_EQ(m_form->state().doc.terrainType, entry == 3 ? 256 : entry) << word;
        EXPECT_FALSE(m_form->state().doc.modified) << word;
    }
}

TEST_F(Form1Test, AFailedOpenSaysSoAndLeavesTheEmptyDocument) {
    start();
    m_form->OpenKPAction(QString::fromStdString(fixtureFile()));
    // Moved off 0 by hand, so the later check for 0 proves that the failed open reset the
    // selection.
    m_form->session().work().selection.current = 2;

    m_form->OpenKPAction(m_dir.filePath(QStringLiteral("missing.kp")));

    ASSERT_EQ(m_prompts->shown.size(), 1);
    const auto& box = m_prompts->shown[0].message;
    EXPECT_EQ(box.text, "Failed to open KP file.");
    EXPECT_EQ(box.title, QStringLiteral("打开KP"));
    EXPECT_EQ(box.icon, kp::PromptIcon::Error);
    EXPECT_EQ(box.buttons, kp::PromptButtons::Ok);
    EXPECT_EQ(m_form->state().doc.terrainCount(), 0);
    EXPECT_TRUE(m_form->state().doc.filePath.empty());
    EXPECT_EQ(m_form->session().work().selection.current, 0);
    EXPECT_EQ(kptest::picEdit(*m_form)->image().pixel(5, 5), qRgb(88, 0, 0));
}

TEST_F(Form1Test, ClickingAndKeysInTheListChooseTheTerrain) {
    start({QStringLiteral("kpstudio"), QString::fromStdString(fixtureFile())});
    kp::Form1& f = *m_form;

    // List rows are 152 pixels high, so y = 182 falls in row 1 and, further down, 2 * 152 + 10 =
    // 314 falls in row 2.
    QTest::mouseClick(kptest::picList(f), Qt::LeftButton, Qt::NoModifier, QPoint(40, 152 + 30));
    EXPECT_EQ(f.state().selection.current, 1);
    expectCanvasShows(m_contents.terrains[1], 0, 0);

    QTest::keyClick(kptest::picList(f), Qt::Key_Down);
    EXPECT_EQ(f.state().selection.current, 2);
    QTest::keyClick(kptest::picList(f), Qt::Key_Down); // stays on the last terrain
    EXPECT_EQ(f.state().selection.current, 2);
    QTest::keyClick(kptest::picList(f), Qt::Key_Up);
    QTest::keyClick(kptest::picList(f), Qt::Key_Up);
    EXPECT_EQ(f.state().selection.current, 0);
    expectCanvasShows(m_contents.terrains[0], 0, 0);

    // A Shift click keeps the current terrain and stores the distance to the clicked one: from 0
    // to row 2 gives extent 2.
    QTest::mouseClick(kptest::picList(f), Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 2 * 152 + 10));
    EXPECT_EQ(f.state().selection.current, 0);
    EXPECT_EQ(f.state().selection.extent, 2);
}

TEST_F(Form1Test, ScrollBarsFollowTheTerrainAndMoveTheView) {
    // A canvas whose width less the bar is 432 pixels holds 13 columns of the 20-column terrain.
    start({QStringLiteral("kpstudio"), QString::fromStdString(fixtureFile())});
    kp::Form1& f = *m_form;
    // The canvas gets 674 - 225 = 449 pixels, less 17 for the bar. The 432 left hold 13 whole
    // columns of 32, so the bar runs to 20 - 13 = 7 and pages by 13.
    f.resize(225 + 449, 498);
    QTest::mouseClick(kptest::picList(f), Qt::LeftButton, Qt::NoModifier, QPoint(40, 2 * 152 + 30));
    QScrollBar* h = kptest::picEdit(f)->findChild<QScrollBar*>(QStringLiteral("HSe1"));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->maximum(), 7);
    EXPECT_EQ(h->pageStep(), 13);

    h->setValue(7);
    expectCanvasShows(m_contents.terrains[2], 7, 0);

    // Back to a narrow terrain: the maximum drops to 0 and the view returns to column 0.
    QTest::mouseClick(kptest::picList(f), Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    EXPECT_EQ(h->maximum(), 0);
    EXPECT_EQ(h->value(), 0);
    expectCanvasShows(m_contents.terrains[0], 0, 0);
}

TEST_F(Form1Test, TogglesModesAndTheTerrainTypeSelector) {
    start({QStringLiteral("kpstudio"), QString::fromStdString(fixtureFile())});
    kp::Form1& f = *m_form;

    QTest::mouseClick(kptest::ckShowGrid(f), Qt::LeftButton);
    // x = 32 is the left edge of the second column, where a grid line runs.
    EXPECT_EQ(kptest::picEdit(f)->image().pixel(32, 5), qRgb(0, 0, 0));
    QTest::mouseClick(kptest::ckShowGround(f), Qt::LeftButton);
    EXPECT_EQ(kptest::picEdit(f)->image().pixel(5, 5), qRgb(88, 0, 0)) << "no ground: background shows";

    // Top mode shares its frame with ground mode, so three frames serve four modes.
    const std::pair<QPushButton*, QGroupBox*> modes[] = {
        {kptest::OpEditBlock(f), kptest::frmBlockEdit(f)}, {kptest::OpEditAttr(f), kptest::frmAttr(f)}, {kptest::OpEditTop(f), kptest::frmEditTerran(f)}};
    for (auto [button, frame] : modes) {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(frame->isVisible()) << frame->objectName().toStdString();
        // Pins the number of group boxes, so that the count of visible ones below covers them all.
        // A new group box in the window needs this number changed.
        EXPECT_EQ(f.findChildren<QGroupBox*>().count(), 3);
        int shown = 0;
        for (QGroupBox* g : f.findChildren<QGroupBox*>())
            shown += g->isVisible();
        EXPECT_EQ(shown, 1);
    }

    kptest::CbTerranType(f)->setCurrentIndex(3);
    EXPECT_EQ(f.state().doc.terrainType, 256);
    EXPECT_TRUE(f.state().doc.modified);
}

// The choice is stored even without terrains, but there is nothing to save yet, so the document
// stays unmodified, unlike the case with a file loaded.
TEST_F(Form1Test, PickingATerrainTypeWithNothingLoadedMarksNothing) {
    start();
    kptest::CbTerranType(*m_form)->setCurrentIndex(2);
    EXPECT_EQ(m_form->state().doc.terrainType, 2);
    EXPECT_FALSE(m_form->state().doc.modified);
}

TEST_F(Form1Test, TheSplitterStaysThirtyPixelsInside) {
    start();
    kp::Form1& f = *m_form;
    f.resize(864, 498);
    // A move without buttons at x = 4 comes first, then one with the left button held. The
    // splitter shifts by the difference, x - 4, before the limits apply.
    auto drag = [&](int x) {
        QMouseEvent grab(QEvent::MouseMove, QPointF(4, 100), kptest::picGang(f)->mapToGlobal(QPointF(4, 100)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(kptest::picGang(f), &grab);
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 100), kptest::picGang(f)->mapToGlobal(QPointF(x, 100)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(kptest::picGang(f), &move);
    };
    drag(-1000);
    EXPECT_EQ(kptest::picGang(f)->x(), 30);
    EXPECT_EQ(kptest::picList(f)->width(), 13);
    drag(5000);
    EXPECT_EQ(kptest::picGang(f)->x(), 864 - 30);
    EXPECT_EQ(kptest::picTBar(f)->width(), 864 - 834 - 9);
    // Gives x = -514, so the splitter moves by -518 from 834 to 316.
    drag(4 + 100 - (864 - 30) + 216); // back to 216 + 100
    EXPECT_EQ(kptest::picGang(f)->x(), 316);
    EXPECT_EQ(kptest::picTBar(f)->x(), 325);
}

TEST_F(Form1Test, TheSoundButtonReturnsToAnEmptyCaption) {
    start();
    auto* sound = m_form->findChild<QPushButton*>(QStringLiteral("p酱油"));
    QTest::mouseClick(sound, Qt::LeftButton);
    // Checks the end state alone: whatever the click does to the caption must be over when
    // mouseClick returns.
    EXPECT_TRUE(sound->text().isEmpty());
}

} // namespace
