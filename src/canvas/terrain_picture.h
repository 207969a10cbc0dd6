#pragma once

#include "kp_document.h"
#include "view_state.h"

#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

namespace kp {

// One whole terrain as the canvas shows it with scroll 0 and the given layers on, at zoom 1, 2, 4, 8 or
// 16: width x 32 x zoom by height x 32 x zoom pixels, each pixel of zoom 1 a zoom x zoom square. Rows
// are handed out one at a time, so even the largest terrain at zoom 16 never needs its whole picture.
class TerrainPicture {
public:
    TerrainPicture(const KpDocument& doc, int terrain, LayerToggles layers, const QImage& attributeStrip,
                   int zoom);

    int width() const { return m_base.width() * m_zoom; }
    int height() const { return m_base.height() * m_zoom; }
    // Row y as red, green, blue bytes; valid until the next call.
    std::span<const std::uint8_t> rgbRow(int y);

private:
    QImage m_base; // the canvas at zoom 1
    int m_zoom;
    int m_expanded = -1;
    std::vector<std::uint8_t> m_row;
};

} // namespace kp
