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

TEST_F(Form1Test, StartsEmptyWithItsControlsInPlace) {
    start();
    kp::Form1& f = *m_form;
    // The first size counts the frame; the places below are for an 864 x 498 client area.
    EXPECT_EQ(f.frameGeometry().size(), QSize(864, 498));
    f.resize(864, 498);
    EXPECT_EQ(f.windowTitle(), "KP Studio");
    EXPECT_EQ(f.state().doc.terrainCount(), 0);
    EXPECT_EQ(f.state().doc.terrainType, 0);
    EXPECT_FALSE(f.state().doc.modified);

    // The status bar takes the bottom 22 pixels; the areas end above it.
    EXPECT_EQ(f.staMain->geometry(), QRect(0, 476, 864, 22));
    EXPECT_EQ(f.picGang->geometry(), QRect(216, 0, 9, 476));
    EXPECT_EQ(f.picList->geometry(), QRect(0, 0, 199, 476));
    EXPECT_EQ(f.VS1->geometry(), QRect(199, 0, 17, 476));
    EXPECT_EQ(f.picTBar->geometry(), QRect(225, 0, 639, 476));
    EXPECT_EQ(f.picEdit->geometry(), QRect(0, 96, 639, 380));
    EXPECT_EQ(f.frmAttr->geometry(), QRect(128, 0, 502, 89));
    EXPECT_EQ(f.picCtr->width(), 486);

    EXPECT_TRUE(f.frmEditTerran->isVisible());
    EXPECT_FALSE(f.frmAttr->isVisible());
    EXPECT_FALSE(f.frmBlockEdit->isVisible());
    EXPECT_TRUE(f.OpEditGround->isChecked());
    EXPECT_TRUE(f.ckShowGround->isChecked());
    EXPECT_TRUE(f.ckShowTop->isChecked());
    EXPECT_FALSE(f.ckShowAttr->isChecked());
    EXPECT_FALSE(f.ckShowGrid->isChecked());
    ASSERT_EQ(f.CbTerranType->count(), 4);
    EXPECT_EQ(f.CbTerranType->itemText(3), "Ostrel");
    EXPECT_EQ(f.CbTerranType->currentIndex(), 0);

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
        f.picTBar->findChildren<QPushButton*>(QRegularExpression("^(cmd|ck|Op)"), Qt::FindDirectChildrenOnly)
            .size(),
        20);
    auto* sound = f.findChild<QPushButton*>(QStringLiteral("p酱油"));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->toolTip(), QStringLiteral("KKND2的声音"));
    EXPECT_EQ(sound->geometry(), QRect(639 - 17, 380 - 17, 17, 17));

    // An empty list: the canvas is all background.
    const QImage& canvas = f.picEdit->image();
    EXPECT_EQ(canvas.size(), QSize(639, 380));
    EXPECT_EQ(canvas.pixel(10, 10), qRgb(88, 0, 0));
    EXPECT_EQ(canvas.pixel(600, 360), qRgb(88, 0, 0));
}

TEST_F(Form1Test, OpensTheFileNamedOnTheCommandLine) {
    const std::string path = fixtureFile(2);
    // Quotes anywhere are dropped; the arguments are joined with single spaces.
    const QString p = QString::fromStdString(path);
    start({QStringLiteral("kpstudio"), "\"" + p.left(5) + "\"\"" + p.mid(5) + "\""});

    kp::Form1& f = *m_form;
    EXPECT_TRUE(m_prompts->shown.isEmpty());
    EXPECT_EQ(f.state().doc.terrainCount(), 3);
    EXPECT_EQ(f.state().doc.filePath, path);
    EXPECT_EQ(f.CbTerranType->currentText(), "Desert");
    EXPECT_EQ(f.state().doc.terrainType, 2);
    EXPECT_FALSE(f.state().doc.modified);
    expectCanvasShows(m_contents.terrains[0], 0, 0);
}

TEST_F(Form1Test, OpeningSettlesTheTerrainTypeOnTheSelector) {
    start();
    const std::pair<std::uint32_t, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {256, 3}, {300, 3}};
    for (auto [word, entry] : cases) {
        m_form->OpenKPAction(QString::fromStdString(fixtureFile(word)));
        EXPECT_EQ(m_form->CbTerranType->currentIndex(), entry) << word;
        EXPECT_EQ(m_form->state().doc.terrainType, entry == 3 ? 256 : entry) << word;
        EXPECT_FALSE(m_form->state().doc.modified) << word;
    }
}

TEST_F(Form1Test, AFailedOpenSaysSoAndLeavesTheEmptyDocument) {
    start();
    m_form->OpenKPAction(QString::fromStdString(fixtureFile()));
    m_form->state().selection.current = 2;

    m_form->OpenKPAction(m_dir.filePath(QStringLiteral("missing.kp")));

    ASSERT_EQ(m_prompts->shown.size(), 1);
    const auto& box = m_prompts->shown[0].message;
    EXPECT_EQ(box.text, "Failed to open KP file.");
    EXPECT_EQ(box.title, QStringLiteral("打开KP"));
    EXPECT_EQ(box.icon, kp::PromptIcon::Error);
    EXPECT_EQ(box.buttons, kp::PromptButtons::Ok);
    EXPECT_EQ(m_form->state().doc.terrainCount(), 0);
    EXPECT_TRUE(m_form->state().doc.filePath.empty());
    EXPECT_EQ(m_form->state().selection.current, 0);
    EXPECT_EQ(m_form->picEdit->image().pixel(5, 5), qRgb(88, 0, 0));
}

TEST_F(Form1Test, ClickingAndKeysInTheListChooseTheTerrain) {
    start({QStringLiteral("kpstudio"), QString::fromStdString(fixtureFile())});
    kp::Form1& f = *m_form;

    QTest::mouseClick(f.picList, Qt::LeftButton, Qt::NoModifier, QPoint(40, 152 + 30));
    EXPECT_EQ(f.state().selection.current, 1);
    expectCanvasShows(m_contents.terrains[1], 0, 0);

    QTest::keyClick(f.picList, Qt::Key_Down);
    EXPECT_EQ(f.state().selection.current, 2);
    QTest::keyClick(f.picList, Qt::Key_Down); // stays on the last terrain
    EXPECT_EQ(f.state().selection.current, 2);
    QTest::keyClick(f.picList, Qt::Key_Up);
    QTest::keyClick(f.picList, Qt::Key_Up);
    EXPECT_EQ(f.state().selection.current, 0);
    expectCanvasShows(m_contents.terrains[0], 0, 0);

    QTest::mouseClick(f.picList, Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 2 * 152 + 10));
    EXPECT_EQ(f.state().selection.current, 0);
    EXPECT_EQ(f.state().selection.extent, 2);
}

TEST_F(Form1Test, ScrollBarsFollowTheTerrainAndMoveTheView) {
    // A canvas whose width less the bar is 432 pixels holds 13 columns of the 20-column terrain.
    start({QStringLiteral("kpstudio"), QString::fromStdString(fixtureFile())});
    kp::Form1& f = *m_form;
    f.resize(225 + 449, 498);
    QTest::mouseClick(f.picList, Qt::LeftButton, Qt::NoModifier, QPoint(40, 2 * 152 + 30));
    QScrollBar* h = f.picEdit->findChild<QScrollBar*>(QStringLiteral("HSe1"));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->maximum(), 7);
    EXPECT_EQ(h->pageStep(), 13);

    h->setValue(7);
    expectCanvasShows(m_contents.terrains[2], 7, 0);

    // Back to a narrow terrain: the maximum drops to 0 and the view returns to column 0.
    QTest::mouseClick(f.picList, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    EXPECT_EQ(h->maximum(), 0);
    EXPECT_EQ(h->value(), 0);
    expectCanvasShows(m_contents.terrains[0], 0, 0);
}

TEST_F(Form1Test, TogglesModesAndTheTerrainTypeSelector) {
    start({QStringLiteral("kpstudio"), QString::fromStdString(fixtureFile())});
    kp::Form1& f = *m_form;

    QTest::mouseClick(f.ckShowGrid, Qt::LeftButton);
    EXPECT_EQ(f.picEdit->image().pixel(32, 5), qRgb(0, 0, 0));
    QTest::mouseClick(f.ckShowGround, Qt::LeftButton);
    EXPECT_EQ(f.picEdit->image().pixel(5, 5), qRgb(88, 0, 0)) << "no ground: background shows";

    const std::pair<QPushButton*, QGroupBox*> modes[] = {
        {f.OpEditBlock, f.frmBlockEdit}, {f.OpEditAttr, f.frmAttr}, {f.OpEditTop, f.frmEditTerran}};
    for (auto [button, frame] : modes) {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(frame->isVisible()) << frame->objectName().toStdString();
        EXPECT_EQ(f.findChildren<QGroupBox*>().count(), 3);
        int shown = 0;
        for (QGroupBox* g : f.findChildren<QGroupBox*>())
            shown += g->isVisible();
        EXPECT_EQ(shown, 1);
    }

    f.CbTerranType->setCurrentIndex(3);
    EXPECT_EQ(f.state().doc.terrainType, 256);
    EXPECT_TRUE(f.state().doc.modified);
}

TEST_F(Form1Test, PickingATerrainTypeWithNothingLoadedMarksNothing) {
    start();
    m_form->CbTerranType->setCurrentIndex(2);
    EXPECT_EQ(m_form->state().doc.terrainType, 2);
    EXPECT_FALSE(m_form->state().doc.modified);
}

TEST_F(Form1Test, TheSplitterStaysThirtyPixelsInside) {
    start();
    kp::Form1& f = *m_form;
    f.resize(864, 498);
    auto drag = [&](int x) {
        QMouseEvent grab(QEvent::MouseMove, QPointF(4, 100), f.picGang->mapToGlobal(QPointF(4, 100)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f.picGang, &grab);
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 100), f.picGang->mapToGlobal(QPointF(x, 100)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.picGang, &move);
    };
    drag(-1000);
    EXPECT_EQ(f.picGang->x(), 30);
    EXPECT_EQ(f.picList->width(), 13);
    drag(5000);
    EXPECT_EQ(f.picGang->x(), 864 - 30);
    EXPECT_EQ(f.picTBar->width(), 864 - 834 - 9);
    drag(4 + 100 - (864 - 30) + 216); // back to 216 + 100
    EXPECT_EQ(f.picGang->x(), 316);
    EXPECT_EQ(f.picTBar->x(), 325);
}

TEST_F(Form1Test, TheSoundButtonReturnsToAnEmptyCaption) {
    start();
    auto* sound = m_form->findChild<QPushButton*>(QStringLiteral("p酱油"));
    QTest::mouseClick(sound, Qt::LeftButton);
    EXPECT_TRUE(sound->text().isEmpty());
}

} // namespace
