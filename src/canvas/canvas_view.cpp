#include "canvas_view.h"

#include "tile_painter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace kp {

namespace {

QScrollBar* makeBar(Qt::Orientation orientation, const char* name, QWidget* parent) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setObjectName(QString::fromUtf8(name));
    bar->setRange(0, 0);
    bar->setSingleStep(1);
    return bar;
}

} // namespace

CanvasView::CanvasView(QWidget* parent)
    : QWidget(parent), m_HSe1(makeBar(Qt::Horizontal, "HSe1", this)),
      m_VSe1(makeBar(Qt::Vertical, "VSe1", this)), m_p酱油(new QPushButton(this)) {
    setObjectName(QStringLiteral("picEdit"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_p酱油->setObjectName(QStringLiteral("p酱油"));
    m_p酱油->setToolTip(QStringLiteral("KKND2的声音"));
    fitImage(size());
    applyViewport(computeViewport(size(), nullptr));
}

void CanvasView::applyViewport(const ViewportLayout& layout) {
    m_VSe1->setGeometry(layout.verticalBar);
    m_HSe1->setGeometry(layout.horizontalBar);
    m_p酱油->setGeometry(layout.corner);
    m_HSe1->setRange(0, layout.hMaximum);
    m_VSe1->setRange(0, layout.vMaximum);
    if (layout.hPageStep)
        m_HSe1->setPageStep(*layout.hPageStep);
    if (layout.vPageStep)
        m_VSe1->setPageStep(*layout.vPageStep);
    m_HSe1->setSingleStep(1);
    m_VSe1->setSingleStep(1);
}

void CanvasView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), m_image, event->rect());
    paintFigures(painter);
}

void CanvasView::paintFigures(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing, false);
    const ShapeFigure& shape = m_figures.ShpDraw;
    if (shape.visible && shape.box.width() > 0 && shape.box.height() > 0) {
        // Square corners, as the box is drawn into the picture.
        painter.setPen(QPen(QColor::fromRgb(shape.border), shape.borderThickness, Qt::SolidLine,
                            Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(shape.solid ? QBrush(QColor::fromRgb(shape.fill)) : QBrush(Qt::NoBrush));
        // A box of width w covers w pixels, so its outline runs through the last of them.
        const QRect box = shape.box.adjusted(0, 0, -1, -1);
        if (shape.oval)
            painter.drawEllipse(box);
        else
            painter.drawRect(box);
    }
    const LineFigure& line = m_figures.lnDraw;
    if (line.visible) {
        const QColor colour = QColor::fromRgb(line.colour);
        if (line.from == line.to) {
            // A line of no length shows as the dot its round ends make.
            const double r = line.thickness / 2.0;
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(QPointF(line.from), r, r);
        } else {
            painter.setPen(QPen(colour, line.thickness, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(line.from, line.to);
        }
    }
}

QImage& CanvasView::image() {
    fitImage(size());
    return m_image;
}

void CanvasView::fitImage(QSize size) {
    if (m_image.size() == size)
        return;
    QImage fitted(size, QImage::Format_RGB32);
    fitted.fill(kEmptyColor);
    const int width = std::min(fitted.width(), m_image.width());
    const int height = std::min(fitted.height(), m_image.height());
    for (int y = 0; y < height; ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(m_image.constScanLine(y)), width,
                    reinterpret_cast<QRgb*>(fitted.scanLine(y)));
    m_image = fitted;
}

void CanvasView::resizeEvent(QResizeEvent* event) {
    fitImage(event->size());
    emit resized();
}

void CanvasView::mousePressEvent(QMouseEvent* event) {
    emitMouse(MouseEventKind::Press, event->button(), *event);
}

void CanvasView::mouseMoveEvent(QMouseEvent* event) {
    emitMouse(MouseEventKind::Move, event->buttons(), *event);
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event) {
    emitMouse(MouseEventKind::Release, event->button(), *event);
}

void CanvasView::emitMouse(MouseEventKind kind, Qt::MouseButtons buttons, const QMouseEvent& event) {
    emit mouse(
        {kind, canvasButtons(buttons), event.modifiers().testFlag(Qt::ShiftModifier), event.position()});
}

} // namespace kp
