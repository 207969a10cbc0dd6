#pragma once

// Floating pixels as they cost least: a byte a pixel, an index into a table of at most 256 colours, and
// one bit a pixel more only when some pixel is the empty colour. A pasted picture of 8160 x 8160 pixels so
// takes 64 MB (8 MB more with see-through parts) where true colour takes 254 MB; only the part the canvas
// shows is ever made into a true-colour picture. Pixels of more colours than a table holds (which no
// palette gives) are kept in true colour instead, exactly as they are.

#include <QImage>
#include <QRect>
#include <QRgb>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kp {

struct PixelPatchData;

class PixelPatch {
public:
    PixelPatch() = default;

    // The pixels of part of picture (any format, alpha dropped), exactly; empty is the colour a bit a
    // pixel marks, rather than a table entry.
    static PixelPatch ofPicture(const QImage& picture, const QRect& part, QRgb empty);
    static PixelPatch ofPicture(const QImage& picture, QRgb empty) {
        return ofPicture(picture, picture.rect(), empty);
    }
    // Pixels given as indices into table, row by row (width x height of them), none empty.
    static PixelPatch ofIndices(QSize size, std::vector<std::uint8_t> indices,
                                const std::array<QRgb, 256>& table);

    // Made a row at a time, in order: every pixel an index into table, or marked as the empty colour.
    class Builder {
    public:
        Builder(QSize size, const std::array<QRgb, 256>& table, QRgb empty);
        int width() const;
        // Row y's indices, width() bytes, to be written.
        std::uint8_t* indexRow(int y);
        void markEmpty(int x, int y);
        PixelPatch finish() &&;

    private:
        std::shared_ptr<PixelPatchData> m_d;
    };

    bool isNull() const { return !m_d; }
    QSize size() const;
    int width() const { return size().width(); }
    int height() const { return size().height(); }
    QRgb pixel(int x, int y) const;
    // count colours of row y from x on, into out.
    void colours(int y, int x, int count, QRgb* out) const;
    // Part of the pixels (patch pixels) as a true-colour picture (RGB32); the whole without a part.
    QImage toImage() const { return toImage(QRect(QPoint(0, 0), size())); }
    QImage toImage(const QRect& part) const;
    // Flipped (horizontal: left and right change places, else top and bottom), or turned a quarter.
    PixelPatch mirrored(bool horizontal) const;
    PixelPatch turned(bool clockwise) const;
    // The bytes its pixels take.
    std::size_t bytes() const;

private:
    explicit PixelPatch(std::shared_ptr<const PixelPatchData> d) : m_d(std::move(d)) {}

    // Copies share their pixels, which never change once made.
    std::shared_ptr<const PixelPatchData> m_d;
};

} // namespace kp
