#pragma once

#include "document/kp_document.h"
#include "canvas/view_state.h"

#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

namespace kp {

// One whole terrain as the canvas shows it with scroll 0 and the given layers on, at zoom 1, 2, 4, 8 or
// 16: width x 32 x zoom by height x 32 x zoom pixels, composed by the canvas renderer itself one scroll
// step (32 rows) at a time, so even the largest terrain at zoom 16 never needs its whole picture.
class TerrainPicture {
public:
    // The terrain must exist and the zoom be one of kZoomLevels; else the picture is empty.
    TerrainPicture(const KpDocument& doc, int terrain, LayerToggles layers, const QImage& attributeStrip,
                   int zoom);

    bool isNull() const { return m_width == 0; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Row y, width() pixels; valid until the next call.
    const QRgb* row(int y);
    // Row y as red, green, blue bytes; valid until the next call.
    std::span<const std::uint8_t> rgbRow(int y);

private:
    const KpDocument& m_doc;
    int m_terrain;
    LayerToggles m_layers;
    const QImage& m_strip;
    int m_zoom;
    int m_width = 0;
    int m_height = 0;
    QImage m_band; // a canvas as wide as the picture plus the scroll bar's strip, one scroll step high
    int m_bandStep = -1;
    std::vector<std::uint8_t> m_rgb;
};

// The whole picture in one image; a null image for a missing terrain, a zoom that is not one of
// kZoomLevels, or a picture too large to allocate.
QImage renderTerrainPicture(const KpDocument& document, int terrain, int zoom, LayerToggles layers,
                            const QImage& attributeStrip);

} // namespace kp
