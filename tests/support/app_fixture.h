#pragma once

// A small tileset for the main window's tests, written to a temporary file, and the colours its
// cells should show, worked out from the tiles and palette alone.

#include "support/kp_bytes.h"

#include <QFile>
#include <QRgb>
#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace kptest {

// Palette entry i is (red, green, blue) = (255 - i, seed, i); entries 0 and 200 are the see-through
// colour red 88, green 0, blue 0, so keying must go by colour and not by index.
inline QRgb fixtureColour(int index, int seed = 1) {
    if (index == 0 || index == 200)
        return qRgb(88, 0, 0);
    return qRgb(255 - index, seed, index);
}

inline std::vector<std::uint8_t> withFixturePalette(std::vector<std::uint8_t> file) {
    // The palette starts after magic, word, counts, "BMIF" and the 40-byte header.
    for (int i = 0; i < 256; ++i) {
        const QRgb c = fixtureColour(i);
        file[60 + 4 * std::size_t(i)] = std::uint8_t(qBlue(c));
        file[61 + 4 * std::size_t(i)] = std::uint8_t(qGreen(c));
        file[62 + 4 * std::size_t(i)] = std::uint8_t(qRed(c));
    }
    return file;
}

// Tile k: a diagonal pattern of indices with a see-through band (index 0 and 200) in the top tiles.
inline kp::Tile fixtureTile(int k, bool seeThrough) {
    kp::Tile t;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int index = 1 + (x + 2 * y + 17 * k) % 190;
            if (seeThrough && x >= 8 && x < 24)
                index = (y % 2) ? 0 : 200;
            t[std::size_t(y * 32 + x)] = std::uint8_t(index);
        }
    return t;
}

// Terrain 0: 4 x 3, terrain 1: 3 x 2, terrain 2: 20 x 2. Ground tiles 0-3 everywhere but one empty cell;
// top tiles 4-5 in places; a few attributes.
inline FileSpec fixtureSpec(std::uint32_t word = 0) {
    FileSpec s;
    s.word = word;
    for (int k = 0; k < 6; ++k)
        s.tiles.push_back(fixtureTile(k, k >= 4));
    kp::Terrain a = kp::Terrain::blank(4, 3);
    for (std::size_t i = 0; i < a.cellCount(); ++i)
        a.ground[i] = kp::TileRef(i % 4);
    a.ground[5] = kp::kNoTile;
    a.top[1] = 4;
    a.top[6] = 5;
    a.attributes[2] = 3;
    kp::Terrain b = kp::Terrain::blank(3, 2);
    for (std::size_t i = 0; i < b.cellCount(); ++i)
        b.ground[i] = kp::TileRef(3 - i % 4);
    b.top[0] = 5;
    kp::Terrain c = kp::Terrain::blank(20, 2);
    for (std::size_t i = 0; i < c.cellCount(); ++i)
        c.ground[i] = kp::TileRef(i % 3);
    s.terrains = {a, b, c};
    return s;
}

// A file's bytes; empty when it cannot be read.
inline std::vector<std::uint8_t> fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    return {all.begin(), all.end()};
}

inline std::string writeFixture(const QTemporaryDir& dir, const char* name,
                                const std::vector<std::uint8_t>& bytes) {
    const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return path;
}

// What cell pixel (x, y) of a terrain shows with both layers on: the top pixel unless it is the
// see-through colour, else the ground pixel, else the background.
inline QRgb expectedCellPixel(const FileSpec& s, const kp::Terrain& t, int x, int y, QRgb background) {
    const std::size_t cell = t.cellIndex(x / 32, y / 32);
    const std::size_t inTile = std::size_t((y % 32) * 32 + x % 32);
    const QRgb see = qRgb(88, 0, 0);
    if (t.top[cell] >= 0) {
        const QRgb c = fixtureColour(s.tiles[std::size_t(t.top[cell])][inTile]);
        if (c != see)
            return c;
    }
    if (t.ground[cell] >= 0)
        return fixtureColour(s.tiles[std::size_t(t.ground[cell])][inTile]);
    return background;
}

} // namespace kptest
