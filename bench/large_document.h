#pragma once

// The large tileset the file benchmarks use: 30,000 tiles of noise and 400 terrains of 40 x 40 cells
// referring to them at random, about 34 MB as a file.

#include "document/kp_document.h"

#include <filesystem>
#include <random>

namespace kpbench {

inline kp::KpDocument largeDocument() {
    kp::KpDocument doc;
    doc.bitmapInfo.header = kp::BitmapInfo::editorHeader();
    std::mt19937 rng(1);
    doc.tiles.resize(30000);
    for (std::size_t i = 0; i < doc.tiles.size(); ++i)
        for (auto& b : doc.tiles.edit(i))
            b = std::uint8_t(rng());
    std::uniform_int_distribution<int> ref(-1, 29999);
    for (int i = 0; i < 400; ++i) {
        kp::Terrain t = kp::Terrain::blank(40, 40);
        for (std::size_t c = 0; c < t.cellCount(); ++c) {
            t.ground[c] = kp::TileRef(ref(rng));
            t.top[c] = kp::TileRef(ref(rng));
        }
        doc.terrains.push_back(std::move(t));
    }
    return doc;
}

// A file a benchmark wrote, removed when the program ends: hold it in a static beside what made it.
struct RemovedAtExit {
    std::filesystem::path path;
    ~RemovedAtExit() { std::filesystem::remove(path); }
};

} // namespace kpbench
