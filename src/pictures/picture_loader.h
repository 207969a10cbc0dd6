#pragma once

#include "prompts/prompts.h"

#include <QImage>
#include <QString>

#include <optional>

namespace kp {

// Pictures wider or higher than 255 cells of 32 pixels are refused.
constexpr int kMaxPictureSide = 255 * 32;

// Where the rows of an uncompressed 24-bit BMP file lie, for reading them a band at a time.
struct BmpRows {
    QString path;
    qint64 offset = 0;
    qint64 rowBytes = 0;
    bool topDown = false;
};

// A decoded picture as the import uses it.
struct Picture {
    QImage image;                // RGB32, or Indexed8 with an opaque colour table; see-through parts are
                                 // already laid over the see-through colour. Empty when rows is set.
    std::optional<BmpRows> rows; // the pixels are still in the file
    std::optional<QString> png;  // an 8-bit RGB PNG still in its file, decoded while it is cut (PngStream)
    QSize size;
    bool eightBit = false; // 8 bits per pixel: the picture has a palette of its own
    Palette palette{};     // that palette; entries past its colour table are black
};

// Reads and decodes one picture file. A name ending in ".bmp" must be a BMP file with an info header of
// 40, 108 or 124 bytes; its own palette is taken byte for byte from the colour table after that header. Other
// files are decoded by content; an indexed picture of at most 256 colours counts as 8 bits per pixel. Nothing
// is written to disk. A path that is not a regular file (a pipe, a device) is refused without waiting on it;
// so is a damaged picture, and a PNG whose chunks claim more bytes than the file holds. Returns the message
// to show when the picture cannot be used. With streamPlainBmp, an uncompressed 24-bit BMP is only checked,
// and its rows are read later a band at a time; nothing needs to show it.
std::optional<PromptMessage> loadPicture(const QString& path, Picture& out, bool streamPlainBmp = false);

// Decodes a picture file by its content as it is: an indexed picture keeps its colour table and indices,
// see-through pixels keep their alpha. Pictures larger than the import allows are refused alike.
std::optional<PromptMessage> loadPictureAsIs(const QString& path, QImage& out);

// The size a picture file's header gives, read without decoding its pixels; nothing when the file cannot
// be read or its header says none. For refusing a picture whose size alone rules it out before it costs
// the memory of its pixels; the decode checks the file in full.
std::optional<QSize> pictureHeadSize(const QString& path);

// "Failed to load the picture file.": what a picture that cannot be decoded is refused with.
PromptMessage pictureLoadFailed();

// The same for a picture held in memory (one on the clipboard), with the same limits.
std::optional<PromptMessage> decodePictureBytes(const QByteArray& bytes, QImage& out);

// The open dialog's filter for the pictures the editor reads.
QString pictureFilesFilter();

} // namespace kp
