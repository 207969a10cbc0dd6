#include "import_export/bitmap_import.h"

#include "palettes/builtin_palettes.h"
#include "pictures/file_names.h"
#include "pictures/png_stream.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace kp {

namespace {

constexpr PaletteEntry kEmptyEntry{0, 0, 0x58, 0};

int cellsFor(int pixels) {
    return (pixels + kTileSide - 1) / kTileSide;
}

PaletteEntry entryOf(QRgb c) {
    return {std::uint8_t(qBlue(c)), std::uint8_t(qGreen(c)), std::uint8_t(qRed(c)), 0};
}

// Cuts cell (c, r) of the picture into a tile, stored rows flipped when the document's rows run
// bottom-up. A picture still in its file is read one row of cells at a time, into one of two bands, so
// the next row can be read while this one is cut.
class CellCutter {
public:
    CellCutter(const Picture& picture, const Palette& palette, DitherMode mode, bool bottomUp)
        : m_picture(picture), m_palette(palette), m_cache(mode), m_bottomUp(bottomUp) {
        // Bound before the cells of a row are cut by more than one thread.
        m_cache.prepare(palette);
        if (picture.image.format() == QImage::Format_Indexed8) {
            m_table.fill(PaletteEntry{});
            const QList<QRgb> table = picture.image.colorTable();
            for (qsizetype i = 0; i < table.size() && i < 256; ++i)
                m_table[std::size_t(i)] = entryOf(table[i]);
        }
        if (picture.png)
            m_png = std::make_unique<PngStream>(*picture.png, picture.size);
        if (picture.rows) {
            m_file.setFileName(picture.rows->path);
            m_file.open(QIODevice::ReadOnly);
            for (QImage& band : m_bands)
                band = QImage(picture.size.width(), kTileSide, QImage::Format_RGB32);
        }
    }

    // Makes the pixel rows of cell row r ready; row r - 1 may be being cut meanwhile.
    void startRow(int r) {
        const int firstRow = r * kTileSide;
        if (m_png) {
            // Row r - 1 may still be being cut; the rows before it are done with.
            m_png->releaseRowsBefore(std::max(0, firstRow - kTileSide));
            m_png->waitForRows(std::min(m_picture.size.height(), firstRow + kTileSide));
            // A picture found damaged is refused: its cells are not worth cutting.
            m_skip[std::size_t(r % 2)] = m_png->damaged();
        }
        if (!m_picture.rows)
            return;
        const BmpRows& rows = *m_picture.rows;
        const int height = m_picture.size.height(), width = m_picture.size.width();
        const int count = std::min(kTileSide, height - firstRow);
        // Bottom-up files hold the band's rows together too, last row first.
        const int firstStored = rows.topDown ? firstRow : height - firstRow - count;
        m_bytes.resize(std::size_t(rows.rowBytes * count));
        const bool read = m_file.seek(rows.offset + rows.rowBytes * firstStored) &&
                          m_file.read(reinterpret_cast<char*>(m_bytes.data()), qint64(m_bytes.size())) ==
                              qint64(m_bytes.size());
        if (!read) // the file changed under us: what cannot be read shows as the see-through colour
            std::fill(m_bytes.begin(), m_bytes.end(), std::uint8_t(0));
        for (int k = 0; k < count; ++k) {
            const int stored = rows.topDown ? k : count - 1 - k;
            const std::uint8_t* in = m_bytes.data() + rows.rowBytes * stored;
            auto* out = reinterpret_cast<QRgb*>(m_bands[std::size_t(r % 2)].scanLine(k));
            for (int x = 0; x < width; ++x, in += 3)
                out[x] = read ? qRgb(in[2], in[1], in[0]) : 0xFF580000u;
        }
    }

    // Whether the picture turned out to be damaged while it was decoded.
    bool damaged() const { return m_png && m_png->damaged(); }

    // Cuts a cell of row r, made ready; cells apart may be cut by threads at once.
    void cut(int r, int column, Tile& tile) {
        if (m_skip[std::size_t(r % 2)])
            return;
        const int width = m_picture.size.width(), height = m_picture.size.height();
        const bool indexed = m_picture.image.format() == QImage::Format_Indexed8;
        const QImage& band = m_bands[std::size_t(r % 2)];
        for (int y = 0; y < kTileSide; ++y) {
            const int py = r * kTileSide + y;
            std::uint8_t* out = tile.data() + (m_bottomUp ? kTileSide - 1 - y : y) * kTileSide;
            const uchar* line = py >= height     ? nullptr
                                : m_picture.rows ? band.constScanLine(y)
                                : m_png          ? m_png->row(py)
                                                 : m_picture.image.constScanLine(py);
            PaletteEntry colours[kTileSide];
            for (int x = 0; x < kTileSide; ++x) {
                const int px = column * kTileSide + x;
                colours[x] = kEmptyEntry;
                if (line && px < width)
                    colours[x] =
                        indexed ? m_table[line[px]] : entryOf(reinterpret_cast<const QRgb*>(line)[px]);
                // The colours of a photograph are spread over the whole table: ask for each early.
                m_cache.prefetch(colours[x]);
            }
            for (int x = 0; x < kTileSide; ++x)
                out[x] = std::uint8_t(Dither(column * kTileSide + x, py, colours[x], m_palette, m_cache));
        }
    }

private:
    const Picture& m_picture;
    const Palette& m_palette;
    DitherCache m_cache;
    bool m_bottomUp;
    std::array<PaletteEntry, 256> m_table{};
    QFile m_file;
    std::array<QImage, 2> m_bands;
    std::vector<std::uint8_t> m_bytes;
    std::unique_ptr<PngStream> m_png;
    std::array<bool, 2> m_skip{}; // per band, as m_bands: the row's cells are not cut
};

// Runs work(row, column) for every cell, a row at a time: the row's cells shared out among as many threads
// as the cores given, then finished(row), alone, which may end the run by returning false. prepare(row)
// makes a row ready before any of its cells is worked on: the first alone, each further one by this
// thread while the others start on the row before. Half the threads take cells from the row's left end and
// half from its right, one after another until they meet, so each works along pixels it has just seen and
// none waits for a slower one. The helper threads live for the whole run: a thread started for each row would
// often wait on the core that started it for most of the row's few milliseconds.
void forEachCell(int rows, int columns, int cores, const std::function<void(int)>& prepare,
                 const std::function<void(int, int)>& work, const std::function<bool(int)>& finished) {
    const int threads = std::clamp(cores, 1, std::max(1, columns / 2));
    std::barrier sync(threads);
    std::atomic<bool> stop{false};
    // The columns not yet taken: [left, right) as left << 32 | right.
    std::atomic<std::uint64_t> open{0};
    const auto take = [&](bool fromLeft) {
        std::uint64_t range = open.load(std::memory_order_relaxed);
        for (;;) {
            const std::uint64_t left = range >> 32, right = range & 0xFFFFFFFFu;
            if (left >= right)
                return -1;
            const std::uint64_t rest = fromLeft ? (left + 1) << 32 | right : left << 32 | (right - 1);
            if (open.compare_exchange_weak(range, rest, std::memory_order_relaxed))
                return int(fromLeft ? left : right - 1);
        }
    };
    const auto share = [&](int t, int r) {
        for (int c = take(t % 2 == 0); c >= 0; c = take(t % 2 == 0))
            work(r, c);
    };
    std::vector<std::jthread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back([&, t] {
            for (int r = 0;; ++r) {
                sync.arrive_and_wait(); // the row is prepared, or the run is over
                if (stop.load(std::memory_order_relaxed))
                    return;
                share(t, r);
                sync.arrive_and_wait();
            }
        });
    if (rows > 0)
        prepare(0);
    for (int r = 0; r < rows; ++r) {
        open.store(std::uint64_t(columns), std::memory_order_relaxed);
        sync.arrive_and_wait();
        if (r + 1 < rows)
            prepare(r + 1);
        share(0, r);
        sync.arrive_and_wait();
        if (!finished(r))
            break;
    }
    stop.store(true, std::memory_order_relaxed);
    sync.arrive_and_wait();
}

} // namespace

Palette pictureDocumentPalette(const Palette& own) {
    Palette palette = own;
    palette[0] = kEmptyEntry;
    palette[1] = PaletteEntry{};
    return palette;
}

void choosePaletteByQuestions(KpDocument& doc, const Picture& picture, PaletteQuestions& questions) {
    if (picture.eightBit) {
        if (questions.askYesNo(
                {QCoreApplication::translate("kp::BitmapImport",
                                             "256 colors bitmap found. Use this BMP's palette for this KP?"),
                 QCoreApplication::translate("kp::BitmapImport", "Palette"), PromptIcon::None})) {
            doc.palette() = pictureDocumentPalette(picture.palette);
            return;
        }
        if (questions.askYesNo(
                {QCoreApplication::translate("kp::BitmapImport", "Use KKND2's official palette for this KP?"),
                 QCoreApplication::translate("kp::BitmapImport", "Palette"), PromptIcon::None})) {
            questions.choosePalette(doc.palette());
            return;
        }
    }
    questions.tell({QCoreApplication::translate("kp::BitmapImport", "We will use the default palette."),
                    QString(), PromptIcon::Information});
    doc.palette() = LoadBuiltInPalette(BuiltInPalette::Std);
}

AppendOutcome appendPictureTerrain(KpDocument& doc, const Picture& picture, DitherMode mode,
                                   OperationHost& host) {
    const int columns = cellsFor(picture.size.width()), rows = cellsFor(picture.size.height());
    const int cells = columns * rows;
    Terrain terrain = Terrain::blank(columns, rows);
    // Built aside and added whole, so the document is never half-changed while the event loop turns.
    // Cut straight into chunks of a tile bank of their own, which a document without tiles then takes
    // over whole instead of copying.
    TileBank tiles;
    std::vector<Tile*> tileAt;
    tileAt.reserve(std::size_t(cells));
    tiles.appendFilled(std::size_t(cells), [&tileAt](Tile* first, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k)
            tileAt.push_back(first + k);
    });
    // Dither gets a copy: nothing the event loop does can change it mid-picture.
    const Palette palette = doc.palette();
    CellCutter cutter(picture, palette, mode, doc.bitmapInfo.header.height > 0);
    const int first = doc.tileCount();
    bool complete = rows == 0;
    bool damaged = false;
    // A PNG decoded while it is cut keeps a core of its own: its decoding is the longest part.
    const int cores = int(std::thread::hardware_concurrency()) - (picture.png ? 1 : 0);
    forEachCell(
        rows, columns, cores, [&](int r) { cutter.startRow(r); },
        [&](int r, int c) { cutter.cut(r, c, *tileAt[std::size_t(r * columns + c)]); },
        [&](int r) {
            if (cutter.damaged()) {
                damaged = true;
                return false;
            }
            const int done = (r + 1) * columns;
            host.setCaption(
                QCoreApplication::translate("kp::BitmapImport", "Adding tiles %1/%2").arg(done).arg(cells));
            const bool go = host.turn();
            complete = go && r + 1 == rows;
            return go;
        });
    if (complete && cutter.damaged())
        damaged = true;
    if (damaged)
        return AppendOutcome::Damaged;
    if (!complete)
        return AppendOutcome::Stopped;
    for (int cell = 0; cell < cells; ++cell)
        terrain.ground[std::size_t(cell)] = TileRef(first + cell);
    doc.tiles.append(tiles);
    appendTerrain(doc.terrains, std::move(terrain));
    return AppendOutcome::Added;
}

int importPictures(KpDocument& doc, const QStringList& paths, ImportHost& host, DitherMode mode) {
    host.setCaption(QCoreApplication::translate("kp::BitmapImport", "Analyzing file"));
    int added = 0;
    for (const QString& chosen : paths) {
        const QString path = withoutQuotes(chosen);
        if (doc.terrains.empty())
            doc.bitmapInfo.header = BitmapInfo::editorHeader();
        const auto tooManyTiles = [&doc](QSize size) {
            return doc.tileCount() + std::int64_t(cellsFor(size.width())) * cellsFor(size.height()) >
                   kMaxTileCount;
        };
        Picture picture;
        std::optional<PromptMessage> failure;
        // A picture whose header alone says it needs more tiles than there is room for is refused before
        // its pixels are decoded (one too large each way is the loader's to refuse, as it does); the
        // decoded size is checked again.
        const std::optional<QSize> head = pictureHeadSize(path);
        if (head && head->width() <= kMaxPictureSide && head->height() <= kMaxPictureSide &&
            tooManyTiles(*head))
            picture.size = *head;
        else
            failure = loadPicture(path, picture, !host.showsPicture());
        const QSize size = picture.size;
        const std::int64_t cells = std::int64_t(cellsFor(size.width())) * cellsFor(size.height());
        if (!failure && tooManyTiles(size))
            failure = PromptMessage{
                QCoreApplication::translate("kp::BitmapImport",
                                            "The picture needs %1 tiles, but the KP file has room "
                                            "for only %2 more (it can hold 32768).")
                    .arg(cells)
                    .arg(kMaxTileCount - doc.tileCount()),
                QCoreApplication::translate("kp::BitmapImport", "Add tiles"), PromptIcon::Warning};
        if (failure) {
            if (!host.pictureFailed(path, *failure))
                break;
            continue;
        }
        if (doc.terrains.empty()) {
            doc.terrainType = kOstrel;
            host.decidePalette(doc, picture);
        }
        host.showPicture(picture.image,
                         QSize(cellsFor(size.width()) * kTileSide, cellsFor(size.height()) * kTileSide));
        const AppendOutcome outcome = appendPictureTerrain(doc, picture, mode, host);
        if (outcome == AppendOutcome::Damaged) {
            if (!host.pictureFailed(path, pictureLoadFailed()))
                break;
            continue;
        }
        if (outcome == AppendOutcome::Stopped)
            break;
        ++added;
    }
    return added;
}

} // namespace kp
