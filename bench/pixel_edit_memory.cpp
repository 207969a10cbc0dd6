// Peak memory of the editor while a 255 x 255 terrain is pixel-edited: its idle footprint with the file
// open, then the highest resident size through entering, a flood fill and Apply. Prints the growth as
// a multiple of the picture's own size; the goal is at most 2.

#include "canvas/canvas_view.h"
#include "pixel_edit/edit_terran_frame.h"
#include "editor/canvas_tools.h"
#include "editor/form1.h"
#include "document/kp_writer.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include "process_memory.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

using kpbench::resetPeak;
using kpbench::statusKb;

namespace {

// 255 x 255 cells of 2000 shared tiles, with an empty block of 100 x 100 cells to flood-fill.
std::string writeTileset(const QTemporaryDir& dir) {
    std::mt19937 rng(3);
    kp::KpDocument doc;
    doc.bitmapInfo.header = kp::BitmapInfo::editorHeader();
    for (auto& e : doc.palette())
        e = {std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()), 0};
    doc.palette()[0] = {0, 0, 88, 0};
    doc.palette()[1] = {0, 255, 0, 0};
    doc.tiles.resize(2000);
    for (std::size_t i = 0; i < doc.tiles.size(); ++i)
        for (auto& b : doc.tiles.edit(i))
            b = std::uint8_t(2 + rng() % 254);
    kp::Terrain t = kp::Terrain::blank(255, 255);
    for (int r = 0; r < 255; ++r)
        for (int c = 0; c < 255; ++c)
            if (r < 20 || r >= 120 || c < 20 || c >= 120)
                t.ground[t.cellIndex(c, r)] = kp::TileRef(rng() % 2000);
    doc.terrains.push_back(std::move(t));
    const std::string path = dir.filePath(QStringLiteral("big.kp")).toStdString();
    return kp::writeKpFile(path, doc).ok() ? path : std::string();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string path = writeTileset(dir);
    if (path.empty()) {
        std::fprintf(stderr, "could not write the test tileset\n");
        return 1;
    }
    kp::Form1 form;
    form.startUp({QStringLiteral("kpstudio"), QString::fromStdString(path)});
    QApplication::processEvents();

    resetPeak();
    const long idle = statusKb("VmRSS");
    auto* frame = form.findChild<kp::EditTerranFrame*>(QStringLiteral("frmEditTerran"));
    frame->ChEdit->click();
    form.tools().pixels().FillPix(QPoint(32 * 50, 32 * 50), qRgb(0, 255, 0));
    frame->cmdApply->click();
    QApplication::processEvents();
    const long peak = statusKb("VmHWM");

    const double picture = 8160.0 * 8160.0 * 4 / 1024;
    const double ratio = (peak - idle) / picture;
    const bool applied = !form.state().pixelEditing && form.state().doc.tileCount() == 2000 + 100 * 100;
    std::printf("idle %ld kB, peak %ld kB, picture %.0f kB\n", idle, peak, picture);
    std::printf("peak above idle / picture = %.2f  (goal <= 2) %s%s\n", ratio, ratio <= 2 ? "met" : "MISSED",
                applied ? "" : "  (the edit was not applied as expected)");
    return ratio <= 2 && applied ? 0 : 1;
}
