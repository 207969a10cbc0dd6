// kptool diff --png DIR: each changed terrain as DIR/terrain-N.png, old and new side by side at 1x with
// the cells that differ outlined, so a reviewer can look instead of read.

#include "kptool/kptool_diff.h"
#include "kptool/kptool_import.h"

#include "canvas/terrain_picture.h"
#include "document/file_io.h"
#include "import_export/png_writer.h"

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

// Draws each changed terrain of a diff as one PNG, the old terrain on the left and the new one on
// the right. The writer handed to runDiff makes the folder and then takes the changes in turn:
// both sides are set up, their differing cells marked, and the PNG is built row by row through a
// callback. Every row of a picture goes through one buffer, so it is cleared before the sides are
// drawn over it. The first failure ends the run, and pictures written before it stay.
constexpr int kCell = kp::kTileSide;
constexpr int kGap = 16; // between the two sides
constexpr std::uint8_t kBackground[3] = {48, 48, 48};
constexpr std::uint8_t kOutline[3] = {255, 0, 255};

// One side of the picture: the terrain's rows, or nothing when that side has no such terrain.
struct Side {
    // Null when the side has no such terrain; the sizes are then 0 and marked is empty, so the
    // pointer is tested before marked is used.
    std::unique_ptr<kp::TerrainPicture> picture;
    int width = 0, height = 0, left = 0;
    std::vector<bool> marked; // per cell of this side
    int columns = 0;
};

Side sideOf(const kp::KpDocument& doc, int terrain, int left, const QImage& strip) {
    Side s;
    s.left = left;
    if (terrain < 0)
        return s;
    // One picture pixel per tile pixel: drawSide finds the cell by dividing by kCell, which would
    // fail at another scale.
    s.picture = std::make_unique<kp::TerrainPicture>(doc, terrain, kp::LayerToggles{true, true, false, false},
                                                     strip, 1);
    s.width = s.picture->width();
    s.height = s.picture->height();
    s.columns = doc.terrains[std::size_t(terrain)].width;
    s.marked.assign(doc.terrains[std::size_t(terrain)].cellCount(), false);
    return s;
}

// Cells are numbered by the side's own width, so the two sides need separate marks: row 1, column
// 2 is 12 in a terrain 10 wide and 22 in one 20 wide. A cell listed for both ground and top is
// simply set twice.
void mark(Side& s, const std::vector<kp::CellAt>& cells) {
    for (const kp::CellAt& c : cells)
        s.marked[std::size_t(c.row * s.columns + c.column)] = true;
}

// Copies row y of a side into the row, outlining marked cells.
void drawSide(Side& s, int y, std::vector<std::uint8_t>& row) {
    // Below the shorter side the rows keep their background.
    if (!s.picture || y >= s.height)
        return;
    const auto rgb = s.picture->rgbRow(y);
    std::copy(rgb.begin(), rgb.end(), row.begin() + 3 * s.left);
    const int r = y / kCell, inY = y % kCell;
    for (int c = 0; c < s.columns; ++c) {
        if (!s.marked[std::size_t(r * s.columns + c)])
            continue;
        const int x0 = s.left + c * kCell;
        const auto put = [&row](int x) { std::copy(kOutline, kOutline + 3, row.begin() + 3 * x); };
        // The outline lies inside the cell, one pixel thick: the cell's first and last lines are
        // painted whole, the lines between at both ends.
        if (inY == 0 || inY == kCell - 1)
            for (int x = 0; x < kCell; ++x)
                put(x0 + x);
        else {
            put(x0);
            put(x0 + kCell - 1);
        }
    }
}

kp::Status writeOne(const std::filesystem::path& path, const kp::KpDocument& before,
                    const kp::KpDocument& after, const kp::TerrainChange& change, const QImage& strip) {
    Side oldSide = sideOf(before, change.oldIndex, 0, strip);
    // An old side 320 wide puts the new one at 336; an added terrain has no old side and starts at
    // 0.
    const int newLeft = oldSide.width > 0 ? oldSide.width + kGap : 0;
    Side newSide = sideOf(after, change.newIndex, newLeft, strip);
    for (const auto* cells : {&change.ground, &change.top, &change.attributes}) {
        if (oldSide.picture)
            mark(oldSide, *cells);
        if (newSide.picture)
            mark(newSide, *cells);
    }
    const int width = std::max(oldSide.width, newLeft + newSide.width);
    const int height = std::max(oldSide.height, newSide.height);
    std::vector<std::uint8_t> row(std::size_t(width) * 3);
    // The callback returns a view of the shared row, which the next call overwrites.
    const std::vector<std::uint8_t> png = kp::rgbPngBytes(width, height, [&](int y) {
        for (int x = 0; x < width; ++x)
            std::copy(kBackground, kBackground + 3, row.begin() + 3 * x);
        drawSide(oldSide, y, row);
        drawSide(newSide, y, row);
        return std::span<const std::uint8_t>(row);
    });
    const kp::ByteSpan pieces[] = {png};
    return kp::writeFileAtomically(path, pieces, kp::Flush::BySystem);
}

std::string writePictures(const std::string& dir, const kp::KpDocument& before, const kp::KpDocument& after,
                          const kp::TilesetDiff& diff) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir))
        return ec ? ec.message() : "not a folder";
    const QImage strip =
        QImage(QStringLiteral(":/attribute_icons.png")).convertToFormat(QImage::Format_RGB32);
    for (const kp::TerrainChange& change : diff.terrains) {
        // A removed terrain is named by its old number, the rest by their new one.
        const std::string name = change.newIndex >= 0
                                     ? "terrain-" + std::to_string(change.newIndex) + ".png"
                                     : "terrain-" + std::to_string(change.oldIndex) + "-removed.png";
        const std::filesystem::path path = std::filesystem::path(dir) / name;
        if (kp::Status s = writeOne(path, before, after, change, strip); !s.ok())
            return path.string() + ": " + s.error();
    }
    return {};
}

} // namespace

int kptoolDiff(const kptool::Args& args) {
    return kptool::runDiff(args, writePictures);
}
