#pragma once

#include "tile_bank/tile_uses.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <span>

namespace kp {

// Each tile stands at 1x in a square slot, the tile 2 pixels in from the slot's top-left corner.
constexpr int kTileSlot = 36;
constexpr int kTileInset = 2;

// The grid of slots in an area of the given size: as many slots a row as fit (at least one), rows in
// tile order, scrolled by whole rows.
struct TileGridLayout {
    int columns = 1;
    int rows = 0;        // rows that hold tiles
    int visibleRows = 0; // whole rows that fit
    int maxFirstRow = 0; // the scroll range

    static TileGridLayout of(QSize area, int tileCount);
    // The slot of tile when firstRow is the top row shown, in the area's pixels.
    QRect slot(int tile, int firstRow) const;
    // The tile whose slot holds pos, or -1.
    int tileAt(QPoint pos, int firstRow, int tileCount) const;
    // The top row that shows tile, moving as little as possible from firstRow.
    int firstRowShowing(int tile, int firstRow) const;
    // The tile an arrow key, Page Up or Down, Home or End moves to from tile, kept within the bank; tile
    // itself for any other key.
    int tileAfterKey(int tile, int key, int tileCount) const;
};

// "Tile N: G ground, T top uses", or "Tile N: unused", with ", same as tile K" where it repeats K.
QString tileToolTip(const TileUses& uses, int tile);
// "N of 32,768 tiles, U unused, E equal to a lower one": the bank against the most a file can refer to.
QString tileSummary(const TileUses& uses);
// Past 90% of those 32,768 tiles the summary is drawn as a warning.
bool nearTileLimit(int tileCount);
constexpr QRgb kTileLimitWarning = 0xFFC00000;

// What the grid shows: the bank through the document's palette and row order, the uses that dim unused
// tiles and mark repeats, the chosen tile's red frame and the orange frames of the tiles chosen beside it
// to paint with.
struct TileGridScene {
    const KpDocument& doc;
    const TileUses& uses;
    int chosen = -1;
    int firstRow = 0;
    std::span<const int> alsoChosen = {};
};

constexpr QRgb kTileGridBackground = 0xFF404040;
constexpr QRgb kChosenFrame = 0xFFFF0000;
constexpr QRgb kAlsoChosenFrame = 0xFFFFA000;
constexpr QRgb kRepeatMark = 0xFFFFFF00;

// Composes the visible slots into image (the grid's size); nothing outside them is touched per tile.
void renderTileGrid(QImage& image, const TileGridScene& scene);

} // namespace kp

namespace kp {

// Where a tool window of the given outer size goes beside the main window's outer rectangle: right of
// it with the tops level where the screen has room there, else left of it, else as far right as the
// screen allows; always inside the screen where it fits.
QPoint besideMainWindow(QRect mainFrame, QSize size, QRect screen);

} // namespace kp
