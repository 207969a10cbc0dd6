// The main window's pixel editing: the "Edit terran" frame's commands, the palette grid and the pen
// width, and what the mode's rules (pixel_edit/pixel_edit_mode.h) and the drawing on the canvas
// (pixel_edit/pixel_edit_tool.h) reach of the window.

#include "canvas/canvas_view.h"
#include "editor/canvas_tools.h"
#include "editor/form1.h"
#include "pixel_edit/colour_swatch.h"
#include "pixel_edit/edit_terran_frame.h"
#include "pixel_edit/palette_grid.h"
#include "pixel_edit/pen_width_sample.h"
#include "terrain_list/terrain_list_view.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollBar>

namespace kp {

void Form1::connectPixelEdit() {
    EditTerranFrame* frame = frmEditTerran;
    connect(frame, &EditTerranFrame::editClicked, this, &Form1::onEditClicked);
    connect(frame, &EditTerranFrame::applyClicked, this, &Form1::onApply);
    connect(frame, &EditTerranFrame::cancelClicked, this, &Form1::onCancel);
    // The tool and the fill switch are just stored in the state; choosing them redraws nothing
    // here.
    connect(frame, &EditTerranFrame::toolChosen, this,
            [this](ToolKind kind) { m_state.pixelEdit.tool = kind; });
    connect(frame, &EditTerranFrame::fillShapesToggled, this,
            [this](bool on) { m_state.pixelEdit.fillShapes = on; });
    connect(frame, &EditTerranFrame::paletteMouse, this, &Form1::paletteMouse);
    connect(frame, &EditTerranFrame::penWidthChanged, this, &Form1::penWidthRefresh);
    // E does what a click on the Edit toggle does, wherever the toggle can be clicked.
    addWindowShortcut(QKeySequence(Qt::Key_E), [this] {
        QPushButton* edit = frmEditTerran->ChEdit;
        if (edit->isVisibleTo(this) && edit->isEnabled())
            edit->click();
    });
    // The grid is handed the palette's address, while the two swatches get functions that look up
    // the palette and the colour index at each call. After an index changes, a swatch therefore
    // needs no new source, just an update().
    frame->picPal->setPaletteSource(&m_state.doc.palette());
    frame->picCol->setSource(
        [this] { return paletteColour(m_state.doc.palette(), m_state.pixelEdit.colours.drawIndex); });
    frame->picFCol->setSource(
        [this] { return paletteColour(m_state.doc.palette(), m_state.pixelEdit.colours.secondaryIndex); });
}

void Form1::DrawPal() {
    // The grid is given the palette directly; the swatches fetch it through the sources set in
    // connectPixelEdit when they next paint.
    frmEditTerran->picPal->drawPalette(m_state.doc.palette());
    // The swatches show palette entries: a new palette is new colours in them too.
    frmEditTerran->picCol->update();
    frmEditTerran->picFCol->update();
}

void Form1::onEditClicked(bool checked) {
    // Ground mode edits the ground layer. Every other mode, attributes and blocks included, edits
    // the top layer.
    m_tools->pixelMode().editClicked(checked, m_state.editMode == EditMode::Ground ? EditedLayer::Ground
                                                                                   : EditedLayer::Top);
}

void Form1::onApply() {
    m_tools->pixelMode().apply();
}

void Form1::onCancel() {
    m_tools->pixelMode().cancel();
}

bool Form1::undoStroke() {
    return m_tools->pixelMode().undoStroke();
}

bool Form1::redoStroke() {
    return m_tools->pixelMode().redoStroke();
}

void Form1::FillPix(int x, int y, QRgb colour) {
    m_tools->pixels().fill(QPoint(x, y), colour);
}

// Bundles what pixel editing may do to the window into callbacks, so that the mode and the tool
// need not know Form1. The callbacks hold this, so the host must not be used after the window is
// gone.
PixelEditHost Form1::pixelEditHost() {
    // Frame, lock and cursor change together here, so entering and leaving the mode undo each
    // other exactly.
    const auto showEditing = [this](bool on) {
        frmEditTerran->showEditing(on);
        lockForPixelEdit(on);
        if (on)
            picEdit->setCursor(Qt::UpArrowCursor);
        else
            picEdit->unsetCursor();
    };
    // Lets events through during long work and gives false once the window is no longer visible.
    // Other handlers can run inside this call, so the caller must expect changed state afterwards.
    const auto turn = [this] {
        QCoreApplication::processEvents();
        return isVisible();
    };
    // The figures and the canvas picture are returned by reference. Without the written return
    // types the lambdas would deduce a value, and drawing would land in a copy. After a fill, the
    // pen width is taken again from the scroll bar, through penWidthRefresh.
    return {.showEditing = showEditing,
            .uncheckEdit = [this] { frmEditTerran->ChEdit->setChecked(false); },
            .chooseDrawColour = [this](int entry) { setDrawColourIndex(entry); },
            .chooseSecondaryColour = [this](int entry) { setSecondaryColourIndex(entry); },
            .figures = [this]() -> CanvasFigures& { return picEdit->figures(); },
            .canvasPicture = [this]() -> QImage& { return picEdit->image(); },
            .repaint = [this] { picEdit->updatePicture(); },
            .repaintArea = [this](const QRect& area) { picEdit->update(area); },
            .canvasInput = [this](bool accept) { picEdit->setEnabled(accept); },
            .turn = turn,
            .fillEnded = [this] { penWidthRefresh(frmEditTerran->HSPenWidth->value()); }};
}

// The layer to edit is chosen when editing starts, so the list and the four mode buttons are
// locked to keep the terrain and the mode from changing under it. Unlocking enables all of them,
// whatever their state was before.
void Form1::lockForPixelEdit(bool on) {
    picList->setEnabled(!on);
    for (QPushButton* mode : {OpEditGround, OpEditTop, OpEditAttr, OpEditBlock})
        mode->setEnabled(!on);
}

// The buttons decide which of the two colours is picked, and the position decides the entry. With
// PickTarget::None both colours stay as they are.
void Form1::paletteMouse(int buttons, QPointF pos) {
    switch (pickTarget(buttons)) {
    case PickTarget::Draw:
        setDrawColourIndex(paletteGridEntry(pos));
        break;
    case PickTarget::Secondary:
        setSecondaryColourIndex(paletteGridEntry(pos));
        break;
    case PickTarget::None:
        break;
    }
}

// Used by both the palette grid and the pixel editing host, so the state, the grid's mark and the
// swatch agree however the colour was picked.
void Form1::setDrawColourIndex(int entry) {
    m_state.pixelEdit.colours.drawIndex = entry;
    frmEditTerran->picPal->markDrawEntry(entry);
    // update() just schedules a paint; the swatch then reads the index stored above.
    frmEditTerran->picCol->update();
}

// Keeps the same three places in step for the secondary colour. The draw colour is not touched.
void Form1::setSecondaryColourIndex(int entry) {
    m_state.pixelEdit.colours.secondaryIndex = entry;
    frmEditTerran->picPal->markSecondaryEntry(entry);
    frmEditTerran->picFCol->update();
}

void Form1::penWidthRefresh(int width) {
    m_state.pixelEdit.colours.penWidth = width;
    frmEditTerran->lnDW->setThickness(width);
    // The figure takes the width even while hidden, so it is right when next shown; the repaint
    // below is needed just while it can be seen.
    picEdit->figures().ShpDraw.borderThickness = width;
    if (picEdit->figures().ShpDraw.visible)
        picEdit->updatePicture();
    // Each call restarts a 500 ms timer, so dragging through widths 3, 4 and 5 without a pause
    // leads to one write, with 5.
    rememberView();
}

} // namespace kp
