#pragma once

#include <QPushButton>
#include <QTimer>

class QMenu;

namespace kp {

// A push button with a drop-down: a click is the button's own command, as on any push button; the menu
// opens from the small arrow in its bottom-right corner, a right click, a press held down, or Alt+Down.
class MenuPushButton : public QPushButton {
    Q_OBJECT

public:
    static constexpr int kArrowArea = 9; // the corner square that opens the menu

    explicit MenuPushButton(QWidget* parent = nullptr);

    // The menu is the caller's; it is filled just before it shows (QMenu::aboutToShow).
    void setPopup(QMenu* menu) { m_popup = menu; }
    QMenu* popup() const { return m_popup; }
    // Opens the menu under the button.
    void showPopup();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool onArrow(QPointF pos) const;

    QMenu* m_popup = nullptr;
    QTimer m_hold;
};

} // namespace kp
