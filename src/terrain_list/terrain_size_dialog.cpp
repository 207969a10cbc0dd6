/*
 * Builds the dialog that asks for a terrain's two sides and its anchor, and reads the answer back
 * from the controls. One index from 0 to 8 ties the anchor parts together: it is the entry in
 * kAnchors, the button's id in the group, its place in OpAnchor and in the grid, and the value of
 * ResizeAnchor. The buttons only accept or reject; chosen() reads the controls whenever it is
 * called.
 */
#include "terrain_list/terrain_size_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace kp {

namespace {

struct AnchorText {
    const char* name;  // objectName
    const char* arrow; // the caption: where the old cells go
    const char* tooltip;
};

// The order must follow the values of ResizeAnchor, because the constructor and chosen() convert
// between the two by plain casts.
const AnchorText kAnchors[9] = {
    {"OpAnchorNW", "\u2196", QT_TRANSLATE_NOOP("TerrainSizeDialog", "Top left")},
    {"OpAnchorN", "\u2191", QT_TRANSLATE_NOOP("TerrainSizeDialog", "Top")},
    {"OpAnchorNE", "\u2197", QT_TRANSLATE_NOOP("TerrainSizeDialog", "Top right")},
    {"OpAnchorW", "\u2190", QT_TRANSLATE_NOOP("TerrainSizeDialog", "Left")},
    {"OpAnchorC", "\u2022", QT_TRANSLATE_NOOP("TerrainSizeDialog", "Centre")},
    {"OpAnchorE", "\u2192", QT_TRANSLATE_NOOP("TerrainSizeDialog", "Right")},
    {"OpAnchorSW", "\u2199", QT_TRANSLATE_NOOP("TerrainSizeDialog", "Bottom left")},
    {"OpAnchorS", "\u2193", QT_TRANSLATE_NOOP("TerrainSizeDialog", "Bottom")},
    {"OpAnchorSE", "\u2198", QT_TRANSLATE_NOOP("TerrainSizeDialog", "Bottom right")},
};

// A side's number field selects its text whenever it takes the focus, so what is typed replaces the
// number (the dialog opens with the focus in Width, where typing 20 would otherwise make 212).
class SideBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // The base class handles the event first, so the selection made here is the last word.
    void focusInEvent(QFocusEvent* event) override {
        QSpinBox::focusInEvent(event);
        selectAll();
    }
};

QSpinBox* sideBox(const char* name, int value, QWidget* parent) {
    auto* box = new SideBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The range has to come before the value: a spin box starts with 0 to 99 and clamps what it is
    // given, so a side of 200 would become 99.
    box->setRange(1, kMaxTerrainSide);
    box->setValue(value);
    return box;
}

} // namespace

TerrainSizeDialog::TerrainSizeDialog(const TerrainSize& current, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTerrainSize"));
    setWindowTitle(tr("Terrain size"));

    // Created before the other controls, which also puts the two sides first in the tab order.
    spnWidth = sideBox("spnWidth", current.width, this);
    spnHeight = sideBox("spnHeight", current.height, this);
    auto* sides = new QGridLayout;
    auto* widthLabel = new QLabel(tr("&Width:"), this);
    // The buddy makes the label's shortcut, Alt+W here, move the focus to the number field.
    widthLabel->setBuddy(spnWidth);
    auto* heightLabel = new QLabel(tr("&Height:"), this);
    heightLabel->setBuddy(spnHeight);
    sides->addWidget(widthLabel, 0, 0);
    sides->addWidget(spnWidth, 0, 1);
    sides->addWidget(heightLabel, 1, 0);
    sides->addWidget(spnHeight, 1, 1);

    m_anchors = new QButtonGroup(this);
    // Checking one anchor unchecks the last, and clicking the checked one does not clear it, so
    // one stays chosen once the constructor has set it.
    m_anchors->setExclusive(true);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int i = 0; i < 9; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(kAnchors[i].arrow), this);
        button->setObjectName(QString::fromLatin1(kAnchors[i].name));
        button->setToolTip(tr(kAnchors[i].tooltip));
        button->setCheckable(true);
        // Enter stays OK while an anchor has the focus.
        button->setAutoDefault(false);
        button->setFixedSize(28, 28);
        // The explicit id is what checkedId() gives back in chosen(); without it the group would
        // hand out negative ids of its own.
        m_anchors->addButton(button, i);
        // Row by row: index 5 lands in row 1, column 2, the right-hand anchor.
        grid->addWidget(button, i / 3, i % 3);
        OpAnchor[std::size_t(i)] = button;
    }
    // The anchor passed in must be one of the nine, since this subscript is not checked.
    OpAnchor[std::size_t(current.anchor)]->setChecked(true);
    auto* anchorLabel = new QLabel(tr("Anchor:"), this);

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* anchor = new QHBoxLayout;
    anchor->addWidget(anchorLabel, 0, Qt::AlignTop);
    anchor->addLayout(grid);
    anchor->addStretch();
    // Only this layout is given the dialog as parent; the others get their owner when they are
    // added to a layout.
    auto* all = new QVBoxLayout(this);
    all->addLayout(sides);
    all->addLayout(anchor);
    all->addLayout(buttons);
    setLayout(all);
}

TerrainSize TerrainSizeDialog::chosen() const {
    // checkedId() is -1 when nothing is checked; that becomes 0, the top left anchor.
    return {spnWidth->value(), spnHeight->value(), ResizeAnchor(std::max(0, m_anchors->checkedId()))};
}

} // namespace kp
