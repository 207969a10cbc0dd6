#include "canvas/canvas_view.h"

#include "canvas/banded_scroll_bar.h"

#include "tile_painter/tile_painter.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace kp {

namespace {

QScrollBar* makeBar(Qt::Orientation orientation, const char* name, QWidget* parent) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setObjectName(QString::fromUtf8(name));
    bar->setRange(0, 0);
    bar->setSingleStep(1);
    paintInBands(bar);
    return bar;
}

} // namespace

CanvasView::CanvasView(QWidget* parent)
    : QWidget(parent), m_HSe1(makeBar(Qt::Horizontal, "HSe1", this)),
      m_VSe1(makeBar(Qt::Vertical, "VSe1", this)), m_soundButton(new QPushButton(this)) {
    setObjectName(QStringLiteral("picEdit"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_soundButton->setObjectName(QStringLiteral("p酱油"));
    m_soundButton->setToolTip(tr("KKND2的声音"));
    fitImage(size());
    applyViewport(computeViewport(size(), nullptr));
}

void CanvasView::applyViewport(const ViewportLayout& layout) {
    m_VSe1->setGeometry(layout.verticalBar);
    m_HSe1->setGeometry(layout.horizontalBar);
    m_soundButton->setGeometry(layout.corner);
    m_HSe1->setRange(0, layout.hMaximum);
    m_VSe1->setRange(0, layout.vMaximum);
    if (layout.hPageStep)
        m_HSe1->setPageStep(*layout.hPageStep);
    if (layout.vPageStep)
        m_VSe1->setPageStep(*layout.vPageStep);
    m_HSe1->setSingleStep(1);
    m_VSe1->setSingleStep(1);
}

void CanvasView::updatePicture() {
    QRegion area(rect());
    for (const QWidget* over : std::initializer_list<const QWidget*>{m_HSe1, m_VSe1, m_soundButton})
        if (over->isVisibleTo(this))
            area -= over->geometry();
    update(area);
}

void CanvasView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Each rectangle of the area on its own: under a clip of several rectangles Qt copies the picture
    // span by span and hands the spans to its thread pool; under one rectangle it is a plain copy.
    const QRegion& area = event->region();
    if (area.rectCount() <= 1) {
        painter.drawImage(event->rect().topLeft(), m_image, event->rect());
    } else {
        for (const QRect& part : area) {
            painter.save();
            painter.setClipRect(part);
            painter.drawImage(part.topLeft(), m_image, part);
            painter.restore();
        }
    }
    paintSelection(painter, area);
    if (m_zoom == 1)
        paintFigures(painter);
    else
        paintZoomedFigures(painter);
}

void CanvasView::setZoom(int zoom) {
    m_zoom = std::max(1, zoom);
}

// The figures as they look at 1x, each of their pixels then shown as a zoom x zoom square, so they
// cover exactly the pixels the stroke will.
void CanvasView::paintZoomedFigures(QPainter& painter) const {
    QRect area;
    const ShapeFigure& shape = m_figures.ShpDraw;
    if (shape.visible) {
        const int reach = shape.borderThickness + 1;
        area |= shape.box.adjusted(-reach, -reach, reach, reach);
    }
    const LineFigure& line = m_figures.lnDraw;
    if (line.visible) {
        const int reach = line.thickness / 2 + 2;
        area |= QRect(line.from, line.to).normalized().adjusted(-reach, -reach, reach, reach);
    }
    // Only the part over the canvas is worth drawing.
    area &= QRect(QPoint(0, 0), (size() + QSize(m_zoom - 1, m_zoom - 1)) / m_zoom);
    if (area.isEmpty())
        return;
    QImage figures(area.size(), QImage::Format_ARGB32_Premultiplied);
    figures.fill(Qt::transparent);
    {
        QPainter onFigures(&figures);
        onFigures.translate(-area.topLeft());
        paintFigures(onFigures);
    }
    painter.drawImage(QRect(area.topLeft() * m_zoom, area.size() * m_zoom), figures);
}

void CanvasView::paintSelection(QPainter& painter, const QRegion& area) const {
    const SelectionFigure& selection = m_figures.selection;
    if (!selection.visible || selection.box.isEmpty())
        return;
    // Lifted pixels' place shows empty until they are put down.
    if (!selection.emptied.isEmpty())
        painter.fillRect(QRect(selection.emptied.topLeft() * m_zoom, selection.emptied.size() * m_zoom),
                         QColor::fromRgb(kEmptyColor));
    const QRect box(selection.box.topLeft() * m_zoom, selection.box.size() * m_zoom);
    if ((box & rect()).isEmpty())
        return;
    if (selection.patch) {
        // Only the patch's pixels under the area being painted, each a zoom x zoom square: the marching
        // ants repaint just the outline, and the pixels under it are all that is made into a picture.
        for (const QRect& part : area) {
            const QRect shown = box & part & rect();
            if (shown.isEmpty())
                continue;
            const QPoint first = shown.topLeft() - box.topLeft(), last = shown.bottomRight() - box.topLeft();
            const QRect pixels(QPoint(first.x() / m_zoom, first.y() / m_zoom),
                               QPoint(last.x() / m_zoom, last.y() / m_zoom));
            painter.drawImage(QRect(box.topLeft() + pixels.topLeft() * m_zoom, pixels.size() * m_zoom),
                              selection.patch(pixels));
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    const QRect outline = box.adjusted(0, 0, -1, -1);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(outline);
    QPen dashes(Qt::black, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dashes.setDashPattern({kSelectionDash, kSelectionDash});
    dashes.setDashOffset(selection.dashOffset % (2 * kSelectionDash));
    painter.setPen(dashes);
    painter.drawRect(outline);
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

void CanvasView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        m_zoomWheelRest += event->angleDelta().y();
        const int steps = m_zoomWheelRest / QWheelEvent::DefaultDeltasPerStep;
        m_zoomWheelRest -= steps * QWheelEvent::DefaultDeltasPerStep;
        if (steps != 0)
            emit zoomWheel(steps, event->position());
        event->accept();
        return;
    }
    // As a scroll area does: the vertical bar takes the wheel, the horizontal one a sideways wheel or
    // the wheel with Shift; each bar then scrolls by the platform's wheel step.
    const bool sideways = event->modifiers().testFlag(Qt::ShiftModifier) || event->angleDelta().y() == 0;
    QScrollBar* bar = sideways ? m_HSe1 : m_VSe1;
    const QPoint delta =
        event->angleDelta().y() != 0 ? QPoint(0, event->angleDelta().y()) : event->angleDelta();
    const QPoint pixels =
        event->pixelDelta().y() != 0 ? QPoint(0, event->pixelDelta().y()) : event->pixelDelta();
    QWheelEvent forwarded(bar->mapFromGlobal(event->globalPosition()), event->globalPosition(), pixels, delta,
                          event->buttons(), Qt::NoModifier, event->phase(), event->inverted(),
                          event->source(), event->pointingDevice());
    QCoreApplication::sendEvent(bar, &forwarded);
    event->accept();
}

void CanvasView::leaveEvent(QEvent*) {
    emit pointerLeft();
}

void CanvasView::emitMouse(MouseEventKind kind, Qt::MouseButtons buttons, const QMouseEvent& event) {
    emit mouse(
        {kind, canvasButtons(buttons), event.modifiers().testFlag(Qt::ShiftModifier), event.position()});
}

} // namespace kp
