/*
 * Builds the frame's controls at fixed positions in the constructor and turns their clicks into
 * signals. The selection tools and the transforms come from two tables whose rows tie a member
 * pointer to a button's data and enum value. The tools sit in an exclusive button group that sends
 * one signal with the chosen tool, while the command buttons each lead to a signal. "Cut off
 * border" sends none: clipBorder() reads its state when asked.
 */
#include "canvas/block_edit_frame.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace kp {

namespace {

// Side of a picture button in pixels. Neighbours in a row start 24 apart, so a button at x 116
// covers 116 to 140 and shares one pixel column with the next at 140.
constexpr int kButton = 25;

// One selection tool's button. The member pointer lets the constructor's loop fill the matching
// public field, so a new tool needs its field, its enum value and a row below.
struct ToolButton {
    QPushButton* BlockEditFrame::*member;
    const char* name;
    const char* tooltip;
    int x;
    int y;
    SelectionTool tool;
};

// The texts are only marked for translation here, with the context spelled out because the table
// stands outside the class; pictureButton() looks them up with tr(). A changed text is also a
// changed lookup key.
const ToolButton kTools[] = {
    {&BlockEditFrame::OpSelRect, "OpSelRect", QT_TRANSLATE_NOOP("kp::BlockEditFrame", "选择方块"), 116, 20,
     SelectionTool::Rect},
    {&BlockEditFrame::OpSelBlock, "OpSelBlock", QT_TRANSLATE_NOOP("kp::BlockEditFrame", "逐方块选取"), 140,
     20, SelectionTool::Block},
    {&BlockEditFrame::OpSelOrRect, "OpSelOrRect", QT_TRANSLATE_NOOP("kp::BlockEditFrame", "并集框选"), 164,
     20, SelectionTool::OrRect},
    {&BlockEditFrame::OpSelXorRect, "OpSelXorRect", QT_TRANSLATE_NOOP("kp::BlockEditFrame", "异或(Xor)框选"),
     116, 44, SelectionTool::XorRect},
    {&BlockEditFrame::OpSelMinusRect, "OpSelMinusRect",
     QT_TRANSLATE_NOOP("kp::BlockEditFrame", "从选区中除去"), 140, 44, SelectionTool::MinusRect},
    {&BlockEditFrame::OpSelAndRect, "OpSelAndRect", QT_TRANSLATE_NOOP("kp::BlockEditFrame", "框选已选部分"),
     164, 44, SelectionTool::AndRect},
};

} // namespace

BlockEditFrame::BlockEditFrame(QWidget* parent) : QGroupBox(tr("Edit Blocks"), parent) {
    setObjectName(QStringLiteral("frmBlockEdit"));

    lblType = new QLabel(tr("Terran Type"), this);
    lblType->setObjectName(QStringLiteral("lblType"));
    lblType->setGeometry(8, 18, 100, 16);
    CbTerranType = new QComboBox(this);
    CbTerranType->setObjectName(QStringLiteral("CbTerranType"));
    CbTerranType->setGeometry(8, 36, 100, 24);

    m_tools = new QButtonGroup(this);
    m_tools->setExclusive(true);
    for (const ToolButton& entry : kTools) {
        QPushButton* button =
            pictureButton(entry.name, entry.tooltip, QRect(entry.x, entry.y, kButton, kButton));
        button->setCheckable(true);
        // The enum value is the button's id, which idClicked hands back below to be cast to
        // SelectionTool again.
        m_tools->addButton(button, int(entry.tool));
        this->*entry.member = button;
    }
    // Agrees with the tool a new BlockSelection starts with. Checking a button in code emits no
    // idClicked, so toolChosen is not sent for this first state.
    OpSelRect->setChecked(true);
    connect(m_tools, &QButtonGroup::idClicked, this, [this](int id) { emit toolChosen(SelectionTool(id)); });

    cmdUnsel = new QPushButton(tr("Deselect"), this);
    cmdUnsel->setObjectName(QStringLiteral("cmdUnsel"));
    cmdUnsel->setGeometry(116, 68, 73, 20);
    // Tab reaches the button but a click does not take the focus, so the keyboard stays with the
    // widget that had it.
    cmdUnsel->setFocusPolicy(Qt::TabFocus);

    cmdDelBlock =
        pictureButton("cmdDelBlock", QT_TR_NOOP("删除选中的方块"), QRect(196, 20, kButton, kButton));
    cmdExchg = pictureButton("cmdExchg", QT_TR_NOOP("交换上空曾和地面层"), QRect(196, 44, kButton, kButton));
    cmdToBlockset =
        pictureButton("cmdToBlockset", QT_TR_NOOP("转存为新地形块"), QRect(228, 20, kButton, kButton));
    cmdToBMP = pictureButton("cmdToBMP", QT_TR_NOOP("把选中部分地面层保存为BMP位图"),
                             QRect(252, 20, kButton, kButton));
    cmdTopToBMP = pictureButton("cmdTopToBMP", QT_TR_NOOP("把选中部分上空层保存为BMP位图"),
                                QRect(276, 20, kButton, kButton));
    CkClipBorder =
        pictureButton("CkClipBorder", QT_TR_NOOP("操作的时候去掉边框"), QRect(228, 44, 110, kButton));
    CkClipBorder->setText(tr("Cut off border"));
    CkClipBorder->setCheckable(true);
    CkClipBorder->setChecked(true);
    cmdShareTiles =
        pictureButton("cmdShareTiles", QT_TR_NOOP("Share equal tiles"), QRect(300, 20, kButton, kButton));
    cmdTiles = pictureButton("cmdTiles", QT_TR_NOOP("Tiles"), QRect(372, 20, kButton, kButton));
    cmdFromBMP =
        pictureButton("cmdFromBMP", QT_TR_NOOP("Replace the selected cells' ground layer from a picture"),
                      QRect(324, 20, kButton, kButton));
    cmdTopFromBMP =
        pictureButton("cmdTopFromBMP", QT_TR_NOOP("Replace the selected cells' top layer from a picture"),
                      QRect(348, 20, kButton, kButton));

    // Where the frame had room: after "Cut off border" in its row, and below the two cell commands.
    const struct {
        QPushButton* BlockEditFrame::*member;
        const char* name;
        const char* tooltip;
        int x;
        CellTransform transform;
    } transforms[] = {
        {&BlockEditFrame::cmdFlipH, "cmdFlipH", QT_TR_NOOP("Flip horizontally (X)"), 348,
         CellTransform::FlipHorizontal},
        {&BlockEditFrame::cmdFlipV, "cmdFlipV", QT_TR_NOOP("Flip vertically (Y)"), 372,
         CellTransform::FlipVertical},
        {&BlockEditFrame::cmdRotateCW, "cmdRotateCW", QT_TR_NOOP("Rotate clockwise (Z)"), 396,
         CellTransform::RotateClockwise},
        {&BlockEditFrame::cmdRotateCCW, "cmdRotateCCW", QT_TR_NOOP("Rotate counter-clockwise (Shift+Z)"), 420,
         CellTransform::RotateCounterClockwise},
    };
    // These share the row at y 44: "Cut off border" ends before x 338, the first of them starts at
    // 348 and the last ends before 445.
    for (const auto& entry : transforms) {
        QPushButton* button = pictureButton(entry.name, "", QRect(entry.x, 44, kButton, kButton));
        button->setToolTip(tr(entry.tooltip));
        // The transform is copied into the lambda because the table is a local array, gone by the
        // time a click arrives.
        connect(button, &QPushButton::clicked, this,
                [this, t = entry.transform] { emit transformClicked(t); });
        this->*entry.member = button;
    }
    cmdTerrainSize = new QPushButton(tr("Terrain size..."), this);
    cmdTerrainSize->setObjectName(QStringLiteral("cmdTerrainSize"));
    cmdTerrainSize->setToolTip(tr("Terrain size... (Ctrl+R)"));
    cmdTerrainSize->setGeometry(196, 68, 97, 20);
    cmdTerrainSize->setFocusPolicy(Qt::TabFocus);

    // Signals joined directly to signals; the checked flag that clicked carries is dropped, as
    // these take no argument.
    connect(cmdUnsel, &QPushButton::clicked, this, &BlockEditFrame::deselectClicked);
    connect(cmdTerrainSize, &QPushButton::clicked, this, &BlockEditFrame::terrainSizeClicked);
    connect(cmdDelBlock, &QPushButton::clicked, this, &BlockEditFrame::deleteClicked);
    connect(cmdExchg, &QPushButton::clicked, this, &BlockEditFrame::exchangeClicked);
    connect(cmdToBlockset, &QPushButton::clicked, this, &BlockEditFrame::newTerrainClicked);
    connect(cmdToBMP, &QPushButton::clicked, this, &BlockEditFrame::groundExportClicked);
    connect(cmdTopToBMP, &QPushButton::clicked, this, &BlockEditFrame::topExportClicked);
    connect(cmdShareTiles, &QPushButton::clicked, this, &BlockEditFrame::shareTilesClicked);
    connect(cmdTiles, &QPushButton::clicked, this, &BlockEditFrame::tilesClicked);
    connect(cmdFromBMP, &QPushButton::clicked, this, &BlockEditFrame::groundReplaceClicked);
    connect(cmdTopFromBMP, &QPushButton::clicked, this, &BlockEditFrame::topReplaceClicked);
}

bool BlockEditFrame::clipBorder() const {
    return CkClipBorder->isChecked();
}

// Makes a button that the frame owns as its Qt parent. The name serves both as object name and as
// picture name, so "cmdTiles" loads :/buttons/cmdTiles.svg and renaming a button means renaming
// its picture too.
QPushButton* BlockEditFrame::pictureButton(const char* name, const char* tooltip, QRect place) {
    auto* button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tr(tooltip));
    button->setIcon(QIcon(QStringLiteral(":/buttons/%1.svg").arg(QLatin1String(name))));
    button->setIconSize(QSize(20, 20));
    button->setGeometry(place);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace kp
