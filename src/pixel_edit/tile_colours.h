#pragma once

#include "document/kp_document.h"
#include "tile_painter/tile_painter.h"

#include <QRgb>

#include <memory>
#include <vector>

namespace kp {

// The document's tiles as screen colours through one colour table, top picture row first. A tile is
// converted the first time it is asked for, so a tile that many cells share is looked up only once and
// later copied or compared a whole row at a time.
class TileColours {
public:
    TileColours(const KpDocument& doc, const ColourTable& colours);

    // The 1024 colours of tile ref, which must exist.
    const QRgb* tile(TileRef ref);

private:
    const KpDocument& m_doc;
    ColourTable m_colours;
    bool m_topDown;
    std::unique_ptr<QRgb[]> m_pixels; // only converted tiles are ever written or read
    std::vector<bool> m_ready;
};

} // namespace kp
