#pragma once

#include "document/kp_document.h"
#include "document/status.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace kp {

enum class BmpLayer { Ground, Top };

// A rectangle of cells of a terrain: its first column and row and its size in cells.
struct CellRegion {
    int left = 0;
    int top = 0;
    int columns = 0;
    int rows = 0;
    friend bool operator==(const CellRegion&, const CellRegion&) = default;
};

// The cells a layer export covers: with clipBorder the smallest rectangle holding every selected cell,
// else the whole terrain. Empty when no cell is selected or the flags do not match the terrain.
std::optional<CellRegion> layerRegion(const Terrain& terrain, std::span<const std::uint8_t> selected,
                                      bool clipBorder);

// The file header, the info header and the colour table.
constexpr std::size_t kBmpHeaderBytes = 14 + 40 + 1024;

// One layer of the selected cells of a terrain as an 8-bit BMP: the document's palette byte for byte,
// each selected cell's tile (in the document's row order, top row first in the file) and palette
// index 0 for the other cells. selected holds one flag per cell, row by row. With clipBorder the
// picture covers the smallest rectangle of cells holding every selected cell, else the whole terrain.
// Empty when no cell is selected or the flags do not match the terrain.
std::vector<std::uint8_t> layerBmpBytes(const KpDocument& doc, const Terrain& terrain,
                                        std::span<const std::uint8_t> selected, BmpLayer layer,
                                        bool clipBorder);

// Writes the same bytes to a file a cell row at a time, through a temporary file, so a failure leaves
// any old file as it was. Fails without touching the file when there is nothing to export.
Status writeLayerBmp(const std::filesystem::path& path, const KpDocument& doc, const Terrain& terrain,
                     std::span<const std::uint8_t> selected, BmpLayer layer, bool clipBorder);

// The same layer as an 8-bit indexed PNG: the document's palette in order and exactly the indices the
// BMP holds. Empty when there is nothing to export.
std::vector<std::uint8_t> layerPngBytes(const KpDocument& doc, const Terrain& terrain,
                                        std::span<const std::uint8_t> selected, BmpLayer layer,
                                        bool clipBorder);
Status writeLayerPng(const std::filesystem::path& path, const KpDocument& doc, const Terrain& terrain,
                     std::span<const std::uint8_t> selected, BmpLayer layer, bool clipBorder);

// Whether a file name asks for a PNG rather than a BMP: it ends in ".png", in any case.
bool namesPng(const std::filesystem::path& path);

} // namespace kp
