// Building the main window's controls: places, sizes, pictures and tooltips.

#include "canvas/attr_frame.h"
#include "canvas/block_edit_frame.h"
#include "canvas/canvas_view.h"
#include "pixel_edit/edit_terran_frame.h"
#include "editor/form1.h"
#include "editor/editor_session.h"
#include "canvas/banded_scroll_bar.h"
#include "editor/menu_push_button.h"
#include "editor/shell_logic.h"
#include "editor/status_bar.h"
#include "import_export/picture_canvas.h"
#include "terrain_list/terrain_list_view.h"
#include "tile_bank/tiles_window.h"
#include "editor/window_layout.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace kp {

namespace {
// The places in kButtons are 24 apart, so neighbours overlap by one pixel and share an edge: the
// first covers 0 to 24, the next 24 to 48.
constexpr int kButtonSize = 25;
} // namespace

// Parents come before their children: picTBar must exist before the canvas, the buttons and the
// frames are made in it. Qt deletes the widgets with their parents, so the members are plain
// pointers.
void Form1::buildControls() {
    picList = new TerrainListView(this);
    VS1 = new QScrollBar(Qt::Vertical, this);
    VS1->setObjectName(QStringLiteral("VS1"));
    // Nothing to scroll until the list has been laid out.
    VS1->setRange(0, 0);
    VS1->setSingleStep(1);
    paintInBands(VS1);

    picGang = new QWidget(this);
    picGang->setObjectName(QStringLiteral("picGang"));
    picGang->setCursor(Qt::SizeHorCursor);
    // Without tracking, move events would arrive only while a button is held.
    picGang->setMouseTracking(true);
    // The events of this plain QWidget go to the window's own event filter, so it needs no class
    // of its own.
    picGang->installEventFilter(this);

    picTBar = new QWidget(this);
    picTBar->setObjectName(QStringLiteral("picTBar"));
    picTBar->installEventFilter(this);

    picEdit = new CanvasView(picTBar);
    picEdit->move(0, kCanvasTop);
    staMain = new StatusBar(this);

    buildToolButtons();
    buildToolFrames();
    picBuf = new PictureCanvas(QStringLiteral("picBuf"), QColor(88, 0, 0), picTBar);
    picBuf->hide();
    // The last row of 25-pixel buttons reaches one pixel into the canvas; the canvas stays whole.
    picEdit->raise();
    // The list gets addresses into the session's state, so that state must stay in place as long
    // as the list uses it.
    EditorState& s = m_session->work();
    picList->setSource(&s.doc, &s.selection, &s.list, VS1);
}

// Builds the buttons from a table that names the member to fill, so a new button needs one more
// row. The order of the rows is the order of creation and so the default Tab order.
void Form1::buildToolButtons() {
    struct ButtonSpec {
        QPushButton* Form1::*member;
        const char* name;
        const char* tooltip;
        int x;
        int y;
    };

    // Column by column, top to bottom, as they stand above the canvas.
    static const ButtonSpec kButtons[] = {
        {&Form1::cmdNew, "cmdNew", QT_TRANSLATE_NOOP("kp::Form1", "Craete an empty KP file."), 0, 0},
        {&Form1::cmdOpen, "cmdOpen", QT_TRANSLATE_NOOP("kp::Form1", "Open an existing KP file."), 0, 24},
        {&Form1::cmdSave, "cmdSave", QT_TRANSLATE_NOOP("kp::Form1", "Save KP file as Tarrow's Brix 2.0 format"),
         0, 48},
        {&Form1::cmdSaveAs, "cmdSaveAs", QT_TRANSLATE_NOOP("kp::Form1", "Save As..."), 0, 72},
        {&Form1::cmdDel, "cmdDel", QT_TRANSLATE_NOOP("kp::Form1", "Delete this item"), 24, 0},
        {&Form1::cmdCopy, "cmdCopy", QT_TRANSLATE_NOOP("kp::Form1", "Copy"), 24, 24},
        {&Form1::cmdAppend, "cmdAppend", QT_TRANSLATE_NOOP("kp::Form1", "Combile KP files"), 24, 48},
        {&Form1::cmdAddItem, "cmdAddItem", QT_TRANSLATE_NOOP("kp::Form1", "Create new terran"), 24, 72},
        {&Form1::cmdTop, "cmdTop", QT_TRANSLATE_NOOP("kp::Form1", "将地形块放到第一位置。"), 48, 0},
        {&Form1::cmdUpper, "cmdUpper", QT_TRANSLATE_NOOP("kp::Form1", "将地形块上移。"), 48, 24},
        {&Form1::cmdLower, "cmdLower", QT_TRANSLATE_NOOP("kp::Form1", "将地形块下移。"), 48, 48},
        {&Form1::cmdBottom, "cmdBottom", QT_TRANSLATE_NOOP("kp::Form1", "将地形块放到最后。"), 48, 72},
        {&Form1::ckShowGround, "ckShowGround", QT_TRANSLATE_NOOP("kp::Form1", "Show ground layer"), 72, 0},
        {&Form1::ckShowTop, "ckShowTop", QT_TRANSLATE_NOOP("kp::Form1", "Show top layer"), 72, 24},
        {&Form1::ckShowAttr, "ckShowAttr", QT_TRANSLATE_NOOP("kp::Form1", "Show attribute layer"), 72, 48},
        {&Form1::ckShowGrid, "ckShowGrid", QT_TRANSLATE_NOOP("kp::Form1", "Show grids"), 72, 72},
        {&Form1::OpEditGround, "OpEditGround", QT_TRANSLATE_NOOP("kp::Form1", "Edit ground layer"), 96, 0},
        {&Form1::OpEditTop, "OpEditTop", QT_TRANSLATE_NOOP("kp::Form1", "Edit top layer"), 96, 24},
        {&Form1::OpEditAttr, "OpEditAttr", QT_TRANSLATE_NOOP("kp::Form1", "Edit attribute layer"), 96, 48},
        {&Form1::OpEditBlock, "OpEditBlock", QT_TRANSLATE_NOOP("kp::Form1", "Edit blocks / Misc"), 96, 72},
    };

    for (const ButtonSpec& entry : kButtons) {
        // Open has the recent files as a drop-down; a click still opens the dialog.
        auto* button =
            entry.member == &Form1::cmdOpen ? new MenuPushButton(picTBar) : new QPushButton(picTBar);
        button->setObjectName(QString::fromLatin1(entry.name));
        // QT_TRANSLATE_NOOP only marks the text in the table; the lookup happens here with that
        // text as its key, so changing a tooltip also loses its translation.
        button->setToolTip(tr(entry.tooltip));
        // The icon is found by the object name: cmdNew loads :/buttons/cmdNew.svg. Renaming a
        // button means renaming its picture.
        button->setIcon(QIcon(QStringLiteral(":/buttons/%1.svg").arg(QLatin1String(entry.name))));
        button->setIconSize(QSize(20, 20));
        button->setGeometry(entry.x, entry.y, kButtonSize, kButtonSize);
        // A click does not move the keyboard focus to the button; the Tab key still reaches it.
        button->setFocusPolicy(Qt::TabFocus);
        this->*entry.member = button;
    }
    // Must come before the checks below, because setChecked does nothing on a button that is not
    // checkable.
    for (QPushButton* toggle : {ckShowGround, ckShowTop, ckShowAttr, ckShowGrid})
        toggle->setCheckable(true);
    const LayerToggles& layers = m_session->state().layers;
    ckShowGround->setChecked(layers.ground);
    ckShowTop->setChecked(layers.top);
    ckShowAttr->setChecked(layers.attributes);
    ckShowGrid->setChecked(layers.grid);

    m_editModes = new QButtonGroup(this);
    m_editModes->setExclusive(true);
    const std::pair<QPushButton*, EditMode> modes[] = {{OpEditGround, EditMode::Ground},
                                                       {OpEditTop, EditMode::Top},
                                                       {OpEditAttr, EditMode::Attribute},
                                                       {OpEditBlock, EditMode::Block}};
    for (auto [button, mode] : modes) {
        button->setCheckable(true);
        // The number given here is read back as an EditMode when a button is clicked, and
        // chooseEditMode finds the button by it.
        m_editModes->addButton(button, int(mode));
    }
    // An exclusive group allows one checked button at most but does not check one by itself.
    OpEditGround->setChecked(true);
}

// The three frames lie at the same place in the toolbar and are meant to be seen one at a time.
// The attribute and block frames start hidden, which fits the ground mode checked in
// buildToolButtons.
void Form1::buildToolFrames() {
    frmEditTerran = new EditTerranFrame(picTBar);
    frmEditTerran->setGeometry(kToolFrameLeft, 0, 0, kToolFrameHeight);
    frmAttr = new AttrFrame(QImage(QStringLiteral(":/attribute_icons.png")).convertToFormat(QImage::Format_RGB32),
                            picTBar);
    frmAttr->setGeometry(kToolFrameLeft, 0, 0, kToolFrameHeight);
    frmBlockEdit = new BlockEditFrame(picTBar);
    frmBlockEdit->setGeometry(kToolFrameLeft, 0, 0, kToolFrameHeight);
    // A shortcut to the box inside frmBlockEdit, which still owns it.
    CbTerranType = frmBlockEdit->CbTerranType;
    // The position in this list is the entry later handed to terrainTypeWord, so the order of the
    // names matters. Adding the first name makes it current and emits currentIndexChanged; that
    // reaches no handler yet, so filling the box leaves the document alone.
    for (const char* name : kTerrainTypeNames)
        CbTerranType->addItem(tr(name));
    CbTerranType->setToolTip(tr("The game's terrain type this tileset is made for"));
    frmBlockEdit->cmdUnsel->setToolTip(tr("Select no cells (Esc)"));

    frmAttr->hide();
    frmBlockEdit->hide();

    frmTiles = new TilesWindow(this);
    frmTiles->setDocument(&m_session->state().doc);
    // As with picGang and picTBar, the window's event filter sees the events of the tiles window
    // before the tiles window does.
    frmTiles->installEventFilter(this);
}

} // namespace kp
