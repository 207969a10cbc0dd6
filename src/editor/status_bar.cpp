/*
 * Places a text label and a zoom box by hand on each resize, without a layout. Each box item
 * carries its zoom as item data, which a user's choice sends out through zoomChosen and showZoom
 * searches to select the matching item.
 */
#include "editor/status_bar.h"

#include "canvas/canvas_mapping.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

namespace kp {

namespace {
constexpr int kZoomBoxWidth = 80;
} // namespace

StatusBar::StatusBar(QWidget* parent)
    : QWidget(parent), lblStatus(new QLabel(this)), cbZoom(new QComboBox(this)) {
    setObjectName(QStringLiteral("staMain"));
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    for (int zoom : kZoomLevels)
        cbZoom->addItem(QStringLiteral("%1%").arg(zoom * 100), zoom);
    cbZoom->setFocusPolicy(Qt::NoFocus);
    // activated comes only from a choice by the user, so a zoom set by showZoom is not sent back
    // as a new choice.
    connect(cbZoom, &QComboBox::activated, this,
            [this](int index) { emit zoomChosen(cbZoom->itemData(index).toInt()); });
}

void StatusBar::showText(const QString& text) {
    if (lblStatus->text() != text)
        lblStatus->setText(text);
}

void StatusBar::showZoom(int zoom) {
    const int index = cbZoom->findData(zoom);
    // findData gives -1 for a zoom the box does not list; the box then keeps its old entry.
    if (index < 0 || index == cbZoom->currentIndex())
        return;
    const QSignalBlocker quiet(cbZoom);
    cbZoom->setCurrentIndex(index);
}

void StatusBar::resizeEvent(QResizeEvent*) {
    cbZoom->setGeometry(width() - kZoomBoxWidth - 2, 0, kZoomBoxWidth, height());
    // At width 400 the box covers 318 to 398 and the label is 310 wide from 4, leaving a gap of 4.
    lblStatus->setGeometry(4, 0, std::max(0, width() - kZoomBoxWidth - 10), height());
}

} // namespace kp
