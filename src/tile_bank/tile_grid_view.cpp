/*
 * Shows the bank as a scrollable grid and turns mouse and key input into signals. The scroll bar's
 * value is the first row shown and the only record of the scroll position; painting, hit testing
 * and tool tips all read it and build a fresh TileGridLayout from slotArea. Input never changes
 * the choice here: the owner hears tileClicked or tileCtrlClicked and answers with setChosen or
 * setAlsoChosen. After the bank or its uses change, the owner must call refresh.
 */
#include "tile_bank/tile_grid_view.h"

#include "tile_bank/tile_grid.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

namespace kp {

namespace {
constexpr int kBarWidth = 17;
}

TileGridView::TileGridView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picTiles"));
    // Qt does not clear the background for this widget, so paintEvent has to cover the whole slot
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_bar = new QScrollBar(Qt::Vertical, this);
    m_bar->setObjectName(QStringLiteral("VSTiles"));
    m_bar->setRange(0, 0);
    // Any change of the bar's value repaints, so code that scrolls only has to set the value.
    connect(m_bar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

// Both pointers are kept, not owned, and must stay valid until replaced. If either is null the
// grid counts as empty.
void TileGridView::setSource(const KpDocument* doc, const TileUses* uses) {
    m_doc = doc;
    m_uses = uses;
    refresh();
}

int TileGridView::tileCount() const {
    return m_doc && m_uses ? std::min(m_doc->tileCount(), m_uses->tileCount()) : 0;
}

QSize TileGridView::slotArea() const {
    return {std::max(0, width() - kBarWidth), height()};
}

void TileGridView::refresh() {
    const TileGridLayout l = TileGridLayout::of(slotArea(), tileCount());
    // QScrollBar pulls its value into the new range, so a bank that shrank cannot leave the grid
    // scrolled past its end.
    m_bar->setRange(0, l.maxFirstRow);
    m_bar->setPageStep(std::max(1, l.visibleRows));
    update();
}

// Neither emits a signal nor scrolls; showTile brings the tile into view.
void TileGridView::setChosen(int tile) {
    if (tile == m_chosen)
        return;
    m_chosen = tile;
    update();
}

void TileGridView::setAlsoChosen(std::vector<int> tiles) {
    if (tiles == m_alsoChosen)
        return;
    m_alsoChosen = std::move(tiles);
    update();
}

void TileGridView::showTile(int tile) {
    if (tile < 0 || tile >= tileCount())
        return;
    m_bar->setValue(TileGridLayout::of(slotArea(), tileCount()).firstRowShowing(tile, m_bar->value()));
}

QRect TileGridView::slotOf(int tile) const {
    return TileGridLayout::of(slotArea(), tileCount()).slot(tile, m_bar->value());
}

int TileGridView::tileAt(QPoint pos) const {
    // The layout keeps one column even when the area is narrower than a slot, so the area's own
    // edge must be checked as well.
    if (pos.x() >= slotArea().width())
        return -1;
    return TileGridLayout::of(slotArea(), tileCount()).tileAt(pos, m_bar->value(), tileCount());
}

bool TileGridView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int tile = tileAt(help->pos());
        // Passing the slot's rectangle makes Qt hide the tip once the pointer leaves that slot.
        if (tile >= 0 && m_uses)
            QToolTip::showText(help->globalPos(), tileToolTip(*m_uses, tile), this, slotOf(tile));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void TileGridView::paintEvent(QPaintEvent*) {
    const QSize area = slotArea();
    // The image is kept between paints and made anew only when the area's size changes; an empty
    // area gives a null image, which is not drawn into.
    if (m_image.size() != area)
        m_image = QImage(area, QImage::Format_RGB32);
    if (!m_image.isNull()) {
        if (m_doc && m_uses)
            renderTileGrid(m_image, {*m_doc, *m_uses, m_chosen, m_bar->value(), m_alsoChosen});
        else
            m_image.fill(kTileGridBackground);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void TileGridView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_bar->setGeometry(width() - kBarWidth, 0, kBarWidth, height());
    // The width decides the columns and the height the visible rows, so the scroll range must be
    // worked out again.
    refresh();
}

void TileGridView::mousePressEvent(QMouseEvent* event) {
    const int tile = tileAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || tile < 0)
        return;
    if (event->modifiers() & Qt::ControlModifier)
        emit tileCtrlClicked(tile);
    else
        emit tileClicked(tile);
}

void TileGridView::contextMenuEvent(QContextMenuEvent* event) {
    const int tile = tileAt(event->pos());
    if (tile >= 0)
        emit tileMenuRequested(tile, event->globalPos());
}

// Qt delivers the first press of a double click as an ordinary one, so tileClicked comes before
// tileDoubleClicked.
void TileGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    const int tile = tileAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && tile >= 0)
        emit tileDoubleClicked(tile);
}

void TileGridView::keyPressEvent(QKeyEvent* event) {
    const int count = tileCount();
    if (count == 0 || m_chosen < 0)
        return QWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit tileDoubleClicked(m_chosen);
        return;
    }
    const int next = TileGridLayout::of(slotArea(), count).tileAfterKey(m_chosen, event->key(), count);
    // The choice stays put for a key the grid does not use and for a move at the bank's edge; both
    // go to QWidget, which leaves the event for the parent.
    if (next == m_chosen)
        return QWidget::keyPressEvent(event);
    emit tileClicked(next);
}

void TileGridView::wheelEvent(QWheelEvent* event) {
    // One notch of a usual wheel is 120 units and moves one row; turning it away from the user is
    // positive and scrolls up.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        m_bar->setValue(m_bar->value() - steps);
    event->accept();
}

} // namespace kp
