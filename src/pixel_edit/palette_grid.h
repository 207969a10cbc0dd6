#pragma once

#include "document/bitmap_info.h"

#include <QImage>
#include <QWidget>

namespace kp {

// `picPal`: the palette as 16 x 16 swatches of 4 x 4 pixels on a black ground, kept as a picture
// between redraws, with the draw-colour marker `ShpSPal` and the secondary-colour marker `ShpSFPal`.
class PaletteGrid : public QWidget {
    Q_OBJECT

public:
    explicit PaletteGrid(QWidget* parent = nullptr);

    // Repaints every swatch from the palette, entry 0 first, and shows them.
    void drawPalette(const Palette& palette);
    // The palette the grid redraws from whenever it is asked to paint itself.
    void setPaletteSource(const Palette* palette) { m_source = palette; }
    const QImage& picture() const { return m_picture; }

    // Puts a marker on an entry's swatch.
    void markDrawEntry(int entry);
    void markSecondaryEntry(int entry);
    QWidget* ShpSPal() const { return m_ShpSPal; }
    QWidget* ShpSFPal() const { return m_ShpSFPal; }

signals:
    // A press, move or release: the buttons (left 1, right 2, middle 4; for a move, those held) and the
    // pointer in the grid's pixels.
    void mouse(int buttons, QPointF pos);
    // The menu key, or Shift with the right button (the right button alone picks the second colour):
    // the grid's menu, at globalPos.
    void menuRequested(QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Only composes the picture: paintEvent calls it, and a paint must never ask for another.
    void composePalette(const Palette& palette);

    QImage m_picture;
    const Palette* m_source = nullptr;
    QWidget* m_ShpSPal;
    QWidget* m_ShpSFPal;
};

} // namespace kp
