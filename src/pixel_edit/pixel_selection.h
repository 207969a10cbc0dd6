#pragma once

// The pixel selection: a rectangle of the pixel-edit picture, or a floating patch of pixels over it,
// and what can be done with either: copy, cut, delete, move, flip, turn, paste and place. Plain logic
// on a PixelEditBuffer, no widgets. Every change of the picture goes through the buffer's drawing
// methods, so the stroke that wraps it (StrokeHistory) can undo it; the caller opens one stroke
// around each call that takes a buffer to change.

#include "document/bitmap_info.h"
#include "pixel_edit/pixel_edit_buffer.h"
#include "pixel_edit/pixel_patch.h"

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <functional>
#include <optional>
#include <string>

namespace kp {

class DitherCache;

class PixelSelection {
public:
    enum class Turn { Clockwise, Anticlockwise };

    // Nothing is selected and nothing floats.
    bool empty() const { return m_rect.isEmpty(); }
    bool floating() const { return !m_patch.isNull(); }
    // Buffer pixels: the selected rectangle, or where the floating patch lies (it may reach past the
    // picture, whose pixels only are written when it is placed).
    QRect rect() const { return m_rect; }
    const PixelPatch& patch() const { return m_patch; }
    // Where floating pixels were lifted from: shown empty, and emptied when they are placed. Nothing for
    // a pasted patch.
    const std::optional<QRect>& liftedFrom() const { return m_liftedFrom; }

    // Selects the rectangle with corners a and b (both included), cut to the picture; an earlier
    // selection is dropped and a floating patch forgotten.
    void select(QPoint a, QPoint b, const PixelEditBuffer& buffer);
    // Esc or a click outside: the selection goes, a floating patch is dropped without being placed
    // (lifted pixels stay where they were).
    void drop();
    bool contains(QPoint bufferPoint) const { return m_rect.contains(bufferPoint); }

    // The pixels selected (those under the rectangle) or the floating patch.
    QImage pixels(const PixelEditBuffer& buffer) const;
    // Those pixels as clipboard bytes (encodePixelClip below), read row by row from where they are.
    QByteArray clipBytes(const PixelEditBuffer& buffer, const Palette& palette) const;
    // Copies, then erases (below). The picture's pixels.
    QImage cut(PixelEditBuffer& buffer, QRgb empty);
    // Delete: fills the selection with empty; floating pixels go, lifted ones leaving their place empty.
    void erase(PixelEditBuffer& buffer, QRgb empty);

    // A floating patch of pixels with its top-left corner at bufferPoint; an earlier one is dropped.
    void paste(PixelPatch pixels, QPoint bufferPoint);
    void paste(const QImage& picture, QPoint bufferPoint);
    // Moves the selection or the patch by delta. A selection is lifted first: its pixels float, all of
    // them wherever they go, and the picture is left alone until they are placed (see liftedFrom).
    void moveBy(QPoint delta, PixelEditBuffer& buffer, QRgb empty);
    // Flips (X: left and right change places, Y: top and bottom) or turns a quarter about the
    // centre. A selection is lifted first, as by moveBy; the floating pixels change.
    void flip(bool horizontal, PixelEditBuffer& buffer, QRgb empty);
    void turn(Turn direction, PixelEditBuffer& buffer, QRgb empty);
    // Writes the floating patch into the picture where it lies (lifted pixels first emptying their
    // place): only here are they cut to the picture. What remains is a selection of its rectangle cut to
    // the picture. False when nothing floats.
    bool place(PixelEditBuffer& buffer);

private:
    // Lifts a selection into a floating patch; its place shows empty until the patch is placed.
    void lift(const PixelEditBuffer& buffer, QRgb empty);
    // Writes the picture's pixels of a patch lying at topLeft.
    static void write(PixelEditBuffer& buffer, const PixelPatch& patch, QPoint topLeft);

    QRect m_rect;
    PixelPatch m_patch;
    std::optional<QRect> m_liftedFrom;
    QRgb m_liftedEmpty = 0;
};

// The dashed outline of a selection on the canvas: the rectangle of canvas pixels it covers at zoom
// (1, 2, 4, ...) with the canvas showing buffer pixel offset at its origin.
QRect selectionOnCanvas(QRect bufferRect, int zoom, QPoint offset);
// The buffer pixel under canvas pixel canvas at zoom.
QPoint bufferPointAt(QPoint canvas, int zoom, QPoint offset);

// Copied pixels on the clipboard, our own MIME type application/x-kpstudio-pixels, laid out as
// pixel_clip.h describes. Every pixel's colour must be in the palette (the lowest entry holding it is
// written).
extern const char* const kPixelsMimeType;
QByteArray encodePixelClip(const QImage& pixels, const Palette& palette);
// The same for width x height pixels that rowColours writes a row at a time (y, then width colours).
QByteArray encodePixelClip(int width, int height, const Palette& palette,
                           const std::function<void(int y, QRgb* row)>& rowColours);
// The pixels of a clip, each the colour of its index in the clip's own palette; nullopt for bytes that
// are not a well-formed clip (every count is checked), with why saying what is wrong.
std::optional<QImage> decodePixelClip(const QByteArray& bytes, Palette* palette = nullptr,
                                      std::string* why = nullptr);
// A picture from elsewhere in the colours of palette: each pixel the entry Dither (nearest) picks, a
// see-through one (less than half opaque) the empty colour.
// Works in the picture's own memory when no other copy shares it (hand it over with std::move), so a
// picture of hundreds of megabytes is not copied twice on its way to a paste.
QImage pixelsInPalette(QImage picture, const Palette& palette);
// The same a row at a time into a patch of the palette's colours (colourTable) and the empty colour: row y
// of a picture, width pixels of Format_ARGB32 (alpha not premultiplied), so no picture of the whole size
// is ever made in true colour. One cache serves every row of a picture.
void rowInPalette(const QRgb* argb, int y, int width, const Palette& palette, DitherCache& cache,
                  PixelPatch::Builder& out);

} // namespace kp
