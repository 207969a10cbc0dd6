#pragma once

#include "canvas/canvas_tool_host.h"
#include "canvas/canvas_tool.h"
#include "tile_bank/tile_painting.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

namespace kp {

// The tile and the layer a tile stroke paints with.
struct TileChoice {
    TileChoice() = default;
    TileChoice(TileLayer layer, TileRef tile) : layer(layer), tile(tile) {}

    TileLayer layer = TileLayer::Ground;
    TileRef tile = kNoTile;
    // Tiles to pick among at random for each cell (the Tiles window's Ctrl+click), weighted by their uses;
    // while empty, tile alone.
    WeightedTileChoice variety;
    // Each tile's most common attribute in the layer, while painting sets attributes from tiles; else empty.
    std::vector<std::int16_t> attributes;
};

// Block mode's pointer while the Tiles window paints: from the press to the release, one TilePaintStroke
// with the tile chosen at the press.
class TilePaintTool : public CanvasTool {
    Q_DECLARE_TR_FUNCTIONS(TilePaintTool)

public:
    // What the status bar says for as long as block mode's pointer paints instead of selecting.
    static QString statusText(const TileChoice& choice);

    // choice: the Tiles window's layer and tile at the moment.
    TilePaintTool(std::function<TileChoice()> choice, const CanvasToolHost& host)
        : m_choice(std::move(choice)), m_host(host) {}

    void press(const CanvasMouseEvent& event) override;
    // Redraws the canvas when a cell changed.
    void drag(const CanvasMouseEvent& event) override;
    bool release(const CanvasMouseEvent& event) override;
    bool paints() const override { return true; }
    std::optional<Qt::CursorShape> cursor() const override { return Qt::CrossCursor; }
    QString statusText() const override { return statusText(m_choice()); }

private:
    std::function<TileChoice()> m_choice;
    const CanvasToolHost& m_host;
    TilePaintStroke m_stroke;
    std::mt19937 m_random{std::random_device{}()};
};

} // namespace kp
