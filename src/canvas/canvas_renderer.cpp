#include "canvas_renderer.h"

#include "selection_marks.h"
#include "tile_painter.h"
#include "viewport.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace kp {

namespace {

// Cells k in [begin, end) of one axis are composed, cell k at 32k canvas pixels.
struct CellSpan {
    int begin = 0;
    int end = 0;
};

// Cells are composed while their leading edge lies within the part not covered by the scroll bar. The
// edge test follows each cell, so the first cell is composed even on the smallest canvas. Cells outside
// the terrain (past its edge, or before it at a negative scroll value) are left out.
CellSpan composedCells(int canvasSize, int first, int terrainSize) {
    const int uncovered = canvasSize - kScrollBarSize;
    const int count = uncovered >= 0 ? uncovered / kCellSide + 1 : 1;
    return {std::max(0, -first), std::min(count, terrainSize - first)};
}

// Sixteen palette indices at once; GCC and Clang turn operations on it into vector instructions.
using Indices16 = std::uint8_t __attribute__((vector_size(16)));

Indices16 broadcast(std::uint8_t index) {
    Indices16 v;
    for (int i = 0; i < 16; ++i)
        v[i] = index;
    return v;
}

// The palette indices whose colour is the see-through one. Palettes usually have one or two; with up to
// kMaxFew of them the top layer is keyed by comparing indices sixteen at a time, and only then looked up.
// Slots past count repeat the first, so every compare is harmless.
struct SeeThroughIndices {
    static constexpr int kMaxFew = 4;
    int count = 0;
    std::array<Indices16, kMaxFew> few{};

    explicit SeeThroughIndices(const ColourTable& colours) {
        std::array<std::uint8_t, kMaxFew> found{};
        for (std::size_t i = 0; i < colours.size(); ++i)
            if (colours[i] == kEmptyColor && count++ < kMaxFew)
                found[std::size_t(count - 1)] = std::uint8_t(i);
        for (int k = 0; k < kMaxFew; ++k)
            few[std::size_t(k)] = broadcast(k < count ? found[std::size_t(k)] : found[0]);
    }
    bool areFew() const { return count <= kMaxFew; }
    bool seeThrough(std::uint8_t index) const {
        for (const Indices16& key : few)
            if (key[0] == index)
                return true;
        return false;
    }
};

void lookUp(QRgb* __restrict out, int n, const ColourTable& colours, const std::uint8_t* __restrict indices) {
    for (int i = 0; i < n; ++i)
        out[i] = colours[indices[i]];
}

// The top's index where it is not see-through, else the ground's.
void pickIndices(std::uint8_t* __restrict picked, int n, const std::uint8_t* __restrict ground,
                 const std::uint8_t* __restrict top, const SeeThroughIndices& keys) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        Indices16 t;
        Indices16 g;
        std::memcpy(&t, top + i, sizeof t);
        std::memcpy(&g, ground + i, sizeof g);
        const auto see =
            Indices16((t == keys.few[0]) | (t == keys.few[1]) | (t == keys.few[2]) | (t == keys.few[3]));
        const Indices16 p = (g & see) | (t & ~see);
        std::memcpy(picked + i, &p, sizeof p);
    }
    for (; i < n; ++i)
        picked[i] = keys.seeThrough(top[i]) ? ground[i] : top[i];
}

// The slower way for palettes with many see-through entries: compare colours.
void pickColours(QRgb* __restrict out, int n, const ColourTable& colours,
                 const std::uint8_t* __restrict ground, const std::uint8_t* __restrict top) {
    for (int i = 0; i < n; ++i) {
        const QRgb t = colours[top[i]];
        const QRgb g = colours[ground[i]];
        out[i] = t != kEmptyColor ? t : g;
    }
}

void drawIcon(QRgb* __restrict out, int n, const QRgb* __restrict icon) {
    for (int i = 0; i < n; ++i)
        out[i] = icon[i] != kAttributeKeyColor ? icon[i] : out[i];
}

// What one cell of the row being composed draws; null where that layer draws nothing.
struct CellSources {
    const std::uint8_t* ground = nullptr;
    const std::uint8_t* top = nullptr;
    const QRgb* icon = nullptr; // the icon's first line in the strip
};

// Composes the visible cells of one terrain, a canvas line at a time. Colour tables and the icon strip
// are prepared once per redraw.
class CellComposer {
public:
    CellComposer(const CanvasScene& scene, const Terrain& terrain, int width, int height)
        : m_document(scene.document), m_terrain(terrain), m_layers(scene.layers), m_h(scene.h), m_v(scene.v),
          m_width(width), m_painter(scene.document.palette(), scene.document.bitmapInfo.header),
          m_seeThrough(m_painter.colours()), m_columns(composedCells(width, m_h, terrain.width)),
          m_rows(composedCells(height, m_v, terrain.height)) {
        m_cells.resize(std::size_t(std::max(0, m_columns.end - m_columns.begin)));
        if (m_layers.attributes)
            prepareIcons(scene.attributeStrip);
    }

    bool coversLine(int y) const {
        return m_columns.begin < m_columns.end && y >= m_rows.begin * kCellSide && y < m_rows.end * kCellSide;
    }

    void composeLine(QRgb* line, int y) {
        const int cellRow = y / kCellSide;
        if (cellRow != m_loadedRow)
            loadRow(cellRow);
        const int pictureRow = y % kCellSide;
        const int rowOffset = m_painter.storedRow(pictureRow) * kTileSide;
        // Tiles are scattered through the bank, so the row two lines on (the next cache line) is fetched
        // early rather than waited for.
        const int aheadOffset = m_painter.storedRow(std::min(pictureRow + 2, kTileSide - 1)) * kTileSide;
        const qsizetype iconOffset = pictureRow * (m_strip.bytesPerLine() / qsizetype(sizeof(QRgb)));

        const int left = std::min(m_width, m_columns.begin * kCellSide);
        const int right = std::min(m_width, m_columns.end * kCellSide);
        std::fill(line, line + left, kEmptyColor);
        for (int x = left, i = 0; x < right; x += kCellSide, ++i) {
            const CellSources& cell = m_cells[std::size_t(i)];
            const int n = std::min(kCellSide, m_width - x);
            if (cell.ground)
                __builtin_prefetch(cell.ground + aheadOffset);
            if (cell.top)
                __builtin_prefetch(cell.top + aheadOffset);
            composeTiles(line + x, n, cell.ground ? cell.ground + rowOffset : nullptr,
                         cell.top ? cell.top + rowOffset : nullptr);
            if (cell.icon)
                drawIcon(line + x, n, cell.icon + iconOffset);
        }
        std::fill(line + right, line + m_width, kEmptyColor);
    }

private:
    void prepareIcons(const QImage& strip) {
        m_strip =
            strip.format() == QImage::Format_RGB32 ? strip : strip.convertToFormat(QImage::Format_RGB32);
        m_iconCount =
            m_strip.height() >= kCellSide ? std::min(kAttributeIconCount, m_strip.width() / kCellSide) : 0;
    }

    const std::uint8_t* tileBytes(const std::vector<TileRef>& layer, std::size_t cell) const {
        if (cell >= layer.size())
            return nullptr;
        const TileRef ref = layer[cell];
        if (ref < 0 || ref >= m_document.tileCount())
            return nullptr; // no tile, or a reference only a damaged file can hold
        return m_document.tiles[std::size_t(ref)].data();
    }

    const QRgb* icon(std::size_t cell) const {
        if (m_iconCount == 0 || cell >= m_terrain.attributes.size())
            return nullptr;
        const int value = m_terrain.attributes[cell];
        if (value == 0 || value >= m_iconCount)
            return nullptr;
        return reinterpret_cast<const QRgb*>(m_strip.constBits()) + value * kCellSide;
    }

    void loadRow(int cellRow) {
        m_loadedRow = cellRow;
        const int row = m_v + cellRow;
        for (int k = m_columns.begin; k < m_columns.end; ++k) {
            const std::size_t cell = m_terrain.cellIndex(m_h + k, row);
            CellSources& s = m_cells[std::size_t(k - m_columns.begin)];
            s.ground = m_layers.ground ? tileBytes(m_terrain.ground, cell) : nullptr;
            s.top = m_layers.top ? tileBytes(m_terrain.top, cell) : nullptr;
            s.icon = icon(cell);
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
    int m_h;
    int m_v;
    int m_width;
    TilePainter m_painter;
    SeeThroughIndices m_seeThrough;
    CellSpan m_columns;
    CellSpan m_rows;
    QImage m_strip;
    int m_iconCount = 0;
    std::vector<CellSources> m_cells;
    int m_loadedRow = -1;
};

// Black one-pixel lines at every multiple of 32 except 0, across the whole canvas.
void drawGridLine(QRgb* line, int y, int width) {
    if (y > 0 && y % kCellSide == 0) {
        std::fill_n(line, width, kGridColor);
        return;
    }
    for (int x = kCellSide; x < width; x += kCellSide)
        line[x] = kGridColor;
}

// One canvas line of the pixel-edit picture, copied from its pixel (left, top + y).
void copyPictureLine(QRgb* line, int y, int width, const QImage& picture, int left, int top) {
    const int row = top + y;
    int copied = 0;
    if (row >= 0 && row < picture.height() && left >= 0 && left < picture.width()) {
        copied = std::min(width, picture.width() - left);
        const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(row)) + left;
        std::copy_n(from, copied, line);
    }
    std::fill(line + copied, line + width, kEmptyColor);
}

} // namespace

void renderCanvas(QImage& target, const CanvasScene& scene) {
    if (target.format() != QImage::Format_RGB32)
        target = QImage(target.size(), QImage::Format_RGB32);
    const int width = target.width();
    const int height = target.height();
    if (target.isNull() || width <= 0 || height <= 0)
        return;

    std::optional<CellComposer> cells;
    const KpDocument& doc = scene.document;
    const QImage* picture =
        doc.terrainCount() > 0 && scene.pixelBuffer && scene.pixelBuffer->format() == QImage::Format_RGB32
            ? scene.pixelBuffer
            : nullptr;
    if (!picture && scene.current >= 0 && scene.current < doc.terrainCount())
        cells.emplace(scene, doc.terrains[std::size_t(scene.current)], width, height);
    std::optional<SelectionMarks> marks;
    if (scene.blockSelection && scene.blockSelection->mask() && !doc.terrains.empty())
        marks.emplace(*scene.blockSelection, scene.h, scene.v, width);

    std::uint8_t* bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        if (picture)
            copyPictureLine(line, y, width, *picture, kCellSide * scene.h, kCellSide * scene.v);
        else if (cells && cells->coversLine(y))
            cells->composeLine(line, y);
        else
            std::fill_n(line, width, kEmptyColor);
        if (scene.layers.grid)
            drawGridLine(line, y, width);
        if (marks)
            marks->markLine(line, y);
    }
}

} // namespace kp
