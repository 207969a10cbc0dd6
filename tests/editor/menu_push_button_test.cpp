// The Open button's kind: a push button whose click is its own command, with a menu that opens from the
// arrow in its corner, a right click or a press held down.

#include "editor/menu_push_button.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class MenuButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_button.setGeometry(10, 10, 25, 25);
        m_button.setPopup(&m_menu);
        m_menu.addAction(QStringLiteral("first.kp"));
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    // Does what opens the menu, and says whether it opened (it is closed again at once).
    bool opensMenu(const std::function<void()>& act) {
        bool shown = false;
        QTimer::singleShot(0, &m_menu, [this, &shown] {
            shown = m_menu.isVisible();
            m_menu.close();
        });
        // Without the menu the timer would still be waiting: let it run either way.
        act();
        QApplication::processEvents();
        return shown;
    }

    QWidget m_window;
    kp::MenuPushButton m_button{&m_window};
    QMenu m_menu;
};

TEST_F(MenuButtonTest, AClickIsTheButtonsOwnCommandAndTheCornerOpensTheMenu) {
    QSignalSpy clicks(&m_button, &QPushButton::clicked);
    EXPECT_FALSE(opensMenu([this] { QTest::mouseClick(&m_button, Qt::LeftButton, {}, QPoint(8, 8)); }));
    EXPECT_EQ(clicks.size(), 1);

    EXPECT_TRUE(opensMenu([this] { QTest::mousePress(&m_button, Qt::LeftButton, {}, QPoint(22, 22)); }));
    QTest::mouseRelease(&m_button, Qt::LeftButton, {}, QPoint(22, 22));
    EXPECT_EQ(clicks.size(), 1) << "the arrow opens the menu only";

    EXPECT_TRUE(opensMenu([this] {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(8, 8), m_button.mapToGlobal(QPoint(8, 8)));
        QApplication::sendEvent(&m_button, &e);
    }));
    EXPECT_TRUE(opensMenu([this] { QTest::keyClick(&m_button, Qt::Key_Down, Qt::AltModifier); }));
    EXPECT_EQ(clicks.size(), 1);
}

} // namespace
