/*
 * A left press on the arrow corner, a context menu event and Alt+Down call showPopup() at once,
 * while a press elsewhere goes to QPushButton first and then starts m_hold, whose timeout opens
 * the menu. Without a menu set, the events get QPushButton's plain handling and no arrow is drawn.
 */
#include "editor/menu_push_button.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace kp {

// If the pointer has slid off the button when the timer fires, isDown() is false and no menu
// opens.
MenuPushButton::MenuPushButton(QWidget* parent) : QPushButton(parent) {
    m_hold.setSingleShot(true);
    connect(&m_hold, &QTimer::timeout, this, [this] {
        if (!isDown())
            return;
        // Held long enough: the press opens the menu and its release clicks nothing.
        setDown(false);
        showPopup();
    });
}

void MenuPushButton::showPopup() {
    if (!m_popup)
        return;
    m_hold.stop();
    setDown(false);
    m_popup->exec(mapToGlobal(QPoint(0, height())));
}

bool MenuPushButton::onArrow(QPointF pos) const {
    // On an 80 by 30 button, x from 71 and y from 21 hit the arrow.
    return pos.x() >= width() - kArrowArea && pos.y() >= height() - kArrowArea;
}

void MenuPushButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_popup && onArrow(event->position())) {
        event->accept();
        showPopup();
        return;
    }
    QPushButton::mousePressEvent(event);
    // QPushButton has to take the press first, since that is what makes isDown() true.
    if (event->button() == Qt::LeftButton && m_popup && isDown())
        m_hold.start(style()->styleHint(QStyle::SH_ToolButton_PopupDelay, nullptr, this));
}

void MenuPushButton::mouseReleaseEvent(QMouseEvent* event) {
    m_hold.stop();
    QPushButton::mouseReleaseEvent(event);
}

void MenuPushButton::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_popup) {
        QPushButton::contextMenuEvent(event);
        return;
    }
    event->accept();
    showPopup();
}

void MenuPushButton::keyPressEvent(QKeyEvent* event) {
    if (m_popup && event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        showPopup();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void MenuPushButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (!m_popup)
        return;
    QPainter painter(this);
    QStyleOption arrow;
    arrow.initFrom(this);
    // On an 80 by 30 button this is a 6 by 6 square at (72, 22), just inside the corner.
    arrow.rect = QRect(width() - kArrowArea + 1, height() - kArrowArea + 1, kArrowArea - 3, kArrowArea - 3);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
}

} // namespace kp
