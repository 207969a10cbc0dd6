#pragma once

// Pictures on the system clipboard, as MIME data, for whatever we copy (cells, pixels).

#include "prompts/prompts.h"

#include <QByteArray>
#include <QImage>

#include <functional>
#include <optional>

class QMimeData;

namespace kp {

// Our own bytes under our own type, held at once, and for other programs image/png, made from those
// bytes (through pictureOf) only when a program asks for it: compressing the picture of a large copy
// takes far longer than the copy itself, and our own editors never ask for it. A null picture gives an
// empty PNG.
QMimeData* lazyPngMimeData(const char* ownType, QByteArray ownBytes,
                           std::function<QImage(const QByteArray& ownBytes)> pictureOf);

// A picture another program put on the clipboard: image/png read by our own picture reader, with the
// import's limits rather than Qt's smaller default ones, else any other picture Qt offers. The message
// is what the reader refused the PNG with; the picture is null then, and when there is none.
std::optional<PromptMessage> clipboardPicture(const QMimeData* data, QImage& picture);

// The same picture a row at a time, for whoever keeps less than its true colour: begin(size) once, then
// row(y, pixels) for each row in order, width pixels of Format_ARGB32 (alpha not premultiplied). A PNG
// that is not interlaced (of any colour type and depth, with a transparent colour or alpha or neither)
// is decoded a row at a time and never held whole; any other picture is decoded whole first, as above.
// Refused with clipboardPicture's messages (a damaged PNG, found only partway, after some rows were given:
// they are to be dropped then); begin is not called when there is no picture.
std::optional<PromptMessage> clipboardPictureRows(const QMimeData* data,
                                                  const std::function<void(QSize)>& begin,
                                                  const std::function<void(int y, const QRgb* row)>& row);

} // namespace kp
