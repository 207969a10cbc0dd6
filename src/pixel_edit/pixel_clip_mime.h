#pragma once

// Copied pixels on the system clipboard, as MIME data.

#include "document/bitmap_info.h"
#include "pixel_edit/pixel_patch.h"
#include "prompts/prompts.h"

#include <QImage>

#include <optional>

class QMimeData;

namespace kp {

// Pixels for the clipboard: our own bytes (application/x-kpstudio-pixels, see encodePixelClip), made at
// once, and for other programs image/png, made only when a program asks for it.
QMimeData* pixelClipMimeData(const QImage& pixels, const Palette& palette);
// The same of bytes already made (PixelSelection::clipBytes).
QMimeData* pixelClipMimeData(const QByteArray& clipBytes);

// What a paste of pixels finds on the clipboard, in the colours of palette: our own pixels (copied with
// the same palette, exactly as they were, so every pixel keeps its index; with another palette, each
// colour through Dither), else a picture from another program (a PNG read by our own picture reader,
// with the import's limits, else an image) through Dither, see-through pixels empty (kEmptyColor), as
// pixelsInPalette gives them. Either way they are read straight into palette indices, a row at a time
// where the picture allows, never as a true-colour picture of their whole size. The pixels are null when
// there is nothing to paste, our bytes are damaged, or the reader refused the PNG: refused is then the
// "Paste" warning to show, saying why.
struct ClipboardPixels {
    PixelPatch pixels;
    std::optional<PromptMessage> refused;
};
ClipboardPixels pixelsFromClipboard(const QMimeData* data, const Palette& palette);

} // namespace kp
