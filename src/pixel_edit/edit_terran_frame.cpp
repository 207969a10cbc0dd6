/*
 * Builds the frame's controls at fixed positions and passes their signals on as the frame's own,
 * leaving it to whoever listens to act on them. The constructor creates the toggle, Apply and
 * Cancel, then the tools, then the palette and pen controls, and ends in the non-editing state.
 * Tool buttons are tied to ToolKind by number: the value is at once the index into kTools and the
 * id in the button group, so the table, the enum and the lookups must change together.
 */
#include "pixel_edit/edit_terran_frame.h"

#include "pixel_edit/colour_selection.h"
#include "pixel_edit/colour_swatch.h"
#include "pixel_edit/palette_grid.h"
#include "pixel_edit/pen_width_sample.h"

#include <QButtonGroup>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace kp {

namespace {

// One row of the tool table; the member pointer lets buildTools store each new button in the
// matching public field of the frame.
struct ToolEntry {
    QPushButton* EditTerranFrame::*member;
    const char* name;
    const char* tooltip;
    int x;
    int y;
};

// In ToolKind order; the pixel selection, last, is not as tall (buildTools).
const ToolEntry kTools[kToolCount - 1] = {
    {&EditTerranFrame::OpSelCol, "OpSelCol", QT_TRANSLATE_NOOP("kp::EditTerranFrame", "Get color"), 66, 20},
    {&EditTerranFrame::OpPen, "OpPen", QT_TRANSLATE_NOOP("kp::EditTerranFrame", "Pencil"), 90, 20},
    {&EditTerranFrame::OpBrush, "OpBrush", QT_TRANSLATE_NOOP("kp::EditTerranFrame", "Brush"), 114, 20},
    {&EditTerranFrame::OpEraser, "OpEraser", QT_TRANSLATE_NOOP("kp::EditTerranFrame", "Eraser"), 138, 20},
    {&EditTerranFrame::OpLine, "OpLine", QT_TRANSLATE_NOOP("kp::EditTerranFrame", "Line"), 66, 44},
    {&EditTerranFrame::OpRect, "OpRect", QT_TRANSLATE_NOOP("kp::EditTerranFrame", "Rectangle"), 90, 44},
    {&EditTerranFrame::OpCircle, "OpCircle", QT_TRANSLATE_NOOP("kp::EditTerranFrame", "Oval"), 114, 44},
    {&EditTerranFrame::OpFiller, "OpFiller", QT_TRANSLATE_NOOP("kp::EditTerranFrame", "Flood fill"), 138, 44},
};

// One more than the 24-pixel spacing of the table's positions, so neighbouring buttons overlap by
// a pixel: the one at x = 66 covers up to 90, where the next begins.
constexpr int kToolSide = 25;

// The name serves both as the object name and as the icon's file name in the resources, so
// renaming a button also means renaming its picture.
QPushButton* pictureButton(QWidget* parent, const char* name, const char* tooltip, QRect place) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(EditTerranFrame::tr(tooltip));
    button->setIcon(QIcon(QStringLiteral(":/buttons/%1.svg").arg(QLatin1String(name))));
    button->setIconSize(QSize(20, 20));
    button->setCheckable(true);
    button->setGeometry(place);
    // Reached with Tab only: a click does not take the keyboard focus from the widget that has it.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QPushButton* captionButton(QWidget* parent, const char* name, const char* caption, QRect place) {
    auto* button = new QPushButton(EditTerranFrame::tr(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

EditTerranFrame::EditTerranFrame(QWidget* parent) : QGroupBox(tr("Edit terran"), parent) {
    setObjectName(QStringLiteral("frmEditTerran"));
    // The sample dot lies under every other control of the frame.
    lnDW = new PenWidthSample(QPoint(440, 50), this);

    ChEdit = pictureButton(this, "ChEdit", QT_TR_NOOP("编辑"), QRect(8, 20, 25, 25));
    cmdApply = captionButton(this, "cmdApply", QT_TR_NOOP("Apply"), QRect(8, 46, 52, 20));
    cmdCancel = captionButton(this, "cmdCancel", QT_TR_NOOP("Cancel"), QRect(8, 67, 52, 20));
    // clicked comes from the user's action and not from setChecked, so showEditing can set the
    // toggle without sending editClicked.
    connect(ChEdit, &QPushButton::clicked, this, &EditTerranFrame::editClicked);
    connect(cmdApply, &QPushButton::clicked, this, &EditTerranFrame::applyClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &EditTerranFrame::cancelClicked);

    buildTools();
    buildPalette();
    // Must follow buildTools, because it goes through every tool button.
    showEditing(false);
}

void EditTerranFrame::buildTools() {
    m_tools = new QButtonGroup(this);
    m_tools->setExclusive(true);
    for (int k = 0; k < kToolCount - 1; ++k) {
        const ToolEntry& entry = kTools[k];
        QPushButton* button =
            pictureButton(this, entry.name, entry.tooltip, QRect(entry.x, entry.y, kToolSide, kToolSide));
        // The id is the ToolKind value, which toolChosen and selectedTool cast back.
        m_tools->addButton(button, k);
        this->*entry.member = button;
    }
    // Under the flood fill, in the row of "Fill", sharing one pixel's edge with the flood fill as the
    // tools above share theirs.
    OpSelPix = pictureButton(this, "OpSelPix", QT_TR_NOOP("Select pixels"), QRect(138, 68, kToolSide, 20));
    OpSelPix->setIconSize(QSize(16, 16));
    m_tools->addButton(OpSelPix, int(ToolKind::SelectPixels));
    OpSelCol->setChecked(true);
    connect(m_tools, &QButtonGroup::idClicked, this, [this](int id) { emit toolChosen(ToolKind(id)); });

    ChDrawFull = captionButton(this, "ChDrawFull", QT_TR_NOOP("Fill"), QRect(66, 68, 49, 20));
    ChDrawFull->setToolTip(tr("Fill shapes"));
    ChDrawFull->setCheckable(true);
    // Unlike clicked, toggled is also sent when code changes the state with setChecked.
    connect(ChDrawFull, &QPushButton::toggled, this, &EditTerranFrame::fillShapesToggled);
}

void EditTerranFrame::buildPalette() {
    picPal = new PaletteGrid(this);
    picPal->setGeometry(170, 20, 64, 64);
    connect(picPal, &PaletteGrid::mouse, this, &EditTerranFrame::paletteMouse);
    mnuPalette = new QMenu(this);
    mnuPalette->setObjectName(QStringLiteral("mnuPalette"));
    actLoadPalette = mnuPalette->addAction(tr("Load palette file..."));
    actSavePalette = mnuPalette->addAction(tr("Save palette file..."));
    connect(actLoadPalette, &QAction::triggered, this, &EditTerranFrame::loadPaletteClicked);
    connect(actSavePalette, &QAction::triggered, this, &EditTerranFrame::savePaletteClicked);
    // The menu is the connection's context object, so the lambda is disconnected when the menu is
    // destroyed.
    connect(picPal, &PaletteGrid::menuRequested, mnuPalette, [this](QPoint at) { mnuPalette->popup(at); });

    picFCol = new ColourSwatch("picFCol", QT_TRANSLATE_NOOP("kp::ColourSwatch", "Secondary color"), this);
    picFCol->setGeometry(242, 44, 36, 36);
    // A child of the secondary swatch, so its position is relative to that one: it covers the
    // top-left 24 x 24 of the 36 x 36 pixels and leaves the rest of the secondary colour visible.
    picCol = new ColourSwatch("picCol", QT_TRANSLATE_NOOP("kp::ColourSwatch", "Draw color"), picFCol);
    picCol->setGeometry(0, 0, 24, 24);

    lblPWidth = new QLabel(tr("Pen width"), this);
    lblPWidth->setObjectName(QStringLiteral("lblPWidth"));
    lblPWidth->setGeometry(286, 20, 80, 16);

    HSPenWidth = new QScrollBar(Qt::Horizontal, this);
    HSPenWidth->setObjectName(QStringLiteral("HSPenWidth"));
    HSPenWidth->setGeometry(286, 40, 120, 17);
    HSPenWidth->setRange(kMinPenWidth, kMaxPenWidth);
    HSPenWidth->setSingleStep(1);
    HSPenWidth->setPageStep(10);
    // Set before the connections below, so building the frame sends no penWidthChanged.
    HSPenWidth->setValue(kMinPenWidth);
    connect(HSPenWidth, &QScrollBar::valueChanged, this, &EditTerranFrame::penWidthChanged);
    // With the bar's default tracking, dragging the thumb sends both signals, so a listener can
    // get the same width twice and must tolerate that.
    connect(HSPenWidth, &QScrollBar::sliderMoved, this, &EditTerranFrame::penWidthChanged);
}

QPushButton* EditTerranFrame::toolButton(ToolKind kind) const {
    // SelectPixels has the value 8, one past the last entry of kTools, so it needs its own case.
    return kind == ToolKind::SelectPixels ? OpSelPix : this->*kTools[int(kind)].member;
}

ToolKind EditTerranFrame::selectedTool() const {
    // checkedId is -1 when no button is checked; that becomes 0, which is GetColor.
    return ToolKind(std::max(0, m_tools->checkedId()));
}

void EditTerranFrame::showEditing(bool on) {
    // The toggle is disabled while editing, so a click cannot end it; only a call with false
    // unchecks it and makes it available again.
    if (on)
        ChEdit->setChecked(true);
    ChEdit->setEnabled(!on);
    for (int k = 0; k < kToolCount; ++k)
        toolButton(ToolKind(k))->setEnabled(on);
    cmdApply->setEnabled(on);
    cmdCancel->setEnabled(on);
    if (!on)
        ChEdit->setChecked(false);
}

} // namespace kp
