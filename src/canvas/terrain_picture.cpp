#include "terrain_picture.h"

#include "canvas_renderer.h"

namespace kp {

TerrainPicture::TerrainPicture(const KpDocument& doc, int terrain, LayerToggles layers,
                               const QImage& attributeStrip, int zoom)
    : m_zoom(zoom) {
    const Terrain& t = doc.terrains.at(std::size_t(terrain));
    // The canvas renderer composes zoom 1, the larger zooms repeat its pixels.
    m_base = QImage(t.width * kTileSide, t.height * kTileSide, QImage::Format_RGB32);
    const CanvasScene scene{doc, terrain, 0, 0, layers, attributeStrip};
    renderCanvas(m_base, scene);
    m_row.resize(std::size_t(width()) * 3);
}

std::span<const std::uint8_t> TerrainPicture::rgbRow(int y) {
    const int baseRow = y / m_zoom;
    if (baseRow != m_expanded) {
        m_expanded = baseRow;
        const auto* in = reinterpret_cast<const QRgb*>(m_base.constScanLine(baseRow));
        std::uint8_t* out = m_row.data();
        for (int x = 0; x < m_base.width(); ++x) {
            const QRgb c = in[x];
            for (int k = 0; k < m_zoom; ++k) {
                *out++ = std::uint8_t(qRed(c));
                *out++ = std::uint8_t(qGreen(c));
                *out++ = std::uint8_t(qBlue(c));
            }
        }
    }
    return m_row;
}

} // namespace kp
