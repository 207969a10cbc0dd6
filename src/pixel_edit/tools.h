#pragma once

// The drawing tools, one small class each; only drawing_tool.h is meant for their users.

#include "pixel_edit/drawing_tool.h"

namespace kp {

// Draws a segment from the pen position to the pointer on every move, and moves the pen there.
class FreehandTool : public DrawingTool {
public:
    void move(ToolContext& context, const ToolEvent& event) const override;

protected:
    virtual void drawSegment(ToolContext& context, QPoint from, QPoint to) const = 0;
};

class PencilTool : public FreehandTool {
public:
    void press(ToolContext& context, const ToolEvent& event) const override;

protected:
    void drawSegment(ToolContext& context, QPoint from, QPoint to) const override;
};

class BrushTool : public FreehandTool {
protected:
    void drawSegment(ToolContext& context, QPoint from, QPoint to) const override;
};

class EraserTool : public FreehandTool {
protected:
    void drawSegment(ToolContext& context, QPoint from, QPoint to) const override;
};

// Stretches `ShpDraw` from the press to the pointer, and draws the shape into the picture on release.
class ShapeTool : public DrawingTool {
public:
    void press(ToolContext& context, const ToolEvent& event) const override;
    void move(ToolContext& context, const ToolEvent& event) const override;
    void release(ToolContext& context, const ToolEvent& event) const override;

protected:
    virtual bool oval() const = 0;
};

class RectangleTool : public ShapeTool {
protected:
    bool oval() const override { return false; }
};

class OvalTool : public ShapeTool {
protected:
    bool oval() const override { return true; }
};

class LineTool : public DrawingTool {
public:
    void press(ToolContext& context, const ToolEvent& event) const override;
    void move(ToolContext& context, const ToolEvent& event) const override;
    void release(ToolContext& context, const ToolEvent& event) const override;
};

class GetColorTool : public DrawingTool {
public:
    void move(ToolContext& context, const ToolEvent& event) const override;
};

class FloodFillTool : public DrawingTool {
public:
    void press(ToolContext& context, const ToolEvent& event) const override;
};

} // namespace kp
