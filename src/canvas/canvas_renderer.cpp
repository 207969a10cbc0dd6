#include "canvas/canvas_renderer.h"

#include "canvas/odd_cell_marks.h"
#include "canvas/pixel_spans.h"
#include "canvas/selection_marks.h"
#include "canvas/viewport.h"
#include "tile_painter/tile_painter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace kp {

namespace {

using namespace pixel_spans;

// The canvas columns (or lines) [begin, end) that show the terrain. Cells are composed while their
// leading edge lies within the part not covered by the scroll bar; the edge test follows each cell, so
// the cell at the canvas's edge is composed even on the smallest canvas. Outside the terrain (past its
// edge, or before it at a negative scroll value) the background stays.
struct CanvasSpan {
    int begin = 0;
    int end = 0;
};

CanvasSpan composedSpan(int canvasSize, int origin, int zoom, int terrainCells) {
    const int side = kCellSide * zoom;
    const int uncovered = std::max(0, canvasSize - kScrollBarSize);
    const int lastCell = std::min(floorDiv(origin + uncovered, side), terrainCells - 1);
    const int begin = std::max(0, -origin);
    const int end = std::min(canvasSize, (lastCell + 1) * side - origin);
    return {begin, std::max(begin, end)};
}

// What one cell of the row being composed draws; null where that layer draws nothing.
struct CellSources {
    const std::uint8_t* ground = nullptr;
    const std::uint8_t* top = nullptr;
    const QRgb* icon = nullptr;    // the icon's first line in the strip
    const QRgb* picture = nullptr; // the finished cell from the cache, in place of the three above
};

// Lines of a zoomed picture: each terrain pixel row is widened once into a spare line and copied to
// the zoom canvas lines that show it, so a zoomed redraw costs about as much as copying the canvas.
class ZoomedLines {
public:
    // The last pixel's square may reach past the canvas's edge, so the line has room for it.
    ZoomedLines(int width, int zoom) : m_zoom(zoom), m_line(std::size_t(zoom > 1 ? width + 2 * zoom : 0)) {}

    bool holds(int pictureRow) const { return pictureRow == m_row; }
    // The spare line, canvas column x at element x; keep() says which picture row it now shows.
    QRgb* line() { return m_line.data(); }
    void keep(int pictureRow) { m_row = pictureRow; }
    void copyTo(QRgb* out, int left, int right) const {
        std::copy(&m_line[left], &m_line[right], out + left);
    }

    int zoom() const { return m_zoom; }

private:
    int m_zoom;
    std::vector<QRgb> m_line;
    int m_row = -1;
};

// How many lines ahead a cached cell picture's row is fetched.
constexpr int kPictureAhead = 3;
// The most lines one band of cached cells covers, so they are still in the cache for the grid and marks.
constexpr int kBandLines = 32;

// Composes the visible cells of one terrain, a canvas line at a time. Colour tables and the icon strip
// are prepared once per redraw.
class CellComposer {
public:
    CellComposer(const CanvasScene& scene, const Terrain& terrain, int width, int height)
        : m_document(scene.document), m_terrain(terrain),
          m_layers(scene.layers), m_map{scene.h, scene.v, scene.zoom}, m_width(width),
          m_painter(scene.document.palette(), scene.document.bitmapInfo.header),
          m_seeThrough(m_painter.colours()),
          m_columns(composedSpan(width, m_map.zoomedOrigin().x(), m_map.zoom, terrain.width)),
          m_rows(composedSpan(height, m_map.zoomedOrigin().y(), m_map.zoom, terrain.height)),
          m_zoomed(width, m_map.zoom) {
        if (m_columns.begin < m_columns.end) {
            m_firstPixel = m_map.pixelAt({m_columns.begin, 0}).x();
            m_endPixel = m_map.pixelAt({m_columns.end - 1, 0}).x() + 1;
            m_firstColumn = m_firstPixel / kCellSide;
            m_cells.resize(std::size_t((m_endPixel - 1) / kCellSide - m_firstColumn + 1));
            if (m_map.zoom > 1)
                m_pixels.resize(std::size_t(m_endPixel - m_firstPixel));
        }
        if (m_layers.attributes)
            prepareIcons(scene.attributeStrip);
        if (scene.cellCache && m_cells.size() > 0 && scene.cellCache->reserve(m_cells.size())) {
            m_cache = scene.cellCache;
            m_cache->prepare({m_document.tiles.stamp(), m_painter.colours(), m_painter.topDown(),
                              scene.attributeStrip.cacheKey()});
        }
    }

    bool coversLine(int y) const {
        return m_columns.begin < m_columns.end && y >= m_rows.begin && y < m_rows.end;
    }

    void composeLine(QRgb* line, int y) {
        const int pictureRow = m_map.pixelAt({0, y}).y();
        const int left = m_columns.begin;
        const int right = m_columns.end;
        std::fill(line, line + left, kEmptyColor);
        if (m_map.zoom == 1) {
            composePixels(line + left, pictureRow);
        } else {
            if (!m_zoomed.holds(pictureRow)) {
                composePixels(m_pixels.data(), pictureRow);
                const int skip = m_map.zoomedOrigin().x() + left - m_firstPixel * m_map.zoom;
                widen(m_zoomed.line() + left, m_pixels.data(), m_endPixel - m_firstPixel, m_map.zoom, skip);
                m_zoomed.keep(pictureRow);
            }
            m_zoomed.copyTo(line, left, right);
        }
        std::fill(line + right, line + m_width, kEmptyColor);
    }

    // At 1x with the cache, the canvas is composed a band of lines at a time, each cell's picture
    // copied whole (its rows lie one after another, which the processor fetches well).
    bool composesBands() const { return m_cache && m_map.zoom == 1; }

    // Composes canvas lines from y to the end of the cell row that y shows (or of the terrain), and
    // returns that end.
    int composeBand(std::uint8_t* bits, qsizetype stride, int y) {
        const int pictureRow = m_map.pixelAt({0, y}).y();
        const int cellRow = pictureRow / kCellSide;
        const int tileRow = pictureRow % kCellSide;
        const int end = std::min({m_rows.end, y + kCellSide - tileRow, y + kBandLines});
        if (cellRow != m_loadedRow)
            loadRow(cellRow);
        const int left = m_columns.begin;
        const int right = m_columns.end;
        for (int l = y; l < end; ++l) {
            auto* line = reinterpret_cast<QRgb*>(bits + l * stride);
            std::fill(line, line + left, kEmptyColor);
            std::fill(line + right, line + m_width, kEmptyColor);
        }
        const int lines = end - y;
        for (int x = m_firstPixel; x < m_endPixel;) {
            const int inCell = x % kCellSide;
            const int n = std::min(kCellSide - inCell, m_endPixel - x);
            const QRgb* from =
                m_cells[std::size_t(x / kCellSide - m_firstColumn)].picture + tileRow * kCellSide + inCell;
            std::uint8_t* to =
                bits + y * stride + qsizetype(left + x - m_firstPixel) * qsizetype(sizeof(QRgb));
            if (n == kCellSide) {
                for (int l = 0; l < lines; ++l, from += kCellSide, to += stride)
                    std::memcpy(to, from, kCellSide * sizeof(QRgb));
            } else {
                for (int l = 0; l < lines; ++l, from += kCellSide, to += stride)
                    std::memcpy(to, from, std::size_t(n) * sizeof(QRgb));
            }
            x += n;
        }
        return end;
    }

private:
    void prepareIcons(const QImage& strip) {
        m_strip =
            strip.format() == QImage::Format_RGB32 ? strip : strip.convertToFormat(QImage::Format_RGB32);
        m_iconCount =
            m_strip.height() >= kCellSide ? std::min(kAttributeIconCount, m_strip.width() / kCellSide) : 0;
    }

    // The tile a layer draws in a cell; -1 for none, or a reference only a damaged file can hold.
    int tileIndex(std::span<const TileRef> layer, std::size_t cell) const {
        if (cell >= layer.size())
            return -1;
        const TileRef ref = layer[cell];
        return ref < 0 || ref >= m_document.tileCount() ? -1 : int(ref);
    }

    const std::uint8_t* tileBytes(int index) const {
        return index < 0 ? nullptr : m_document.tiles[std::size_t(index)].data();
    }

    // The icon a cell draws; 0 for none.
    int iconValue(std::size_t cell) const {
        if (m_iconCount == 0 || cell >= m_terrain.attributes.size())
            return 0;
        const int value = m_terrain.attributes[cell];
        return value >= m_iconCount ? 0 : value;
    }

    const QRgb* icon(int value) const {
        return value == 0 ? nullptr : reinterpret_cast<const QRgb*>(m_strip.constBits()) + value * kCellSide;
    }

    void loadRow(int row) {
        m_loadedRow = row;
        if (m_cache)
            m_cache->reserve(m_cells.size()); // the row's pictures stay put while it is drawn
        for (std::size_t k = 0; k < m_cells.size(); ++k) {
            const std::size_t cell = m_terrain.cellIndex(m_firstColumn + int(k), row);
            const int ground = m_layers.ground ? tileIndex(m_terrain.ground, cell) : -1;
            const int top = m_layers.top ? tileIndex(m_terrain.top, cell) : -1;
            const int iconNumber = iconValue(cell);
            CellSources& s = m_cells[k];
            s.ground = tileBytes(ground);
            s.top = tileBytes(top);
            s.icon = icon(iconNumber);
            s.picture = nullptr;
            if (m_cache) {
                const std::uint64_t key = CellPictureCache::key(ground, top, iconNumber);
                s.picture = m_cache->find(key);
                if (!s.picture) {
                    QRgb* made = m_cache->add(key);
                    composeCell(made, s);
                    s.picture = made;
                }
            }
        }
    }

    // A whole cell at 1x, picture rows top to bottom.
    void composeCell(QRgb* out, const CellSources& cell) const {
        const qsizetype iconStride = m_strip.bytesPerLine() / qsizetype(sizeof(QRgb));
        // Tiles not drawn for a while are no longer in the processor's cache: ask for all of both at once.
        for (int b = 0; b < kTileSide * kTileSide; b += 64) {
            if (cell.ground)
                __builtin_prefetch(cell.ground + b);
            if (cell.top)
                __builtin_prefetch(cell.top + b);
        }
        for (int y = 0; y < kCellSide; ++y, out += kCellSide) {
            const int offset = m_painter.storedRow(y) * kTileSide;
            composeTiles(out, kCellSide, cell.ground ? cell.ground + offset : nullptr,
                         cell.top ? cell.top + offset : nullptr);
            if (cell.icon)
                drawIcon(out, kCellSide, cell.icon + y * iconStride);
        }
    }

    // The terrain pixels [m_firstPixel, m_endPixel) of one picture row, one after another.
    void composePixels(QRgb* out, int pictureRow) {
        const int cellRow = pictureRow / kCellSide;
        if (cellRow != m_loadedRow)
            loadRow(cellRow);
        const int tileRow = pictureRow % kCellSide;
        const int rowOffset = m_painter.storedRow(tileRow) * kTileSide;
        // Tiles are scattered through the bank, so the row two lines on (the next cache line) is fetched
        // early rather than waited for.
        const int aheadOffset = m_painter.storedRow(std::min(tileRow + 2, kTileSide - 1)) * kTileSide;
        const qsizetype iconOffset = tileRow * (m_strip.bytesPerLine() / qsizetype(sizeof(QRgb)));

        for (int x = m_firstPixel; x < m_endPixel;) {
            const int inCell = x % kCellSide;
            const int n = std::min(kCellSide - inCell, m_endPixel - x);
            const CellSources& cell = m_cells[std::size_t(x / kCellSide - m_firstColumn)];
            if (cell.picture) {
                // The cells' pictures lie apart, one stream each, too many for the processor to follow:
                // the row a few lines on is fetched early.
                if (tileRow + kPictureAhead < kCellSide) {
                    __builtin_prefetch(cell.picture + (tileRow + kPictureAhead) * kCellSide);
                    __builtin_prefetch(cell.picture + (tileRow + kPictureAhead) * kCellSide + 16);
                }
                std::memcpy(out, cell.picture + tileRow * kCellSide + inCell, std::size_t(n) * sizeof(QRgb));
                out += n;
                x += n;
                continue;
            }
            if (cell.ground)
                __builtin_prefetch(cell.ground + aheadOffset);
            if (cell.top)
                __builtin_prefetch(cell.top + aheadOffset);
            composeTiles(out, n, cell.ground ? cell.ground + rowOffset + inCell : nullptr,
                         cell.top ? cell.top + rowOffset + inCell : nullptr);
            if (cell.icon)
                drawIcon(out, n, cell.icon + iconOffset + inCell);
            out += n;
            x += n;
        }
    }

    // One line of a cell's tiles. A see-through top pixel has exactly the background colour, so a top
    // alone is a plain lookup.
    void composeTiles(QRgb* out, int n, const std::uint8_t* ground, const std::uint8_t* top) const {
        const ColourTable& colours = m_painter.colours();
        if (ground && top && m_seeThrough.count > 0) {
            if (m_seeThrough.areFew()) {
                std::uint8_t picked[kCellSide];
                pickIndices(picked, n, ground, top, m_seeThrough);
                lookUp(out, n, colours, picked);
            } else {
                pickColours(out, n, colours, ground, top);
            }
        } else if (ground || top) {
            lookUp(out, n, colours, top ? top : ground);
        } else {
            std::fill_n(out, n, kEmptyColor);
        }
    }

    const KpDocument& m_document;
    const Terrain& m_terrain;
    LayerToggles m_layers;
    CanvasMapping m_map;
    int m_width;
    TilePainter m_painter;
    SeeThroughIndices m_seeThrough;
    CanvasSpan m_columns;
    CanvasSpan m_rows;
    // The terrain pixels the composed columns show, and the cell column of the first.
    int m_firstPixel = 0;
    int m_endPixel = 0;
    int m_firstColumn = 0;
    QImage m_strip;
    int m_iconCount = 0;
    std::vector<CellSources> m_cells;
    int m_loadedRow = -1;
    std::vector<QRgb> m_pixels; // one picture row, when zoomed
    ZoomedLines m_zoomed;
    CellPictureCache* m_cache = nullptr;
};

// Black one-pixel lines along the zoomed picture's cell borders, except at canvas x or y 0, across the
// whole canvas.
void drawGridLine(QRgb* line, int y, int width, const CanvasMapping& map) {
    const int side = map.cellSide();
    const QPoint origin = map.zoomedOrigin();
    if (y > 0 && (origin.y() + y) % side == 0) {
        std::fill_n(line, width, kGridColor);
        return;
    }
    const int into = ((origin.x() % side) + side) % side;
    for (int x = into == 0 ? side : side - into; x < width; x += side)
        line[x] = kGridColor;
}

// One canvas line of the pixel-edit picture at the mapping's scroll and zoom.
class PictureLines {
public:
    PictureLines(const QImage& picture, const CanvasMapping& map, int width)
        : m_picture(picture), m_map(map), m_width(width), m_zoomed(width, map.zoom) {
        // Canvas columns [m_left, m_right) show the picture.
        const int origin = map.zoomedOrigin().x();
        m_left = std::clamp(-origin, 0, width);
        m_right = std::clamp(picture.width() * map.zoom - origin, m_left, width);
    }

    void composeLine(QRgb* line, int y) {
        const int row = m_map.pixelAt({0, y}).y();
        if (row < 0 || row >= m_picture.height() || m_left >= m_right) {
            std::fill_n(line, m_width, kEmptyColor);
            return;
        }
        const auto* from = reinterpret_cast<const QRgb*>(m_picture.constScanLine(row));
        const int first = m_map.pixelAt({m_left, 0}).x();
        std::fill(line, line + m_left, kEmptyColor);
        if (m_map.zoom == 1) {
            std::copy(from + first, from + first + (m_right - m_left), line + m_left);
        } else {
            if (!m_zoomed.holds(row)) {
                const int last = m_map.pixelAt({m_right - 1, 0}).x();
                const int skip = m_map.zoomedOrigin().x() + m_left - first * m_map.zoom;
                widen(m_zoomed.line() + m_left, from + first, last - first + 1, m_map.zoom, skip);
                m_zoomed.keep(row);
            }
            m_zoomed.copyTo(line, m_left, m_right);
        }
        std::fill(line + m_right, line + m_width, kEmptyColor);
    }

private:
    const QImage& m_picture;
    CanvasMapping m_map;
    int m_width;
    int m_left = 0;
    int m_right = 0;
    ZoomedLines m_zoomed;
};

} // namespace

void renderCanvas(QImage& target, const CanvasScene& scene) {
    if (target.format() != QImage::Format_RGB32)
        target = QImage(target.size(), QImage::Format_RGB32);
    const int width = target.width();
    const int height = target.height();
    if (target.isNull() || width <= 0 || height <= 0)
        return;

    const CanvasMapping map = scene.mapping();
    std::optional<CellComposer> cells;
    std::optional<PictureLines> picture;
    const KpDocument& doc = scene.document;
    if (doc.terrainCount() > 0 && scene.pixelBuffer && scene.pixelBuffer->format() == QImage::Format_RGB32)
        picture.emplace(*scene.pixelBuffer, map, width);
    else if (scene.current >= 0 && scene.current < doc.terrainCount())
        cells.emplace(scene, doc.terrains[std::size_t(scene.current)], width, height);
    std::optional<SelectionMarks> marks;
    if (scene.blockSelection && scene.blockSelection->mask() && !doc.terrains.empty())
        marks.emplace(*scene.blockSelection, map, width);

    std::optional<OddCellMarks> odd;
    if (scene.oddCells && cells) {
        const Terrain& t = doc.terrains[std::size_t(scene.current)];
        odd.emplace(*scene.oddCells, t.width, t.height, map, width);
    }

    std::uint8_t* bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    int composedTo = 0; // lines before this one were composed with a band
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        if (picture)
            picture->composeLine(line, y);
        else if (cells && cells->coversLine(y) && cells->composesBands()) {
            if (y >= composedTo)
                composedTo = cells->composeBand(bits, stride, y);
        } else if (cells && cells->coversLine(y))
            cells->composeLine(line, y);
        else
            std::fill_n(line, width, kEmptyColor);
        if (scene.layers.grid)
            drawGridLine(line, y, width, map);
        if (marks)
            marks->markLine(line, y);
        if (odd)
            odd->markLine(line, y);
    }
}

} // namespace kp
