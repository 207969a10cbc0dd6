/*
 * Composes a terrain's picture by running the canvas renderer over one band of 32 rows at a time.
 * row renders a band when y enters another scroll step and hands out a pointer into it; rgbRow
 * repacks that row as bytes, and renderTerrainPicture copies the rows into one image. Asking for
 * rows in rising order renders each band once, while jumping between bands renders them again.
 */
#include "canvas/terrain_picture.h"

#include "canvas/canvas_mapping.h"
#include "canvas/canvas_renderer.h"
#include "canvas/viewport.h"

#include <algorithm>
#include <cstring>

namespace kp {

// The document and the strip are held by reference, so both must outlive this object.
TerrainPicture::TerrainPicture(const KpDocument& doc, int terrain, LayerToggles layers,
                               const QImage& attributeStrip, int zoom)
    : m_doc(doc), m_terrain(terrain), m_layers(layers), m_strip(attributeStrip), m_zoom(zoom) {
    if (terrain < 0 || terrain >= doc.terrainCount() || !isZoomLevel(zoom))
        return;
    const Terrain& t = doc.terrains[std::size_t(terrain)];
    if (!t.isWellFormed())
        return;
    m_band =
        QImage(t.width * kCellSide * zoom + kScrollBarSize, kCellSide + kScrollBarSize, QImage::Format_RGB32);
    if (m_band.isNull())
        return;
    // The size is set last, so an early return above leaves the width 0 and isNull true.
    m_width = t.width * kCellSide * zoom;
    m_height = t.height * kCellSide * zoom;
}

const QRgb* TerrainPicture::row(int y) {
    const int step = y / kCellSide;
    if (step != m_bandStep) {
        m_bandStep = step;
        CanvasScene scene{m_doc, m_terrain, 0, step, m_layers, m_strip};
        scene.zoom = m_zoom;
        renderCanvas(m_band, scene);
        // A canvas draws no grid line along its top edge; inside the picture that edge may be a cell
        // border.
        if (m_layers.grid && step > 0 && (step * kCellSide) % (kCellSide * m_zoom) == 0)
            std::fill_n(reinterpret_cast<QRgb*>(m_band.scanLine(0)), m_width, kGridColor);
    }
    // With y = 70 the step is 2 and the row within the band is 70 - 64 = 6.
    return reinterpret_cast<const QRgb*>(m_band.constScanLine(y - step * kCellSide));
}

std::span<const std::uint8_t> TerrainPicture::rgbRow(int y) {
    const QRgb* in = row(y);
    m_rgb.resize(std::size_t(m_width) * 3);
    std::uint8_t* out = m_rgb.data();
    for (int x = 0; x < m_width; ++x) {
        *out++ = std::uint8_t(qRed(in[x]));
        *out++ = std::uint8_t(qGreen(in[x]));
        *out++ = std::uint8_t(qBlue(in[x]));
    }
    return m_rgb;
}

QImage renderTerrainPicture(const KpDocument& document, int terrain, int zoom, LayerToggles layers,
                            const QImage& attributeStrip) {
    TerrainPicture source(document, terrain, layers, attributeStrip, zoom);
    // The product is taken in 64 bits: 255 x 255 cells at zoom 8 are 65280 x 65280 pixels, past
    // the limit of 2^31, where an int would overflow.
    if (source.isNull() || qint64(source.width()) * source.height() > (qint64(1) << 31))
        return {};
    QImage picture(source.width(), source.height(), QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(picture.scanLine(y), source.row(y), std::size_t(source.width()) * sizeof(QRgb));
    return picture;
}

} // namespace kp
