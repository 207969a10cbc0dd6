#pragma once

#include <QImage>
#include <QWidget>

namespace kp {

// The attribute icon strip `pAttr`. Any button picks the icon under the pointer at the press, while
// moving and at the release; the arrow keys step the choice while it has the focus.
class AttributeStripView : public QWidget {
    Q_OBJECT

public:
    AttributeStripView(const QImage& strip, QWidget* parent);

signals:
    void pointerPicked(double x);
    void keyPressed(int key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_strip;
};

} // namespace kp
