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
    TileLayer layer = TileLayer::Ground;
    TileRef tile = kNoTile;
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
};

} // namespace kp
