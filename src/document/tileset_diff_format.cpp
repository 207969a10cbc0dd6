// The two forms kptool diff prints: lines a reviewer reads, and JSON for scripts.

#include "document/tileset_diff.h"

#include <algorithm>
#include <map>

namespace kp {

namespace {

// All four bounds are inclusive, so a single cell has left equal to right and top equal to bottom.
struct CellRect {
    int left, top, right, bottom;
};

// Cells in row order as rectangles: runs of a row, stacked while the rows below repeat the same run.
std::vector<CellRect> rectangles(const std::vector<CellAt>& cells) {
    // A rectangle goes to done once the next row fails to repeat its run. Cells 3,1 4,1 3,2 4,2
    // and 3,3 give the run 3 to 4 in rows 1 and 2, which becomes one rectangle, and the run 3 to 3
    // in row 3, which starts another.
    std::vector<CellRect> done;
    std::map<std::pair<int, int>, CellRect> open; // by (left, right), reaching the row before
    // Starts at -2 so that row 0 is not taken for the row after it.
    int openRow = -2;
    const auto flush = [&done](std::map<std::pair<int, int>, CellRect>& rects) {
        for (const auto& [key, rect] : rects)
            done.push_back(rect);
        rects.clear();
    };
    for (std::size_t k = 0; k < cells.size();) {
        const int row = cells[k].row;
        if (row != openRow + 1)
            flush(open);
        std::map<std::pair<int, int>, CellRect> next;
        while (k < cells.size() && cells[k].row == row) {
            std::size_t e = k + 1;
            while (e < cells.size() && cells[e].row == row && cells[e].column == cells[e - 1].column + 1)
                ++e;
            const auto key = std::make_pair(cells[k].column, cells[e - 1].column);
            CellRect rect{key.first, row, key.second, row};
            // A run with exactly the same columns extends the rectangle above. Taking that one out
            // of open leaves there just those that have ended, which the flush after the row
            // writes out.
            if (auto it = open.find(key); it != open.end()) {
                rect.top = it->second.top;
                open.erase(it);
            }
            next[key] = rect;
            k = e;
        }
        flush(open);
        open = std::move(next);
        openRow = row;
    }
    flush(open);
    // Rectangles are finished in the order they end, so a tall one can come after shorter ones
    // that began lower; sorting puts them back in reading order.
    std::sort(done.begin(), done.end(), [](const CellRect& a, const CellRect& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return done;
}

std::string size(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

// Each rectangle is written after a space as its first corner, plus the opposite corner when it
// spans more than one cell, for example 3,1-4,2. At most eight are shown, while the count that
// diffText prints covers all the cells.
std::string cellList(const std::vector<CellAt>& cells) {
    constexpr std::size_t kShown = 8;
    const std::vector<CellRect> rects = rectangles(cells);
    std::string out;
    for (std::size_t k = 0; k < rects.size() && k < kShown; ++k) {
        const CellRect& r = rects[k];
        out += ' ' + std::to_string(r.left) + ',' + std::to_string(r.top);
        if (r.right != r.left || r.bottom != r.top)
            out += '-' + std::to_string(r.right) + ',' + std::to_string(r.bottom);
    }
    if (rects.size() > kShown)
        out += " ...";
    return out;
}

// Palette entries as runs: "3, 17-20".
std::string entryList(const std::vector<int>& entries) {
    // For 3, 17, 18, 19, 20 the first run ends at once and gives 3; the second starts at k = 1,
    // stops at e = 5 and gives 17-20. Entries have to be in ascending order for their runs to be
    // found.
    std::string out;
    for (std::size_t k = 0; k < entries.size();) {
        std::size_t e = k + 1;
        while (e < entries.size() && entries[e] == entries[e - 1] + 1)
            ++e;
        out += (out.empty() ? "" : ", ") + std::to_string(entries[k]);
        if (e - 1 > k)
            out += '-' + std::to_string(entries[e - 1]);
        k = e;
    }
    return out;
}

std::string cellsJson(const std::vector<CellAt>& cells) {
    std::string out = "[";
    for (std::size_t k = 0; k < cells.size(); ++k)
        out +=
            (k ? ", [" : "[") + std::to_string(cells[k].column) + ", " + std::to_string(cells[k].row) + ']';
    return out + ']';
}

std::string indexJson(int index) {
    return index < 0 ? "null" : std::to_string(index);
}

} // namespace

std::string diffText(const TilesetDiff& d) {
    std::string out;
    if (!d.palette.empty())
        out += "palette: " + std::to_string(d.palette.size()) +
               (d.palette.size() == 1 ? " entry changed: " : " entries changed: ") + entryList(d.palette) +
               '\n';
    if (d.terrainType)
        out += std::string("terrain type: ") + terrainTypeName(d.terrainType->first) + " -> " +
               terrainTypeName(d.terrainType->second) + '\n';
    for (const TerrainChange& c : d.terrains) {
        if (c.newIndex < 0) {
            out += "terrain " + std::to_string(c.oldIndex) + ": removed (" + size(c.oldWidth, c.oldHeight) +
                   ")\n";
            continue;
        }
        if (c.oldIndex < 0) {
            out +=
                "terrain " + std::to_string(c.newIndex) + ": added (" + size(c.newWidth, c.newHeight) + ")\n";
            continue;
        }
        std::string name = "terrain " + std::to_string(c.oldIndex);
        if (c.moved)
            out += name + ": moved to " + std::to_string(c.newIndex) + '\n';
        // Tested apart from moved, so the name takes on the new index whenever it differs. This
        // comes after the move line, which states that index itself.
        if (c.newIndex != c.oldIndex)
            name += " (now " + std::to_string(c.newIndex) + ")";
        if (c.resized())
            out += name + ": size " + size(c.oldWidth, c.oldHeight) + " -> " + size(c.newWidth, c.newHeight) +
                   '\n';
        // A resized terrain has empty lists here, so no cell lines follow its size line.
        const std::pair<const char*, const std::vector<CellAt>*> layers[] = {
            {"ground", &c.ground}, {"top", &c.top}, {"attribute", &c.attributes}};
        for (const auto& [layer, cells] : layers)
            if (!cells->empty())
                out += name + ": " + layer + " differs in " + std::to_string(cells->size()) +
                       (cells->size() == 1 ? " cell:" : " cells:") + cellList(*cells) + '\n';
    }
    return out;
}

std::string diffJson(const TilesetDiff& d) {
    std::string out = std::string("{\"same\": ") + (d.same() ? "true" : "false") + ", \"palette\": [";
    for (std::size_t k = 0; k < d.palette.size(); ++k)
        out += (k ? ", " : "") + std::to_string(d.palette[k]);
    out += "], \"terrain_type\": ";
    // The types are written as their settled numbers, not their names, and as null when they
    // agree.
    out += d.terrainType ? '[' + std::to_string(d.terrainType->first) + ", " +
                               std::to_string(d.terrainType->second) + ']'
                         : std::string("null");
    out += ", \"terrains\": [";
    for (std::size_t k = 0; k < d.terrains.size(); ++k) {
        const TerrainChange& c = d.terrains[k];
        out += (k ? ", " : "") + std::string("{\"old\": ") + indexJson(c.oldIndex) +
               ", \"new\": " + indexJson(c.newIndex);
        // The keys that follow tell the kind of change: size for a resized terrain, the three cell
        // lists for a pair of equal size, and neither for an added or removed one, whose missing
        // side is null in old or new.
        if (c.resized())
            out += ", \"size\": [[" + std::to_string(c.oldWidth) + ", " + std::to_string(c.oldHeight) +
                   "], [" + std::to_string(c.newWidth) + ", " + std::to_string(c.newHeight) + "]]";
        else if (c.oldIndex >= 0 && c.newIndex >= 0)
            out += ", \"ground\": " + cellsJson(c.ground) + ", \"top\": " + cellsJson(c.top) +
                   ", \"attr\": " + cellsJson(c.attributes);
        out += '}';
    }
    return out + "]}\n";
}

} // namespace kp
