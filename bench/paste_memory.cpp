// What a paste costs the editor while it floats, from /proc (resident size and its peak): a floating
// paste of 255 x 255 empty cells from its clipboard bytes (391 KB) drawn over a 1920 x 1080 canvas at
// 100%, and, while pixel editing, an 8160 x 8160 see-through PNG from the clipboard turned into the
// pixels of a floating patch, of which the part a 1920 x 1080 canvas shows at 100% is drawn. Each is
// measured in a process of its own, since the peak is the process's. With claim, the PNG is a few hundred
// bytes whose head claims 8160 x 8160 pixels but which holds one row: refused, at the cost of what it holds.
//   paste_memory cells | pixels | claim
// prints the growth of the resident size and of its peak, in MB, beside what the paste holds.

#include "clipboard/cell_clip.h"
#include "clipboard/floating_paste.h"
#include "palettes/builtin_palettes.h"
#include "pixel_edit/pixel_clip_mime.h"
#include "pixel_edit/pixel_selection.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QMimeData>

#include <zlib.h>

#include "process_memory.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

using kpbench::resetPeak;
using kpbench::statusKb;

namespace {

void report(const char* what, long rss0, double holdsMb) {
    std::printf("%-44s holds %7.1f MB  resident +%7.1f MB  peak +%7.1f MB\n", what, holdsMb,
                (statusKb("VmRSS") - rss0) / 1024.0, (statusKb("VmHWM") - rss0) / 1024.0);
}

int cells() {
    kp::CellClip clip;
    clip.width = clip.height = 255;
    clip.palette = kp::LoadBuiltInPalette(kp::BuiltInPalette::Std);
    clip.cells.assign(255 * 255, kp::CellClip::Cell{true, -1, -1, 0});
    const std::vector<std::uint8_t> bytes = kp::encodeCellClip(clip);
    QImage canvas(1920, 1080, QImage::Format_RGB32);
    canvas.fill(0);
    const long rss0 = statusKb("VmRSS");
    resetPeak();
    kp::CellClip read;
    if (!kp::decodeCellClip(bytes, read).ok())
        return 2;
    const kp::FloatingPaste paste = kp::FloatingPaste::of(std::move(read), QPoint(0, 0));
    kp::drawFloatingPaste(canvas, kp::CanvasMapping{0, 0, 1}, paste);
    report("floating paste of 255 x 255 empty cells", rss0, double(bytes.size()) / (1 << 20));
    return 0;
}

int pixels() {
    QImage picture(8160, 8160, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    picture = QImage();
    QMimeData data;
    data.setData(QStringLiteral("image/png"), png);
    const kp::Palette palette = kp::LoadBuiltInPalette(kp::BuiltInPalette::Std);
    const long rss0 = statusKb("VmRSS");
    resetPeak();
    kp::ClipboardPixels content = kp::pixelsFromClipboard(&data, palette);
    if (content.pixels.isNull())
        return 2;
    kp::PixelSelection selection;
    selection.paste(std::move(content.pixels), QPoint(0, 0));
    content = {};
    // What the canvas makes of the patch to draw it: the part it shows, in true colour.
    const QImage shown = selection.patch().toImage(QRect(0, 0, 1920, 1080));
    if (shown.isNull())
        return 2;
    report("pixel paste of an 8160 x 8160 see-through PNG", rss0, 8160.0 * 8160.0 / (1 << 20));
    return 0;
}

void putChunk(QByteArray& png, const char* type, const QByteArray& data) {
    const auto put32 = [&png](quint32 v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png.append(char(v >> shift));
    };
    put32(quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    png.append(typed);
    put32(quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
}

int claim() {
    QByteArray head;
    for (const quint32 side : {8160u, 8160u})
        for (int shift = 24; shift >= 0; shift -= 8)
            head.append(char(side >> shift));
    head.append(QByteArray("\x08\x02\x00\x00\x00", 5));
    const QByteArray row(1 + 3 * 8160, '\0');
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", head);
    putChunk(png, "IDAT", qCompress(row).mid(4)); // qCompress puts the length before the zlib stream
    putChunk(png, "IEND", {});
    QMimeData data;
    data.setData(QStringLiteral("image/png"), png);
    const kp::Palette palette = kp::LoadBuiltInPalette(kp::BuiltInPalette::Std);
    const long rss0 = statusKb("VmRSS");
    resetPeak();
    const kp::ClipboardPixels content = kp::pixelsFromClipboard(&data, palette);
    if (!content.pixels.isNull() || !content.refused)
        return 2;
    report("refused PNG of 8160 x 8160 claimed, one row held", rss0, double(png.size()) / (1 << 20));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "cells") == 0)
        return cells();
    if (argc == 2 && std::strcmp(argv[1], "pixels") == 0)
        return pixels();
    if (argc == 2 && std::strcmp(argv[1], "claim") == 0)
        return claim();
    std::fprintf(stderr, "usage: paste_memory cells | pixels | claim\n");
    return 2;
}
