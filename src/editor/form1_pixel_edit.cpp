// The main window's pixel editing: entering, Apply and Cancel, the drawing tools on the canvas, the
// flood fill, undo and redo of strokes, the palette grid and the pen width.

#include "canvas/canvas_view.h"
#include "document/colour.h"
#include "document/compaction.h"
#include "editor/form1.h"
#include "pixel_edit/colour_swatch.h"
#include "pixel_edit/edit_terran_frame.h"
#include "pixel_edit/palette_grid.h"
#include "pixel_edit/pen_width_sample.h"
#include "terrain_list/terrain_list_view.h"
#include "tile_bank/tile_painter.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace kp {

namespace {

QPoint wholePixels(QPointF pos) {
    return pos.toPoint();
}

// The canvas area the hover dot covers, with a pixel to spare.
QRect dotArea(const LineFigure& dot) {
    const int reach = dot.thickness / 2 + 2;
    return QRect(dot.from - QPoint(reach, reach), dot.from + QPoint(reach, reach));
}

} // namespace

void Form1::connectPixelEdit() {
    EditTerranFrame* frame = frmEditTerran;
    connect(frame, &EditTerranFrame::editClicked, this, &Form1::onEditClicked);
    connect(frame, &EditTerranFrame::applyClicked, this, &Form1::onApply);
    connect(frame, &EditTerranFrame::cancelClicked, this, &Form1::onCancel);
    connect(frame, &EditTerranFrame::toolChosen, this,
            [this](ToolKind kind) { m_state.pixelEdit.tool = kind; });
    connect(frame, &EditTerranFrame::fillShapesToggled, this,
            [this](bool on) { m_state.pixelEdit.fillShapes = on; });
    connect(frame, &EditTerranFrame::paletteMouse, this, &Form1::paletteMouse);
    connect(frame, &EditTerranFrame::penWidthChanged, this, &Form1::penWidthRefresh);
    frame->picPal->setPaletteSource(&m_state.doc.palette());
    frame->picCol->setSource(
        [this] { return paletteColour(m_state.doc.palette(), m_state.pixelEdit.colours.drawIndex); });
    frame->picFCol->setSource(
        [this] { return paletteColour(m_state.doc.palette(), m_state.pixelEdit.colours.secondaryIndex); });
}

void Form1::DrawPal() {
    frmEditTerran->picPal->drawPalette(m_state.doc.palette());
}

void Form1::onEditClicked(bool checked) {
    if (m_state.doc.terrains.empty()) {
        m_prompts->beep();
        frmEditTerran->ChEdit->setChecked(false);
        return;
    }
    if (!checked || m_state.pixelEditing)
        return;
    PixelEditState& p = m_state.pixelEdit;
    m_state.selection.current = std::clamp(m_state.selection.current, 0, m_state.doc.terrainCount() - 1);
    p.terrain = m_state.selection.current;
    p.layer = m_state.editMode == EditMode::Ground ? EditedLayer::Ground : EditedLayer::Top;
    p.history.clear();
    if (!drawLayerIntoBuffer(p.buffer, m_state.doc, p.terrain, p.layer)) {
        // No memory for the picture: the mode stays off.
        m_prompts->beep();
        frmEditTerran->ChEdit->setChecked(false);
        return;
    }
    m_state.pixelEditing = true;
    frmEditTerran->showEditing(true);
    lockForPixelEdit(true);
    picEdit->setCursor(Qt::UpArrowCursor);
    canvasRedraw();
}

void Form1::onApply() {
    if (!m_state.pixelEditing)
        return;
    PixelEditState& p = m_state.pixelEdit;
    const DocumentStep step(m_session);
    const FoldBackResult result = foldBackBuffer(m_state.doc, p.terrain, p.layer, p.buffer);
    if (!result.applied) {
        // Nothing is lost: the mode stays on with the drawing as it is.
        m_prompts->tell(QStringLiteral("This drawing would need %1 tiles, but a KP file holds at most %2. "
                                       "Erase or repaint some cells alike, then apply again.")
                            .arg(result.tilesNeeded)
                            .arg(kMaxTileCount),
                        QStringLiteral("Apply changes"), PromptIcon::Warning);
        return;
    }
    leavePixelEdit();
    m_state.doc.modified = true;
    terrainListRedraw();
    canvasRedraw();
}

void Form1::onCancel() {
    if (!m_state.pixelEditing)
        return;
    const PromptMessage question{QStringLiteral("Are you sure to discard changes?"), QString(),
                                 PromptIcon::None, PromptButtons::OkCancel};
    if (m_prompts->ask(question) != PromptAnswer::Ok)
        return;
    leavePixelEdit();
    {
        const DocumentStep step(m_session);
        compactTileBank(m_state.doc.tiles, m_state.doc.terrains);
    }
    terrainListRedraw();
    canvasRedraw();
}

void Form1::leavePixelEdit() {
    frmEditTerran->showEditing(false);
    lockForPixelEdit(false);
    picEdit->unsetCursor();
    m_state.pixelEditing = false;
    PixelEditState& p = m_state.pixelEdit;
    // A fill waiting in the event loop stops before it touches the picture again.
    ++p.period;
    p.history.clear();
    p.buffer.release();
}

void Form1::lockForPixelEdit(bool on) {
    picList->setEnabled(!on);
    for (QPushButton* mode : {OpEditGround, OpEditTop, OpEditAttr, OpEditBlock})
        mode->setEnabled(!on);
}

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

void Form1::setDrawColourIndex(int entry) {
    m_state.pixelEdit.colours.drawIndex = entry;
    frmEditTerran->picPal->markDrawEntry(entry);
    frmEditTerran->picCol->update();
}

void Form1::setSecondaryColourIndex(int entry) {
    m_state.pixelEdit.colours.secondaryIndex = entry;
    frmEditTerran->picPal->markSecondaryEntry(entry);
    frmEditTerran->picFCol->update();
}

void Form1::penWidthRefresh(int width) {
    m_state.pixelEdit.colours.penWidth = width;
    frmEditTerran->lnDW->setThickness(width);
    picEdit->figures().ShpDraw.borderThickness = width;
    if (picEdit->figures().ShpDraw.visible)
        picEdit->update();
}

QRgb Form1::drawColour() const {
    return paletteColour(m_state.doc.palette(), m_state.pixelEdit.colours.drawIndex);
}

ToolContext Form1::toolContext() {
    PixelEditState& p = m_state.pixelEdit;
    const QPoint offset = canvasMapping().pictureOrigin();
    return {p.buffer,
            picEdit->figures(),
            p.penPosition,
            p.shapeAnchor,
            offset,
            drawColour(),
            paletteColour(m_state.doc.palette(), p.colours.secondaryIndex),
            p.colours.penWidth,
            p.fillShapes};
}

// Carries out what a tool asked for; redraw says whether the canvas may be redrawn here (the canvas's
// dispatch redraws after a press and after a release that asks for it).
void Form1::finishTool(ToolContext& context, bool redraw) {
    const Palette& palette = m_state.doc.palette();
    if (context.pickedDraw)
        setDrawColourIndex(paletteLookup(palette, *context.pickedDraw & 0xFFFFFFu));
    if (context.pickedSecondary)
        setSecondaryColourIndex(paletteLookup(palette, *context.pickedSecondary & 0xFFFFFFu));
    if (context.fillAt)
        FillPix(context.fillAt->x(), context.fillAt->y(), drawColour());
    if (redraw && context.redraw)
        canvasRedraw();
    else if (context.figuresChanged)
        picEdit->update();
}

QPoint Form1::toolPoint(QPointF canvas) const {
    return canvasMapping().toolPoint(wholePixels(canvas));
}

void Form1::setDrawingPosition(QPointF pos) {
    m_state.pixelEdit.penPosition = wholePixels(pos);
}

void Form1::pixelEditPress(const CanvasMouseEvent& event) {
    if (!m_state.pixelEditing)
        return;
    m_state.pixelEdit.history.beginStroke(m_state.pixelEdit.buffer);
    ToolContext context = toolContext();
    drawingTool(m_state.pixelEdit.tool).press(context, {event.buttons, toolPoint(event.pos)});
    finishTool(context, false);
}

void Form1::pixelEditDrag(const CanvasMouseEvent& event) {
    if (!m_state.pixelEditing)
        return;
    m_state.doc.modified = true;
    PixelEditState& p = m_state.pixelEdit;
    // A drag whose press came before the mode was on, or that went on after an undo, still draws as
    // a stroke of its own.
    if (!p.history.strokeOpen())
        p.history.beginStroke(p.buffer);
    ToolContext context = toolContext();
    drawingTool(m_state.pixelEdit.tool).move(context, {event.buttons, toolPoint(event.pos)});
    finishTool(context, true);
}

bool Form1::pixelEditRelease(const CanvasMouseEvent& event) {
    if (!m_state.pixelEditing)
        return false;
    ToolContext context = toolContext();
    drawingTool(m_state.pixelEdit.tool).release(context, {event.buttons, toolPoint(event.pos)});
    finishTool(context, false);
    if (!m_state.pixelEdit.filling)
        m_state.pixelEdit.history.endStroke();
    return context.redraw;
}

bool Form1::undoStroke() {
    PixelEditState& p = m_state.pixelEdit;
    // A fill under way keeps painting into the picture: it is not taken back half done.
    if (!m_state.pixelEditing || p.filling || !p.history.undo(p.buffer))
        return false;
    canvasRedraw();
    return true;
}

bool Form1::redoStroke() {
    PixelEditState& p = m_state.pixelEdit;
    if (!m_state.pixelEditing || p.filling || !p.history.redo(p.buffer))
        return false;
    canvasRedraw();
    return true;
}

void Form1::hoverPreview(const CanvasMouseEvent& event) {
    LineFigure& dot = picEdit->figures().lnDraw;
    const QRect before = dot.visible ? dotArea(dot) : QRect();
    kp::hoverPreview(m_state.pixelEdit.tool, dot, toolPoint(event.pos), m_state.pixelEdit.colours.penWidth,
                     drawColour());
    const QRect after = dot.visible ? dotArea(dot) : QRect();
    if (!before.isNull() || !after.isNull())
        picEdit->update(
            QRect((before | after).topLeft() * m_state.zoom, (before | after).size() * m_state.zoom));
}

void Form1::FillPix(int x, int y, QRgb colour) {
    PixelEditState& p = m_state.pixelEdit;
    const QPoint start(x, y);
    if (!m_state.pixelEditing || !p.buffer.contains(start) || p.buffer.pixel(start) == colour)
        return;
    picEdit->setEnabled(false);
    // The whole fill is one stroke, however the mouse is released while it runs.
    p.history.beginStroke(p.buffer);
    p.filling = true;
    const int period = p.period;
    const auto stillEditing = [this, &p, period] { return p.period == period && isVisible(); };
    const auto yield = [this, &stillEditing](const QRect& changed) {
        showFillProgress(changed);
        QCoreApplication::processEvents();
        return stillEditing();
    };
    p.buffer.floodFill(start, colour, yield, p.fillYieldInterval);
    p.filling = false;
    // Leaving the mode while it ran has already dropped the history.
    if (p.period == period)
        p.history.endStroke();
    picEdit->setEnabled(true);
    canvasRedraw();
    penWidthRefresh(frmEditTerran->HSPenWidth->value());
}

// Copies the pixels a fill changed onto the canvas, so the fill is seen spreading between redraws.
void Form1::showFillProgress(const QRect& changed) {
    const CanvasMapping map = canvasMapping();
    QImage& canvas = picEdit->image();
    const QRect shown = map.canvasRect(changed) & canvas.rect();
    if (shown.isEmpty())
        return;
    const QImage& picture = m_state.pixelEdit.buffer.image();
    for (int y = shown.top(); y <= shown.bottom(); ++y) {
        const int row = map.pixelAt({0, y}).y();
        const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(row));
        auto* to = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        for (int x = shown.left(); x <= shown.right(); ++x)
            to[x] = from[map.pixelAt({x, 0}).x()];
    }
    picEdit->update(shown);
}

} // namespace kp
