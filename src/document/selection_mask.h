#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kp {

struct Terrain;

// The smallest rectangle of cells that holds every selected cell.
struct CellRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int columns() const { return right - left + 1; }
    int rows() const { return bottom - top + 1; }
    bool contains(int column, int row) const {
        return column >= left && column <= right && row >= top && row <= bottom;
    }
    friend bool operator==(const CellRect&, const CellRect&) = default;
};

// One flag per cell of the terrain it was made for, addressed (column, row). Its flags are stored row
// by row, so flag n is cell n of the terrain's layers. A cell outside the bounds is never selected.
class SelectionMask {
public:
    SelectionMask(int columns, int rows)
        : m_columns(columns), m_rows(rows), m_flags(std::size_t(columns) * std::size_t(rows), 0) {}

    int maxColumn() const { return m_columns - 1; }
    int maxRow() const { return m_rows - 1; }
    bool inBounds(int column, int row) const {
        return column >= 0 && row >= 0 && column < m_columns && row < m_rows;
    }
    // True when the bounds are the terrain's size.
    bool fits(const Terrain& terrain) const;

    bool selected(int column, int row) const { return inBounds(column, row) && m_flags[index(column, row)]; }
    void set(int column, int row, bool on) {
        if (inBounds(column, row))
            m_flags[index(column, row)] = on;
    }
    void clear() { std::fill(m_flags.begin(), m_flags.end(), std::uint8_t(0)); }

    // Row by row, as the cell commands visit them.
    std::span<const std::uint8_t> flags() const { return m_flags; }
    // Empty when nothing is selected.
    std::optional<CellRect> boundingRect() const;

private:
    std::size_t index(int column, int row) const {
        return std::size_t(row) * std::size_t(m_columns) + column;
    }

    int m_columns;
    int m_rows;
    std::vector<std::uint8_t> m_flags;
};

} // namespace kp
