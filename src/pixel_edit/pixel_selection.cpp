/*
 * Keeps a selected rectangle of the picture, or a patch floating over it, and converts pixels to
 * and from clipboard bytes and palette colours. A selection starts as a mere rectangle; the first
 * move, flip or turn copies its pixels into a patch, and later changes work on that patch. The
 * picture itself changes when the selection is erased, cut or placed, which belongs inside an open
 * stroke if undo is to restore it. Clips store one palette index per pixel after an encoded head,
 * while pictures from elsewhere are dithered to the palette first.
 */
#include "pixel_edit/pixel_selection.h"

#include "palettes/dither.h"
#include "pixel_edit/colour_lookup.h"
#include "pixel_edit/pixel_clip.h"
#include "pixel_edit/raster.h"
#include "tile_painter/tile_painter.h"

#include <algorithm>
#include <vector>

namespace kp {

namespace {

QImage asRgb32(const QImage& picture) {
    return picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace

void PixelSelection::select(QPoint a, QPoint b, const PixelEditBuffer& buffer) {
    // A patch still floating is discarded, not written, so a caller that wants to keep it calls
    // place first.
    m_patch = {};
    m_liftedFrom.reset();
    // Both corners count as inside, and the drag's direction does not matter: (5, 2) and (3, 6)
    // give x 3 to 5 and y 2 to 6, so 3 x 5 pixels.
    const QRect corners(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                        QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    // lift takes only pixels inside the picture, so clipping here keeps the patch the same size as
    // the rectangle. Corners wholly outside leave the selection empty.
    m_rect = corners & QRect(0, 0, buffer.width(), buffer.height());
}

void PixelSelection::drop() {
    m_rect = QRect();
    m_patch = {};
    m_liftedFrom.reset();
}

QImage PixelSelection::pixels(const PixelEditBuffer& buffer) const {
    if (floating())
        return m_patch.toImage();
    if (empty())
        return QImage();
    return buffer.image().copy(m_rect);
}

QImage PixelSelection::cut(PixelEditBuffer& buffer, QRgb empty) {
    // The copy comes first because erase drops a floating patch.
    const QImage taken = pixels(buffer);
    erase(buffer, empty);
    return taken;
}

void PixelSelection::erase(PixelEditBuffer& buffer, QRgb empty) {
    if (floating()) {
        // Lifted pixels leave their place empty; a pasted patch only goes.
        if (m_liftedFrom)
            buffer.drawBox(m_liftedFrom->topLeft(), m_liftedFrom->bottomRight(), 0, empty, empty);
        drop();
        return;
    }
    // The parameter hides the member function of the same name, hence the qualified call. The
    // rectangle stays selected after its pixels are erased.
    if (!PixelSelection::empty())
        buffer.drawBox(m_rect.topLeft(), m_rect.bottomRight(), 0, empty, empty);
}

void PixelSelection::paste(PixelPatch pixels, QPoint bufferPoint) {
    // Pasted pixels have no old place in the picture, so forgetting the lifted one keeps place and
    // erase from blanking anything for them.
    m_liftedFrom.reset();
    m_patch = std::move(pixels);
    m_rect = QRect(bufferPoint, m_patch.size());
}

void PixelSelection::paste(const QImage& picture, QPoint bufferPoint) {
    paste(PixelPatch::ofPicture(picture, kEmptyColor), bufferPoint);
}

// Only copies: the picture keeps the original pixels until place or erase blanks them, so dropping
// the patch undoes the lift. With a patch already floating nothing happens, so repeated moves keep
// the first origin.
void PixelSelection::lift(const PixelEditBuffer& buffer, QRgb empty) {
    if (floating() || PixelSelection::empty())
        return;
    m_patch = PixelPatch::ofPicture(buffer.image(), m_rect, empty);
    m_liftedFrom = m_rect;
    m_liftedEmpty = empty;
}

void PixelSelection::moveBy(QPoint delta, PixelEditBuffer& buffer, QRgb empty) {
    if (PixelSelection::empty())
        return;
    lift(buffer, empty);
    m_rect.translate(delta);
}

void PixelSelection::flip(bool horizontal, PixelEditBuffer& buffer, QRgb empty) {
    if (PixelSelection::empty())
        return;
    lift(buffer, empty);
    m_patch = m_patch.mirrored(horizontal);
}

void PixelSelection::turn(Turn direction, PixelEditBuffer& buffer, QRgb empty) {
    if (PixelSelection::empty())
        return;
    lift(buffer, empty);
    // Working with twice the centre avoids halves. A 5 x 2 rectangle at (10, 10) has the doubled
    // centre (25, 22); turned to 2 x 5 it lands at ((25 - 2) / 2, (22 - 5) / 2) = (11, 8).
    m_patch = m_patch.turned(direction == Turn::Clockwise);
    // About the centre: the turned rectangle keeps the old one's centre (rounded down to whole pixels).
    const QPoint centre2 = m_rect.topLeft() * 2 + QPoint(m_rect.width(), m_rect.height());
    const QPoint topLeft((centre2.x() - m_patch.width()) / 2, (centre2.y() - m_patch.height()) / 2);
    m_rect = QRect(topLeft, m_patch.size());
}

bool PixelSelection::place(PixelEditBuffer& buffer) {
    if (!floating())
        return false;
    // The old place is blanked before the patch is written, since the two may overlap and the
    // other order would wipe part of the moved pixels.
    if (m_liftedFrom)
        buffer.drawBox(m_liftedFrom->topLeft(), m_liftedFrom->bottomRight(), 0, m_liftedEmpty, m_liftedEmpty);
    write(buffer, m_patch, m_rect.topLeft());
    m_patch = {};
    m_liftedFrom.reset();
    // What was placed stays selected as a plain rectangle, clipped so that a later lift finds all
    // of it in the picture.
    m_rect &= QRect(0, 0, buffer.width(), buffer.height());
    return true;
}

// Pixel by pixel through the buffer, so the stroke that wraps it keeps what it overwrites; runs of one
// colour go as one write.
void PixelSelection::write(PixelEditBuffer& buffer, const PixelPatch& patch, QPoint topLeft) {
    const QRect inside = QRect(topLeft, patch.size()) & QRect(0, 0, buffer.width(), buffer.height());
    if (inside.isEmpty())
        return;
    // One row of the patch's colours at a time; row[k] is the colour of buffer pixel inside.left() + k.
    std::vector<QRgb> row(std::size_t(inside.width()));
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        // Buffer positions become patch positions by taking off topLeft. A patch 6 wide at x = -2
        // starts at buffer column 0, so its columns 2 to 5 are read. Pixels of the empty colour
        // are written too and cover what lies below.
        patch.colours(y - topLeft.y(), inside.left() - topLeft.x(), inside.width(), row.data());
        int x = inside.left();
        while (x <= inside.right()) {
            const QRgb colour = row[std::size_t(x - inside.left())];
            int end = x;
            while (end + 1 <= inside.right() && row[std::size_t(end + 1 - inside.left())] == colour)
                ++end;
            buffer.drawLine(QPoint(x, y), QPoint(end, y), 1, colour);
            x = end + 1;
        }
    }
}

// The offset is the buffer pixel shown at the canvas's origin. With zoom 4 and offset (8, 4), a 3
// x 2 rectangle at (10, 6) becomes 12 x 8 canvas pixels at (8, 8).
QRect selectionOnCanvas(QRect bufferRect, int zoom, QPoint offset) {
    return QRect((bufferRect.topLeft() - offset) * zoom, bufferRect.size() * zoom);
}

QPoint bufferPointAt(QPoint canvas, int zoom, QPoint offset) {
    // Rounds towards minus infinity, where plain division would put both sides of zero into pixel
    // 0. At zoom 4, canvas 0 to 3 gives 0, -4 to -1 gives -1, and -5 gives -(8 / 4) = -2.
    const auto down = [zoom](int v) { return v >= 0 ? v / zoom : -((-v + zoom - 1) / zoom); };
    return QPoint(down(canvas.x()), down(canvas.y())) + offset;
}

const char* const kPixelsMimeType = "application/x-kpstudio-pixels";

QByteArray encodePixelClip(int width, int height, const Palette& palette,
                           const std::function<void(int y, QRgb* row)>& rowColours) {
    PixelClip head;
    head.width = width;
    head.height = height;
    head.palette = palette;
    const std::vector<std::uint8_t> start = encodePixelClipBytes(head);
    // The bytes may start uninitialized because the head and the indices fill them all; a 3 x 2
    // picture adds 6 bytes to the head. rowColours has to fill the whole row on every call.
    QByteArray bytes(qsizetype(start.size() + std::size_t(width) * std::size_t(height)), Qt::Uninitialized);
    std::copy(start.begin(), start.end(), bytes.begin());
    auto* index = reinterpret_cast<std::uint8_t*>(bytes.data()) + start.size();
    const ColourLookup lookup(palette);
    std::vector<QRgb> row(std::size_t(std::max(width, 0)));
    for (int y = 0; y < height; ++y) {
        rowColours(y, row.data());
        for (const QRgb colour : row)
            *index++ = lookup(colour);
    }
    return bytes;
}

QByteArray encodePixelClip(const QImage& pixels, const Palette& palette) {
    const QImage rgb = asRgb32(pixels);
    return encodePixelClip(rgb.width(), rgb.height(), palette, [&rgb](int y, QRgb* row) {
        const auto* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        std::copy(from, from + rgb.width(), row);
    });
}

QByteArray PixelSelection::clipBytes(const PixelEditBuffer& buffer, const Palette& palette) const {
    // A patch is read row by row, without making a true-colour picture of it, and includes parts
    // hanging over the picture's edge.
    if (floating())
        return encodePixelClip(m_patch.width(), m_patch.height(), palette,
                               [this](int y, QRgb* row) { m_patch.colours(y, 0, m_patch.width(), row); });
    const QImage& image = buffer.image();
    // Direct row access needs 32-bit pixels and a rectangle wholly inside the picture; otherwise
    // the pixels go through a copy.
    if (empty() || !image.rect().contains(m_rect) || image.format() != QImage::Format_RGB32)
        return encodePixelClip(pixels(buffer), palette);
    return encodePixelClip(m_rect.width(), m_rect.height(), palette, [this, &image](int y, QRgb* row) {
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(m_rect.top() + y)) + m_rect.left();
        std::copy(from, from + m_rect.width(), row);
    });
}

// On failure nothing is returned and paletteOut is left untouched; why, when given, receives the
// reason.
std::optional<QImage> decodePixelClip(const QByteArray& bytes, Palette* paletteOut, std::string* why) {
    PixelClip clip;
    const Status read = decodePixelClipBytes(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())}, clip);
    if (!read.ok()) {
        if (why)
            *why = read.error();
        return std::nullopt;
    }
    QImage picture(clip.width, clip.height, QImage::Format_RGB32);
    if (picture.isNull()) {
        if (why)
            *why = "there is no memory for them";
        return std::nullopt;
    }
    // Indices are read in one run, row by row, the order in which encodePixelClip writes them.
    const std::uint8_t* index = clip.indices.data();
    for (int y = 0; y < clip.height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < clip.width; ++x) {
            const PaletteEntry& e = clip.palette[*index++];
            row[x] = qRgb(e.red, e.green, e.blue);
        }
    }
    if (paletteOut)
        *paletteOut = clip.palette;
    return picture;
}

namespace {

// A pixel from elsewhere (alpha not premultiplied) at (x, y): see-through ones become the empty colour
// (-1 here), any other the entry Dither picks.
int entryOf(QRgb argb, int x, int y, const Palette& palette, DitherCache& cache) {
    if (seeThrough(argb))
        return -1;
    // The entry's fields are filled in the order blue, green, red.
    const PaletteEntry colour{std::uint8_t(qBlue(argb)), std::uint8_t(qGreen(argb)), std::uint8_t(qRed(argb)),
                              0};
    // The position goes into the choice as well, so x and y must count from the same origin over
    // the whole picture.
    return Dither(x, y, colour, palette, cache);
}

} // namespace

QImage pixelsInPalette(QImage picture, const Palette& palette) {
    // Alpha is read before it is dropped: see-through pixels become the empty colour, as in block mode.
    QImage out = std::move(picture);
    out.convertTo(QImage::Format_ARGB32);
    DitherCache cache;
    for (int y = 0; y < out.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int entry = entryOf(row[x], x, y, palette, cache);
            if (entry < 0) {
                row[x] = kEmptyColor;
                continue;
            }
            const PaletteEntry& e = palette[std::size_t(entry)];
            row[x] = qRgb(e.red, e.green, e.blue);
        }
    }
    out.convertTo(QImage::Format_RGB32);
    return out;
}

// Takes one row of a picture, so a large one need not be held in true colour. The caller passes
// the rows in order and the same cache for each; width must not exceed the builder's.
void rowInPalette(const QRgb* argb, int y, int width, const Palette& palette, DitherCache& cache,
                  PixelPatch::Builder& out) {
    std::uint8_t* indices = out.indexRow(y);
    for (int x = 0; x < width; ++x) {
        const int entry = entryOf(argb[x], x, y, palette, cache);
        // The index of an empty pixel is left as it is, since the patch looks at the empty mark
        // before the table.
        if (entry < 0)
            out.markEmpty(x, y);
        else
            indices[x] = std::uint8_t(entry);
    }
}

} // namespace kp
