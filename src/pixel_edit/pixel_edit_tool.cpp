#include "pixel_edit/pixel_edit_tool.h"

#include "document/colour.h"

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

QRgb PixelEditTool::drawColour() const {
    return paletteColour(m_target.doc.palette(), m_target.pixels.colours.drawIndex);
}

// A canvas position as the drawing tools take it, through the canvas mapping.
QPoint PixelEditTool::toolPoint(QPointF canvas) const {
    return m_host.mapping().toolPoint(wholePixels(canvas));
}

bool PixelEditTool::useTool(ToolStep step, const CanvasMouseEvent& event, bool redraw) {
    PixelEditState& p = m_target.pixels;
    const Palette& palette = m_target.doc.palette();
    ToolContext context{p.buffer,
                        m_window.figures(),
                        p.penPosition,
                        p.shapeAnchor,
                        m_host.mapping().pictureOrigin(),
                        drawColour(),
                        paletteColour(palette, p.colours.secondaryIndex),
                        p.colours.penWidth,
                        p.fillShapes};
    (drawingTool(p.tool).*step)(context, {event.buttons, toolPoint(event.pos)});
    finish(context, redraw);
    return context.redraw;
}

// Carries out what a tool asked for; redraw says whether the canvas may be composed here (the canvas's
// dispatch redraws after a press and after a release that asks for it).
void PixelEditTool::finish(ToolContext& context, bool redraw) {
    const Palette& palette = m_target.doc.palette();
    if (context.pickedDraw)
        m_window.chooseDrawColour(paletteLookup(palette, *context.pickedDraw & 0xFFFFFFu));
    if (context.pickedSecondary)
        m_window.chooseSecondaryColour(paletteLookup(palette, *context.pickedSecondary & 0xFFFFFFu));
    if (context.fillAt)
        FillPix(*context.fillAt, drawColour());
    if (redraw && context.redraw)
        m_host.redrawCanvas();
    else if (context.figuresChanged)
        m_window.repaint();
}

void PixelEditTool::press(const CanvasMouseEvent& event) {
    m_target.pixels.penPosition = m_host.mapping().pixelAt(wholePixels(event.pos));
    if (!m_target.editing)
        return;
    m_target.pixels.history.beginStroke(m_target.pixels.buffer);
    useTool(&DrawingTool::press, event, false);
}

void PixelEditTool::drag(const CanvasMouseEvent& event) {
    if (!m_target.editing)
        return;
    // Every move with a button held counts as a change, whatever the tool draws.
    m_target.steps.markModified();
    PixelEditState& p = m_target.pixels;
    // A drag whose press came before the mode was on, or that went on after an undo, still draws as a
    // stroke of its own.
    if (!p.history.strokeOpen())
        p.history.beginStroke(p.buffer);
    useTool(&DrawingTool::move, event, true);
}

bool PixelEditTool::release(const CanvasMouseEvent& event) {
    if (!m_target.editing)
        return false;
    const bool redraw = useTool(&DrawingTool::release, event, false);
    if (!m_target.pixels.filling)
        m_target.pixels.history.endStroke();
    return redraw;
}

void PixelEditTool::hover(const CanvasMouseEvent& event) {
    const PixelEditState& p = m_target.pixels;
    LineFigure& dot = m_window.figures().lnDraw;
    const QRect before = dot.visible ? dotArea(dot) : QRect();
    hoverPreview(p.tool, dot, toolPoint(event.pos), p.colours.penWidth, drawColour());
    const QRect after = dot.visible ? dotArea(dot) : QRect();
    if (!before.isNull() || !after.isNull()) {
        const int zoom = m_host.mapping().zoom;
        m_window.repaintArea(QRect((before | after).topLeft() * zoom, (before | after).size() * zoom));
    }
}

void PixelEditTool::FillPix(QPoint start, QRgb colour) {
    PixelEditState& p = m_target.pixels;
    if (!m_target.editing || !p.buffer.contains(start) || p.buffer.pixel(start) == colour)
        return;
    m_window.canvasInput(false);
    // The whole fill is one stroke, however the mouse is released while it runs.
    p.history.beginStroke(p.buffer);
    p.filling = true;
    const int period = p.period;
    const auto yield = [this, &p, period](const QRect& changed) {
        showFillProgress(changed);
        const bool open = m_window.turn();
        return p.period == period && open;
    };
    p.buffer.floodFill(start, colour, yield, p.fillYieldInterval);
    p.filling = false;
    // Leaving the mode while it ran has already dropped the history.
    if (p.period == period)
        p.history.endStroke();
    m_window.canvasInput(true);
    m_host.redrawCanvas();
    m_window.fillEnded();
}

// Copies the pixels a fill changed onto the canvas, so the fill is seen spreading between redraws.
void PixelEditTool::showFillProgress(const QRect& changed) {
    const CanvasMapping map = m_host.mapping();
    QImage& canvas = m_window.canvasPicture();
    const QRect shown = map.canvasRect(changed) & canvas.rect();
    if (shown.isEmpty())
        return;
    const QImage& picture = m_target.pixels.buffer.image();
    for (int y = shown.top(); y <= shown.bottom(); ++y) {
        const int row = map.pixelAt({0, y}).y();
        const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(row));
        auto* to = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        for (int x = shown.left(); x <= shown.right(); ++x)
            to[x] = from[map.pixelAt({x, 0}).x()];
    }
    m_window.repaintArea(shown);
}

} // namespace kp
