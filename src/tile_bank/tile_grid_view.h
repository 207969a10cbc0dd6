#pragma once

#include "tile_bank/tile_uses.h"

#include <QImage>
#include <QWidget>

#include <vector>

class QScrollBar;

namespace kp {

// The Tiles window's grid `picTiles`: every tile of the bank in a slot, scrolled by rows with its own
// bar at the right edge. It composes only the visible slots, in its paint event, and reports clicks and
// keys: the arrows, Page Up and Down, Home and End move the choice, Enter acts as a double click.
class TileGridView : public QWidget {
    Q_OBJECT

public:
    explicit TileGridView(QWidget* parent = nullptr);

    void setSource(const KpDocument* doc, const TileUses* uses);
    // After the bank or its uses changed: fits the scroll range and repaints.
    void refresh();
    void setChosen(int tile);
    // The tiles framed beside the chosen one, chosen with it to paint with.
    void setAlsoChosen(std::vector<int> tiles);
    // Scrolls as little as needed to show the tile.
    void showTile(int tile);

    QScrollBar* bar() const { return m_bar; }
    // The area the slots stand in, left of the bar.
    QSize slotArea() const;
    // The slot of tile in this widget's pixels, as it stands now.
    QRect slotOf(int tile) const;
    const QImage& image() const { return m_image; }

signals:
    void tileClicked(int tile);
    void tileDoubleClicked(int tile);
    // A left click with Ctrl held, which adds to the choice rather than replacing it.
    void tileCtrlClicked(int tile);
    // The context menu was asked for over a tile, at globalPos.
    void tileMenuRequested(int tile, QPoint globalPos);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int tileCount() const;
    int tileAt(QPoint pos) const;

    const KpDocument* m_doc = nullptr;
    const TileUses* m_uses = nullptr;
    QScrollBar* m_bar = nullptr;
    QImage m_image;
    int m_chosen = -1;
    std::vector<int> m_alsoChosen;
};

} // namespace kp
