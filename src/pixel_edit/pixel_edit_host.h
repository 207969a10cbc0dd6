#pragma once

#include "canvas/canvas_figures.h"
#include "document/document_step.h"
#include "document/kp_document.h"
#include "pixel_edit/pixel_edit_state.h"

#include <QImage>
#include <QRect>

#include <functional>

namespace kp {

// The pieces of the editor's state that pixel editing works on.
struct PixelEditTarget {
    KpDocument& doc;
    TerrainSelection& terrains;
    bool& editing; // the mode is on; the ApplyFirstGuard reads it
    PixelEditState& pixels;
    // Drawing counts as a change of the file from its first move, long before Apply makes it a step.
    StepScope& steps;
};

// What pixel editing asks of the window, besides what every canvas tool asks (CanvasToolHost).
struct PixelEditHost {
    // Shows the mode on or off: the frame's buttons, the controls locked while it is on, the cursor.
    std::function<void(bool on)> showEditing;
    // The Edit toggle goes back off when the mode cannot start.
    std::function<void()> uncheckEdit;
    // A colour picked from the picture becomes the draw or the secondary colour, as a click on the
    // palette grid makes it.
    std::function<void(int entry)> chooseDrawColour;
    std::function<void(int entry)> chooseSecondaryColour;
    // The figures over the canvas, and the canvas's composed picture, into which a fill shows its progress.
    std::function<CanvasFigures&()> figures;
    std::function<QImage&()> canvasPicture;
    // Paints the canvas again without composing it: all of it, or an area of canvas pixels.
    std::function<void()> repaint;
    std::function<void(const QRect& area)> repaintArea;
    // The canvas takes no input while a fill runs.
    std::function<void(bool accept)> canvasInput;
    // Lets the event loop run once while a fill goes on; false once the window has closed.
    std::function<bool()> turn;
    // After a fill, which let the event loop run, the pen width is taken again from its bar.
    std::function<void()> fillEnded;
};

} // namespace kp
