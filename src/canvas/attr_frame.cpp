/*
 * Builds the attribute frame, where an icon strip wider than its container is scrolled by moving
 * it left underneath. Clicks and arrow keys on the strip are turned into values and leave as
 * attributeChosen. Nothing is marked at that point: the owner has to call showChosen, which moves
 * the marker and sets the value the next arrow key starts from.
 */
#include "canvas/attr_frame.h"

#include "canvas/attribute_editing.h"
#include "canvas/attribute_strip_view.h"
#include "canvas/viewport.h"

#include <QCheckBox>
#include <QPainter>
#include <QScrollBar>

namespace kp {

namespace {

// The red outline on the chosen icon; it lets the mouse through to the strip.
class ChoiceMarker : public QWidget {
public:
    explicit ChoiceMarker(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("ShpSel"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, kCellSide, kCellSide);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QColor(255, 0, 0));
        // The outline reaches one pixel beyond the width and height given, so the - 1 keeps its
        // right and bottom edges inside the widget.
        painter.drawRect(0, 0, kCellSide - 1, kCellSide - 1);
    }
};

} // namespace

AttrFrame::AttrFrame(const QImage& strip, QWidget* parent) : QGroupBox(tr("Attributes"), parent) {
    setObjectName(QStringLiteral("frmAttr"));
    picCtr = new QWidget(this);
    picCtr->setObjectName(QStringLiteral("picCtr"));
    // The container has no width until setContainerWidth gives it one.
    picCtr->setGeometry(8, 18, 0, kCellSide + kScrollBarSize);

    pAttr = new AttributeStripView(strip, picCtr);
    pAttr->move(0, 0);
    // As a child of the strip, the marker scrolls along with the icons.
    ShpSel = new ChoiceMarker(pAttr);

    HSA1 = new QScrollBar(Qt::Horizontal, picCtr);
    HSA1->setObjectName(QStringLiteral("HSA1"));
    HSA1->setRange(0, 0);
    HSA1->setSingleStep(kCellSide);
    // A bar value of 64 puts the strip at x = -64, which brings pixel 64 to the container's left
    // edge.
    for (auto signal : {&QScrollBar::valueChanged, &QScrollBar::sliderMoved})
        connect(HSA1, signal, this, [this](int value) { pAttr->move(-value, 0); });

    connect(pAttr, &AttributeStripView::pointerPicked, this,
            [this](double x) { emit attributeChosen(attributeAt(x)); });
    connect(pAttr, &AttributeStripView::keyPressed, this,
            [this](int key) { emit attributeChosen(attributeAfterKey(m_shown, key)); });
    ckOddAttributes = new QCheckBox(tr("Mark odd attributes"), this);
    ckOddAttributes->setObjectName(QStringLiteral("ckOddAttributes"));
    // Below the strip's scroll bar, inside the frame's lower edge.
    ckOddAttributes->setGeometry(8, 18 + kCellSide + kScrollBarSize, 240, 20);
    connect(ckOddAttributes, &QCheckBox::toggled, this, &AttrFrame::oddAttributesToggled);
    paletteLayoutUpdate();
}

void AttrFrame::showChosen(int value) {
    m_shown = value;
    ShpSel->move(kCellSide * value, 0);
}

void AttrFrame::paletteLayoutUpdate() {
    const AttributeStripLayout layout = layoutAttributeStrip(picCtr->size());
    HSA1->setGeometry(layout.bar);
    // When a wider container lowers the maximum below the current value, Qt lowers the value too,
    // and valueChanged then slides the strip back into range.
    HSA1->setMaximum(layout.maximum);
    if (layout.pageStep)
        HSA1->setPageStep(*layout.pageStep);
}

void AttrFrame::setContainerWidth(int width) {
    picCtr->resize(width, picCtr->height());
    paletteLayoutUpdate();
}

} // namespace kp
