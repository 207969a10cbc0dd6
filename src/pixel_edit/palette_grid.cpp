/*
 * Shows the palette as a grid of swatches and passes mouse input on as signals without choosing
 * any colour itself. The swatches are composed into m_picture, which painting then copies to the
 * widget. With a palette source set, each paint composes the picture anew, so a changed palette
 * shows at the next repaint; without one, the picture last drawn stays. The two markers are child
 * widgets that are moved over the swatches, apart from the picture.
 */
#include "pixel_edit/palette_grid.h"

#include "canvas/mouse_dispatch.h"
#include "pixel_edit/colour_selection.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace kp {

namespace {

constexpr int kGridSide = kGridColumns * kSwatchSide;

// A 4 x 4 oval with a white outline; the secondary marker is filled with white upward hatching.
class GridMarker : public QWidget {
public:
    GridMarker(const char* name, bool hatched, QWidget* parent) : QWidget(parent), m_hatched(hatched) {
        setObjectName(QString::fromLatin1(name));
        // Without this a click on a marked swatch would go to the marker and not to the grid below
        // it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, kSwatchSide, kSwatchSide);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Qt::white);
        painter.setBrush(m_hatched ? QBrush(Qt::white, Qt::BDiagPattern) : QBrush(Qt::NoBrush));
        // Qt's one-pixel outline reaches one pixel past the rectangle to the right and below, so a
        // side of 3 covers the 4 pixels of a swatch.
        painter.drawEllipse(QRect(0, 0, kSwatchSide - 1, kSwatchSide - 1));
    }

private:
    bool m_hatched;
};

} // namespace

PaletteGrid::PaletteGrid(QWidget* parent)
    : QWidget(parent), m_picture(kGridSide, kGridSide, QImage::Format_RGB32),
      m_ShpSPal(new GridMarker("ShpSPal", false, this)), m_ShpSFPal(new GridMarker("ShpSFPal", true, this)) {
    setObjectName(QStringLiteral("picPal"));
    setToolTip(tr("Left-click to select draw color, right-click to select 2nd color."));
    // Qt then no longer clears the background, so paintEvent must cover the whole widget, which
    // its black fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_picture.fill(Qt::black);
}

void PaletteGrid::drawPalette(const Palette& palette) {
    composePalette(palette);
    update();
}

void PaletteGrid::composePalette(const Palette& palette) {
    for (int entry = 0; entry < 256; ++entry) {
        const QPoint cell = paletteGridCell(entry);
        const QRgb colour = paletteColour(palette, entry);
        for (int y = 0; y < kSwatchSide; ++y) {
            // Writing whole QRgb values relies on m_picture being Format_RGB32, four bytes a
            // pixel.
            auto* line = reinterpret_cast<QRgb*>(m_picture.scanLine(cell.y() + y)) + cell.x();
            std::fill_n(line, kSwatchSide, colour);
        }
    }
}

void PaletteGrid::markDrawEntry(int entry) {
    m_ShpSPal->move(paletteGridCell(entry));
}

void PaletteGrid::markSecondaryEntry(int entry) {
    m_ShpSFPal->move(paletteGridCell(entry));
}

void PaletteGrid::paintEvent(QPaintEvent*) {
    // The source is kept as a bare pointer, so the palette must outlive its use here or be
    // replaced through setPaletteSource.
    if (m_source)
        composePalette(*m_source);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, m_picture);
}

void PaletteGrid::mousePressEvent(QMouseEvent* event) {
    emit mouse(canvasButtons(event->button()), event->position());
}

void PaletteGrid::mouseMoveEvent(QMouseEvent* event) {
    // A move has no button of its own, so the held ones are sent; press and release send the one
    // that changed, which at a release is no longer among those held.
    emit mouse(canvasButtons(event->buttons()), event->position());
}

void PaletteGrid::mouseReleaseEvent(QMouseEvent* event) {
    emit mouse(canvasButtons(event->button()), event->position());
}

void PaletteGrid::contextMenuEvent(QContextMenuEvent* event) {
    // A plain right click also raises this event, with Mouse as its reason, and is dropped here
    // because it already picks a colour.
    if (event->reason() != QContextMenuEvent::Mouse || (event->modifiers() & Qt::ShiftModifier))
        emit menuRequested(event->globalPos());
}

} // namespace kp
