// Inputs and measurements for the comparison scripts (convert_vs_cp.sh, import_vs_imagemagick.sh,
// merge_vs_cp.sh, similar_vs_cp.sh):
//   kp_bench_tool large OUT.kp                   the large tileset of the benchmarks (large_document.h)
//   kp_bench_tool near OUT.kp                    the large tileset, every fifth tile a near copy of another
//   kp_bench_tool picture FILE.bmp PALETTE.ppm   a 4096 x 4096 true-colour picture and the default palette
//   kp_bench_tool photo FILE BITS                 a 4096 x 4096 photo-like picture of millions of colours, as
//                                                a PNG of 8 or 16 bits a channel or a 24-bit BMP (by FILE's
//                                                end)
//   kp_bench_tool kp A.kp B.kp                   two 30,000-tile files; B shares 28,000 tiles with A
//   kp_bench_tool decode FILE                    seconds for a plain decode of the picture (best of 3)
//   kp_bench_tool error PICTURE MAPPED.bmp       mean CIE76 colour error of a mapped picture
//   kp_bench_tool error PICTURE OUT.kp           the same for the terrain an import made

#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "large_document.h"
#include "palettes/builtin_palettes.h"
#include "palettes/dither.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// Smooth value noise: a random grid every `scale` pixels, blended smoothly between grid points.
class Noise {
public:
    Noise(int scale, unsigned seed) : m_scale(scale) {
        std::mt19937 rng(seed);
        m_grid.resize(std::size_t(kGrid * kGrid));
        for (float& v : m_grid)
            v = float(rng() % 10000) / 10000.0f;
    }
    float at(int x, int y) const {
        const float fx = float(x) / float(m_scale), fy = float(y) / float(m_scale);
        const int ix = int(fx), iy = int(fy);
        const float tx = smooth(fx - float(ix)), ty = smooth(fy - float(iy));
        const auto g = [this](int gx, int gy) {
            return m_grid[std::size_t((gy % kGrid) * kGrid + gx % kGrid)];
        };
        const float top = g(ix, iy) * (1 - tx) + g(ix + 1, iy) * tx;
        const float bottom = g(ix, iy + 1) * (1 - tx) + g(ix + 1, iy + 1) * tx;
        return top * (1 - ty) + bottom * ty;
    }

private:
    static float smooth(float t) { return t * t * (3 - 2 * t); }
    static constexpr int kGrid = 600;
    int m_scale;
    std::vector<float> m_grid;
};

// Something like an aerial view of land: grass, earth, rock and water with fine grain.
int makePicture(const char* path, const char* palettePath) {
    const int side = 4096;
    QImage image(side, side, QImage::Format_RGB32);
    const Noise broad(700, 1), mid(150, 2), fine(24, 3), grain(3, 4);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const float h = 0.6f * broad.at(x, y) + 0.3f * mid.at(x, y) + 0.1f * fine.at(x, y);
            const float g = grain.at(x, y) - 0.5f;
            float r, gr, b;
            if (h < 0.35f) { // water
                r = 20 + 60 * h;
                gr = 60 + 120 * h;
                b = 120 + 180 * h;
            } else if (h < 0.6f) { // grass
                r = 40 + 120 * (h - 0.35f);
                gr = 90 + 200 * (h - 0.35f);
                b = 30 + 60 * (h - 0.35f);
            } else if (h < 0.75f) { // earth
                r = 110 + 200 * (h - 0.6f);
                gr = 80 + 150 * (h - 0.6f);
                b = 50 + 80 * (h - 0.6f);
            } else { // rock
                r = gr = b = 110 + 300 * (h - 0.75f);
            }
            const auto c = [g](float v) { return std::clamp(int(v + 24 * g), 0, 255); };
            line[x] = qRgb(c(r), c(gr), c(b));
        }
    }
    if (!image.save(QString::fromLocal8Bit(path), "BMP"))
        return 1;
    // The palette as a 16 x 16 picture, the form ImageMagick's -remap takes.
    const kp::Palette palette = kp::LoadBuiltInPalette(kp::BuiltInPalette::Std);
    QImage swatches(16, 16, QImage::Format_RGB32);
    for (int k = 0; k < 256; ++k)
        swatches.setPixel(
            k % 16, k / 16,
            qRgb(palette[std::size_t(k)].red, palette[std::size_t(k)].green, palette[std::size_t(k)].blue));
    return swatches.save(QString::fromLocal8Bit(palettePath), "PPM") ? 0 : 1;
}

// Something like a photograph: soft light and shade in every channel of its own, and sensor grain that
// differs in each channel of each pixel, so that most pixels are colours of their own.
int makePhoto(const char* path, int bits) {
    const int side = 4096;
    const Noise light(900, 11), red(400, 12), green(300, 13), blue(500, 14), detail(40, 15);
    std::mt19937 rng(16);
    std::uniform_real_distribution<float> grain(-14.0f, 14.0f);
    QImage image(side, side, bits == 16 ? QImage::Format_RGBX64 : QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float l = 0.3f + 0.7f * light.at(x, y) + 0.2f * (detail.at(x, y) - 0.5f);
            const auto level = [&](const Noise& n) {
                return std::clamp((40.0f + 200.0f * n.at(x, y)) * l + grain(rng), 0.0f, 255.0f);
            };
            const float r = level(red), g = level(green), b = level(blue);
            if (bits == 16)
                image.setPixelColor(x, y,
                                    QColor::fromRgba64(quint16(r * 257), quint16(g * 257), quint16(b * 257)));
            else
                reinterpret_cast<QRgb*>(image.scanLine(y))[x] = qRgb(int(r), int(g), int(b));
        }
    }
    const QString name = QString::fromLocal8Bit(path);
    return image.save(name, name.endsWith(QLatin1String(".bmp")) ? "BMP" : "PNG") ? 0 : 1;
}

kp::KpDocument tileset(std::vector<kp::Tile> tiles, unsigned seed) {
    kp::KpDocument doc;
    doc.bitmapInfo.header = kp::BitmapInfo::editorHeader();
    doc.palette() = kp::LoadBuiltInPalette(kp::BuiltInPalette::Std);
    doc.tiles.append(tiles.data(), tiles.size());
    std::mt19937 rng(seed);
    // Every tile used once at least, then the rest of the cells at random.
    const int n = int(doc.tiles.size());
    int next = 0;
    for (int i = 0; i < 400; ++i) {
        kp::Terrain t = kp::Terrain::blank(40, 40);
        for (std::size_t c = 0; c < t.cellCount(); ++c) {
            t.ground[c] = kp::TileRef(next < n ? next++ : int(rng() % unsigned(n)));
            t.top[c] = rng() % 4 == 0 ? kp::TileRef(rng() % unsigned(n)) : kp::kNoTile;
        }
        doc.terrains.push_back(std::move(t));
    }
    return doc;
}

int makeKpFiles(const char* a, const char* b) {
    std::mt19937 rng(5);
    std::vector<kp::Tile> tilesA(30000);
    for (auto& t : tilesA)
        for (auto& p : t)
            p = std::uint8_t(rng());
    std::vector<kp::Tile> tilesB(tilesA.begin(), tilesA.begin() + 28000);
    std::shuffle(tilesB.begin(), tilesB.end(), rng);
    for (int i = 0; i < 2000; ++i) {
        kp::Tile t;
        for (auto& p : t)
            p = std::uint8_t(rng());
        tilesB.push_back(t);
    }
    kp::KpDocument docA = tileset(std::move(tilesA), 6), docB = tileset(std::move(tilesB), 7);
    return kp::writeKpFile(a, docA).ok() && kp::writeKpFile(b, docB).ok() ? 0 : 1;
}

int makeLargeFile(const char* path) {
    kp::KpDocument doc = kpbench::largeDocument();
    const kp::Status s = kp::writeKpFile(path, doc);
    if (!s.ok())
        std::fprintf(stderr, "kp_bench_tool: %s: %s\n", path, s.error().c_str());
    return s.ok() ? 0 : 1;
}

// The large tileset with every fifth tile a near copy of another: an earlier tile that is not itself a
// copy, with 1 to 16 of its pixels changed at random places.
int makeNearFile(const char* path) {
    kp::KpDocument doc = kpbench::largeDocument();
    std::mt19937 rng(8);
    const std::size_t count = doc.tiles.size();
    for (std::size_t i = 4; i < count; i += 5) {
        std::size_t original = rng() % i;
        original -= original % 5 == 4 ? 1 : 0;
        kp::Tile copy = doc.tiles[original];
        for (unsigned k = 1 + rng() % 16; k > 0; --k) {
            auto& pixel = copy[rng() % kp::kTileBytes];
            pixel = std::uint8_t(pixel + 1 + rng() % 255);
        }
        doc.tiles.edit(i) = copy;
    }
    const kp::Status s = kp::writeKpFile(path, doc);
    if (!s.ok())
        std::fprintf(stderr, "kp_bench_tool: %s: %s\n", path, s.error().c_str());
    return s.ok() ? 0 : 1;
}

int decode(const char* path) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer clock;
        clock.start();
        QImageReader::setAllocationLimit(512);
        QImageReader reader(QString::fromLocal8Bit(path));
        const QImage image = reader.read();
        if (image.isNull())
            return 1;
        best = std::min(best, double(clock.nsecsElapsed()) / 1e9);
    }
    std::printf("%.4f\n", best);
    return 0;
}

double distance(QRgb a, QRgb b) {
    const auto la = kp::cielab(std::uint8_t(qRed(a)), std::uint8_t(qGreen(a)), std::uint8_t(qBlue(a)));
    const auto lb = kp::cielab(std::uint8_t(qRed(b)), std::uint8_t(qGreen(b)), std::uint8_t(qBlue(b)));
    return std::sqrt(double((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                            (la[2] - lb[2]) * (la[2] - lb[2])));
}

int error(const char* picturePath, const char* mappedPath) {
    const QImage picture(QString::fromLocal8Bit(picturePath));
    if (picture.isNull())
        return 1;
    double sum = 0;
    const QString mapped = QString::fromLocal8Bit(mappedPath);
    if (mapped.endsWith(QLatin1String(".kp"))) {
        kp::KpDocument doc;
        if (!kp::readKpFile(mappedPath, doc).ok() || doc.terrains.size() != 1)
            return 1;
        const kp::Terrain& t = doc.terrains[0];
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const kp::Tile& tile = doc.tiles[std::size_t(t.ground[t.cellIndex(x / 32, y / 32)])];
                const kp::PaletteEntry& e = doc.palette()[tile[std::size_t((y % 32) * 32 + x % 32)]];
                sum += distance(picture.pixel(x, y), qRgb(e.red, e.green, e.blue));
            }
    } else {
        const QImage image(mapped);
        if (image.size() != picture.size())
            return 1;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                sum += distance(picture.pixel(x, y), image.pixel(x, y));
    }
    std::printf("%.4f\n", sum / (double(picture.width()) * picture.height()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "large") == 0)
        return makeLargeFile(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "near") == 0)
        return makeNearFile(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "picture") == 0)
        return makePicture(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "photo") == 0)
        return makePhoto(argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "kp") == 0)
        return makeKpFiles(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "decode") == 0)
        return decode(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "error") == 0)
        return error(argv[2], argv[3]);
    std::fprintf(stderr, "usage: see the comment at the top of bench_tool.cpp\n");
    return 2;
}
