#pragma once

#include "canvas/canvas_figures.h"
#include "canvas/mouse_dispatch.h"
#include "canvas/viewport.h"

#include <QImage>
#include <QWidget>

class QPainter;
class QPushButton;
class QScrollBar;

namespace kp {

// The canvas surface `picEdit`. It keeps the picture the last redraw composed and only copies it when
// asked to paint; the redraw itself is the owner's. The two scroll bars and the corner button lie
// inside it.
class CanvasView : public QWidget {
    Q_OBJECT

public:
    explicit CanvasView(QWidget* parent = nullptr);

    // The persistent picture, always the widget's size (also before a hidden widget has had its resize
    // event); the canvas redraw composes into it.
    QImage& image();

    // Repaints the picture and its figures, not the bars and button over it, which repaint themselves
    // when they change.
    void updatePicture();

    // The drawing tools' figures, painted over the picture; call updatePicture() after changing them. They
    // are in picture pixels from the one at the canvas origin, and painted zoomed as the picture is.
    CanvasFigures& figures() { return m_figures; }
    void setZoom(int zoom);

    QScrollBar* HSe1() const { return m_HSe1; }
    QScrollBar* VSe1() const { return m_VSe1; }
    QPushButton* soundButton() const { return m_soundButton; }

    // Places the bars and the corner button and sets the bars' ranges. A maximum below a bar's value
    // pulls the value down, which the bar reports as a change.
    void applyViewport(const ViewportLayout& layout);

signals:
    void resized();
    void mouse(const kp::CanvasMouseEvent& event);
    // Ctrl+wheel: whole wheel steps, up (away from the user) positive, and where the pointer was.
    void zoomWheel(int steps, QPointF pos);
    void pointerLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Follows a new size without a redraw: what the picture held stays, new area is background.
    void fitImage(QSize size);
    void emitMouse(MouseEventKind kind, Qt::MouseButtons buttons, const QMouseEvent& event);

    void paintFigures(QPainter& painter) const;
    void paintZoomedFigures(QPainter& painter) const;
    void paintSelection(QPainter& painter, const QRegion& area) const;

    QImage m_image;
    CanvasFigures m_figures;
    int m_zoom = 1;
    int m_zoomWheelRest = 0; // angle not yet worth a whole wheel step
    QScrollBar* m_HSe1;
    QScrollBar* m_VSe1;
    QPushButton* m_soundButton; // objectName "p酱油"
};

} // namespace kp
