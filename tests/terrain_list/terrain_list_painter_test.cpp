// Pixels of the composed terrain list.

#include "list_test_document.h"
#include "terrain_list/terrain_list_painter.h"

#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

#include <ostream>

namespace kp {
namespace {

using test::paletteColour;

// Paints small terrain lists into an image and checks single pixels, bounding boxes and colour
// counts against positions worked out by hand. Each pixel test sets up a document, selection and
// geometry through a shared fixture, whose paint() runs paintTerrainList and returns the picture.
// The fixture hands its geometry to the painter, which writes visibleItemCount there, so tests
// read that count only after painting. With the default geometry slots are 152 rows apart, with a
// thumbnail area 128 rows high and the caption below it. Tiles get palette colours that differ
// from the list's own, so a pixel's colour tells what drew it.
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGrey = qRgb(128, 128, 128);
// Magenta is neither a list colour nor a palette entry (those have blue 200, the key colour blue
// 0), so a pixel that still has it was not touched by the painter.
const QRgb kUnpainted = qRgb(255, 0, 255);

// Grows the box by one pixel at a time. The null QRect it starts from is the neutral element of
// the union, so a colour that does not occur gives a null rectangle.
QRect boundingBoxOf(const QImage& image, QRgb colour) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Compares whole QRgb values, alpha included. That works because qRgb and an RGB32 image's pixel()
// both give alpha 255.
int countOf(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

// Does not derive from testing::Test, so that plain tests and value-parameterised ones can both
// mix it in without ending up with two Test bases.
class PainterFixture {
protected:
    explicit PainterFixture(bool topDown = true) : doc(test::paletteDocument(topDown)) {
        // A pixel size keeps the text height independent of the screen's resolution.
        look.font.setPixelSize(12);
    }

    // The size of the image stands for the size of the list, and first is the terrain in the top
    // slot. The image is filled with kUnpainted beforehand so that gaps in the painting can be
    // found.
    QImage paint(int width, int height, int first = 0) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(kUnpainted);
        paintTerrainList(image, doc, selection, geometry, first, look);
        return image;
    }

    KpDocument doc;
    // Current terrain 0 with extent 0: the first item is highlighted unless a test changes this.
    // Tests that want no highlight set current to the number of terrains or more.
    TerrainSelection selection{0, 0};
    ListGeometry geometry;
    TerrainListLook look{QColor(Qt::white), QColor(Qt::black), QFont()};
};

class TerrainListPainter : public PainterFixture, public testing::Test {};

// Full size: 2 x 2 cells, ground and top patterns strewn with both palette entries of the key colour.
class FullSizeThumbnail : public PainterFixture, public testing::TestWithParam<bool> {
protected:
    // GetParam() is static, so it can be called here although the TestWithParam base is
    // constructed only after PainterFixture.
    FullSizeThumbnail() : PainterFixture(GetParam()) {}
};

// Recomputes each of the 64 x 64 thumbnail pixels from the two patterns. pictureTile stores rows
// in the document's order, so both row orders must give the same picture.
TEST_P(FullSizeThumbnail, ShowsTopOverGroundWithKeyColourSeeThrough) {
    using Picture = std::function<std::uint8_t(int, int)>;
    // Non-key pixels use indices 1 to 200, which can hit 77 as well: at (19, 13), 19 * 7 + 13 * 11
    // = 276, and 1 + 276 % 200 = 77. The check below therefore compares colours, not indices.
    const Picture ground = [](int x, int y) -> std::uint8_t {
        return (x * y) % 5 == 0 ? (x % 2 ? test::kKeyIndex : test::kOtherKeyIndex)
                                : 1 + (x * 7 + y * 11) % 200;
    };
    // Non-key pixels use indices 201 to 250, apart from the ground's range, so the colour shows
    // which layer a pixel came from.
    const Picture top = [](int x, int y) -> std::uint8_t {
        return (x + y) % 3 == 0 ? (y % 2 ? test::kKeyIndex : test::kOtherKeyIndex) : 201 + (x + 2 * y) % 50;
    };
    // Cell (0, 0) ground only, (1, 0) both layers, (0, 1) top only, (1, 1) no tiles.
    const Picture none;
    // Ground first, then top, with cells numbered row by row: cell 1 is (1, 0) and cell 2 is (0,
    // 1). An empty function tests false and leaves the cell's layer as blank() made it.
    const Picture layers[4][2] = {{ground, none}, {ground, top}, {none, top}, {none, none}};
    Terrain terrain = Terrain::blank(2, 2);
    for (int cell = 0; cell < 4; ++cell) {
        if (layers[cell][0])
            terrain.ground[std::size_t(cell)] = test::addTile(doc, test::pictureTile(doc, layers[cell][0]));
        if (layers[cell][1])
            terrain.top[std::size_t(cell)] = test::addTile(doc, test::pictureTile(doc, layers[cell][1]));
    }
    doc.terrains.push_back(terrain);

    const QImage image = paint(200, 160);
    const QRgb key = qRgb(88, 0, 0);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int cell = (y / 32) * 2 + x / 32;
            // What lies under the thumbnail shows through: the frame's left column, else the highlight.
            QRgb expected = x == 0 ? kGrey : kBlue;
            // Top before ground: the first layer whose colour is not the key colour wins, and if
            // neither has one the colour from under the thumbnail stays.
            for (const Picture& layer : {layers[cell][1], layers[cell][0]}) {
                if (layer && paletteColour(layer(x % 32, y % 32)) != key) {
                    expected = paletteColour(layer(x % 32, y % 32));
                    break;
                }
            }
            ASSERT_EQ(image.pixel(x, y), expected) << "at " << x << ", " << y;
        }
    }
    // Column 64 and row 64 are the first ones outside the 64 x 64 thumbnail, so the highlight has
    // to begin again there.
    EXPECT_EQ(image.pixel(100, 50), kBlue);
    EXPECT_EQ(image.pixel(64, 10), kBlue);
    EXPECT_EQ(image.pixel(10, 64), kBlue);
}

INSTANTIATE_TEST_SUITE_P(RowOrders, FullSizeThumbnail, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TopDown" : "BottomUp");
                         });

// Scaled: a 2 x 8 terrain shrinks by half, so every cell becomes a 16 x 16 block.
class ScaledThumbnail : public PainterFixture, public testing::TestWithParam<bool> {
protected:
    ScaledThumbnail() : PainterFixture(GetParam()) {}
};

// The upper half of each tile is index 10 + cell and the lower half 110 + cell, so a flipped tile
// or a misplaced cell changes the colour. Indices run over 10 to 25 and 110 to 125, clear of both
// key entries.
TEST_P(ScaledThumbnail, EachCellLandsInItsShrunkBlockTheRightWayUp) {
    Terrain terrain = Terrain::blank(2, 8);
    for (int cell = 0; cell < 16; ++cell)
        terrain.ground[std::size_t(cell)] =
            test::addTile(doc, test::pictureTile(doc, [cell](int, int y) {
                              return std::uint8_t(y < 16 ? 10 + cell : 110 + cell);
                          }));
    doc.terrains.push_back(terrain);
    selection.current = 1; // nothing highlighted

    const QImage image = paint(152, 152);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 32; ++x) {
            // For example, (17, 20) lies in cell 1 * 2 + 1 = 3, and 20 % 16 = 4 is in the upper
            // half, so index 13 is expected.
            const int cell = (y / 16) * 2 + x / 16;
            const int expected = (y % 16 < 8 ? 10 : 110) + cell;
            ASSERT_EQ(image.pixel(x, y), paletteColour(expected)) << "at " << x << ", " << y;
        }
        // Column 32 is the first one right of the two 16-pixel blocks; a colour here would mean
        // that the scaled picture spills over.
        ASSERT_EQ(image.pixel(32, y), kWhite) << "right of the thumbnail, row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(RowOrders, ScaledThumbnail, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TopDown" : "BottomUp");
                         });

// Terrain 0 is the current one, so wherever no layer draws the blue highlight must show.
TEST_F(TerrainListPainter, ScaledThumbnailKeepsKeyColourAndTilelessCellsSeeThrough) {
    const TileRef solid = test::addSolidTile(doc, 30);
    const TileRef other = test::addSolidTile(doc, 40);
    const TileRef key = test::addSolidTile(doc, test::kKeyIndex);
    const TileRef otherKey = test::addSolidTile(doc, test::kOtherKeyIndex);
    // 5 x 3 cells in a 152-pixel list: scaled by 0.95. Row 0 tries every layer combination.
    Terrain terrain = Terrain::blank(5, 3);
    terrain.ground[1] = solid;
    terrain.top[1] = key; // keyed top over ground
    terrain.ground[2] = otherKey;
    terrain.ground[3] = solid;
    terrain.top[3] = other;
    terrain.top[4] = other;
    // Cell 5 is the first cell of row 1 in a terrain 5 wide. The bank holds four tiles, so
    // reference 99 is past its end.
    terrain.ground[5] = TileRef(99); // not in the bank: draws nothing
    doc.terrains.push_back(terrain);

    const QImage image = paint(152, 152);
    // Cell centres: (32 c + 16) * 0.95.
    const int centres[5] = {15, 46, 76, 106, 137};
    const QRgb expected[5] = {kBlue, paletteColour(30), kBlue, paletteColour(40), paletteColour(40)};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(image.pixel(centres[c], 15), expected[c]) << "cell " << c;
    EXPECT_EQ(image.pixel(15, 46), kBlue) << "cell with a reference outside the bank";
    // Looks at the whole image, since scaling could let the key colour through at cell edges that
    // the centre probes miss.
    EXPECT_EQ(countOf(image, qRgb(88, 0, 0)), 0);
}

// Terrain size in cells, list width and slot pitch in pixels, and the thumbnail size expected from
// them.
struct SizeCase {
    int terrainWidth, terrainHeight;
    int listWidth, pitch;
    QSize shown;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SizeCase.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.terrainWidth << "x" << c.terrainHeight << " cells in a list " << c.listWidth << " wide";
}

class ThumbnailSize : public PainterFixture, public testing::TestWithParam<SizeCase> {};

TEST_P(ThumbnailSize, PictureCoversTheScaledSizeAtTheSlotsCorner) {
    const SizeCase& c = GetParam();
    doc.terrains.push_back(test::filledTerrain(c.terrainWidth, c.terrainHeight, test::addSolidTile(doc, 50)));
    // The thumbnail area is 24 rows lower than the pitch; those rows are left for the caption.
    geometry = {c.pitch, c.pitch - 24, 0};
    selection.current = 1;
    // Ten rows more than the slot, so that a picture too tall for it would show in the bounding
    // box instead of being cut off.
    const QImage image = paint(c.listWidth, c.pitch + 10);
    EXPECT_EQ(boundingBoxOf(image, paletteColour(50)), QRect(QPoint(0, 0), c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ThumbnailSize,
    testing::Values(SizeCase{4, 3, 152, 152, {128, 96}}, SizeCase{4, 4, 152, 152, {128, 128}},
                    SizeCase{5, 3, 152, 152, {152, 91}}, SizeCase{5, 3, 197, 152, {160, 96}},
                    SizeCase{2, 8, 152, 152, {32, 128}}, SizeCase{1, 5, 152, 152, {26, 128}},
                    SizeCase{255, 255, 152, 152, {128, 128}}, SizeCase{3, 2, 100, 100, {96, 64}},
                    SizeCase{4, 2, 100, 100, {100, 50}}));

// Slot i has its frame from row 152 i - 1 to 152 i + 128 and its highlight, if selected, from 152
// i - 1 to 152 i + 150. The probes sit on both sides of these edges, at columns away from the
// caption text.
TEST_F(TerrainListPainter, HighlightAndFrameOfEachSlot) {
    for (int i = 0; i < 3; ++i)
        doc.terrains.push_back(Terrain::blank(1, 1));
    // Current 1 with extent 1 selects terrains 1 and 2.
    selection = {1, 1};
    const QImage image = paint(200, 3 * 152 + 10);

    // Slot 0, not selected: frame rows -1 (cut off) and 128, columns 0 and 199.
    EXPECT_EQ(image.pixel(100, 0), kWhite);
    EXPECT_EQ(image.pixel(100, 128), kGrey);
    EXPECT_EQ(image.pixel(0, 60), kGrey);
    EXPECT_EQ(image.pixel(199, 60), kGrey);
    EXPECT_EQ(image.pixel(100, 60), kWhite);
    EXPECT_EQ(image.pixel(190, 150), kWhite);
    // Slot 1, selected: highlight rows 151 ... 302, frame rows 151 and 280.
    for (int y : {151, 280})
        EXPECT_EQ(image.pixel(100, y), kGrey) << "row " << y;
    // The frame covers the highlight in the last column, but only down to its bottom row 280; at
    // row 290 the same column is blue.
    EXPECT_EQ(image.pixel(199, 200), kGrey);
    EXPECT_EQ(image.pixel(198, 200), kBlue);
    EXPECT_EQ(image.pixel(100, 152), kBlue);
    EXPECT_EQ(image.pixel(100, 279), kBlue);
    EXPECT_EQ(image.pixel(190, 281), kBlue);
    EXPECT_EQ(image.pixel(199, 290), kBlue);
    EXPECT_EQ(image.pixel(190, 302), kBlue);
    // Slot 2, selected too: its frame starts right under slot 1's highlight.
    EXPECT_EQ(image.pixel(190, 303), kGrey);
    EXPECT_EQ(image.pixel(190, 400), kBlue);
    EXPECT_EQ(image.pixel(190, 3 * 152 - 2), kBlue);
    EXPECT_EQ(image.pixel(190, 3 * 152 - 1), kWhite);
    // The image is ten rows taller than three slots, so this also requires the background under
    // the last item to be painted.
    EXPECT_EQ(countOf(image, kUnpainted), 0);
}

// With three terrains each parameter's current is 3 or more, the first value past the end
// included.
class NoCurrentTerrain : public PainterFixture, public testing::TestWithParam<TerrainSelection> {};

TEST_P(NoCurrentTerrain, HighlightsNothingButDrawsEveryItem) {
    for (int i = 0; i < 3; ++i)
        doc.terrains.push_back(test::filledTerrain(1, 1, test::addSolidTile(doc, std::uint8_t(60 + i))));
    selection = GetParam();
    const QImage image = paint(200, 3 * 152);
    EXPECT_EQ(countOf(image, kBlue), 0);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(image.pixel(5, slot * 152 + 5), paletteColour(60 + slot));
        EXPECT_EQ(image.pixel(100, slot * 152 + 128), kGrey);
    }
}

INSTANTIATE_TEST_SUITE_P(Selections, NoCurrentTerrain,
                         testing::Values(TerrainSelection{3, 0}, TerrainSelection{4, 2},
                                         TerrainSelection{50, 0}),
                         [](const testing::TestParamInfo<TerrainSelection>& info) {
                             // Test names may hold only letters, digits and underscores, hence a
                             // name such as Current4Extent2.
                             return "Current" + std::to_string(info.param.current) + "Extent" +
                                    std::to_string(info.param.extent);
                         });

struct SlotCase {
    int first;
    int shownCount; // terrains first ... first + shownCount - 1 get a slot
};

void PrintTo(const SlotCase& c, std::ostream* os) {
    *os << "first " << c.first;
}

class VisibleSlots : public PainterFixture, public testing::TestWithParam<SlotCase> {};

// Ten terrains, room for four whole slots and part of a fifth.
TEST_P(VisibleSlots, DrawsOneSlotMoreThanFitsWhileTerrainsLast) {
    // The image has 4 * 152 + 50 = 658 rows: slots start at 0, 152, 304, 456 and 608, and the last
    // of these is cut off. From terrain 7 only 7, 8 and 9 are left, so two slots stay empty.
    const SlotCase& c = GetParam();
    for (int i = 0; i < 10; ++i)
        doc.terrains.push_back(test::filledTerrain(1, 1, test::addSolidTile(doc, std::uint8_t(60 + i))));
    selection.current = 10;
    const QImage image = paint(200, 4 * 152 + 50, c.first);
    // Counts whole slots by height alone: it is 4 even when only three terrains are drawn.
    EXPECT_EQ(geometry.visibleItemCount, 4);
    for (int slot = 0; slot < 6; ++slot) {
        const int top = slot * 152;
        // Slot 5 would start at row 760, below the image, so the loop ends after the cut-off slot.
        if (top + 5 >= image.height())
            break;
        const bool shown = slot < c.shownCount;
        EXPECT_EQ(image.pixel(5, top + 5), shown ? paletteColour(60 + c.first + slot) : kWhite)
            << "slot " << slot;
        // Row top - 1 is the top row of a slot's frame. For slot 0 it lies above the image, so row
        // 0 is read instead and must be background.
        EXPECT_EQ(image.pixel(100, top - 1 < 0 ? 0 : top - 1), shown && slot > 0 ? kGrey : kWhite)
            << "slot " << slot;
    }
}

INSTANTIATE_TEST_SUITE_P(Firsts, VisibleSlots,
                         testing::Values(SlotCase{0, 5}, SlotCase{3, 5}, SlotCase{7, 3}));

// The blanks at both ends belong to the caption, so the comparison includes them.
TEST(TerrainCaption, SpacesEveryNumber) {
    const struct {
        int index, width, height;
        const char* caption;
    } cases[] = {{0, 1, 1, " 0 : 1 x 1 "}, {3, 12, 8, " 3 : 12 x 8 "}, {41, 255, 255, " 41 : 255 x 255 "}};
    for (const auto& c : cases)
        EXPECT_EQ(terrainCaption(c.index, Terrain::blank(c.width, c.height)), QString::fromLatin1(c.caption));
}

// Terrain 3 is painted in the top slot, so a caption that used the slot number instead of the
// terrain's index would read 0.
TEST_F(TerrainListPainter, CaptionGivesIndexAndSizeUnderTheThumbnail) {
    for (int i = 0; i < 3; ++i)
        doc.terrains.push_back(Terrain::blank(1, 1));
    doc.terrains.push_back(Terrain::blank(12, 8));
    selection.current = 4;
    const QImage image = paint(200, 200, 3);

    QImage expected(200, 200, QImage::Format_RGB32);
    expected.fill(kWhite);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&expected);
        painter.setFont(look.font);
        painter.setPen(Qt::black);
        // drawText takes the baseline; adding the ascent puts the top of the text line at row 129,
        // right under the frame.
        painter.drawText(QPoint(0, 129 + painter.fontMetrics().ascent()), QStringLiteral(" 3 : 12 x 8 "));
    }
    // Everything under the frame's bottom row (128) is the caption on the background.
    const QImage strip = image.copy(0, 129, 200, 71);
    // Guards the comparison below, which two empty strips would pass too.
    EXPECT_GT(200 * 71 - countOf(strip, kWhite), 0) << "the caption draws something";
    EXPECT_EQ(strip, expected.copy(0, 129, 200, 71));
}

// The document has no terrains, so the painter shows the invitation text in place of slots.
TEST_F(TerrainListPainter, InvitationFillsOnlyTheTwoTopLeftLines) {
    // Any value but 0 serves: the test sees whether painting an empty list overwrites it.
    geometry.visibleItemCount = 3;
    const QImage image = paint(300, 200);
    // Passing the image makes the metrics use its resolution, the one the text was drawn at.
    const QFontMetrics metrics(look.font, &image);
    const int lineSpacing = metrics.lineSpacing();
    const int longest =
        std::max(metrics.horizontalAdvance(QStringLiteral("Please drop a KP file here, or")),
                 metrics.horizontalAdvance(QStringLiteral("add bitmap data to the tile list.")));
    int firstLine = 0, secondLine = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == kWhite)
                continue;
            ASSERT_LT(y, 2 * lineSpacing) << "text below the two lines at " << x << ", " << y;
            // One pixel of slack, since a glyph's ink can reach slightly past its advance width.
            ASSERT_LE(x, longest + 1) << "text right of the lines at " << x << ", " << y;
            (y < lineSpacing ? firstLine : secondLine) += 1;
        }
    }
    EXPECT_GT(firstLine, 0);
    EXPECT_GT(secondLine, 0);
    EXPECT_EQ(geometry.visibleItemCount, 3) << "an empty list counts no slots";
}

struct SmallCase {
    int pitch;
    int listWidth;
    bool tilesDrawn;
};

void PrintTo(const SmallCase& c, std::ostream* os) {
    *os << "pitch " << c.pitch << " in a list " << c.listWidth << " wide";
}

class SmallThumbnail : public PainterFixture, public testing::TestWithParam<SmallCase> {};

// The area is pitch - 24 rows high: pitch 33 leaves 9 and draws no tiles, pitch 34 leaves 10 and
// does. The terrain is the current one, but the highlight's blue is not the tile's colour.
TEST_P(SmallThumbnail, TilesNeedATenPixelThumbnailArea) {
    const SmallCase& c = GetParam();
    doc.terrains.push_back(test::filledTerrain(1, 1, test::addSolidTile(doc, 70)));
    geometry = {c.pitch, c.pitch - 24, 0};
    const QImage image = paint(c.listWidth, c.pitch);
    EXPECT_EQ(countOf(image, paletteColour(70)) > 0, c.tilesDrawn);
    EXPECT_EQ(image.pixel(c.listWidth - 1, 1), kGrey) << "the frame is drawn either way";
}

INSTANTIATE_TEST_SUITE_P(Pitches, SmallThumbnail,
                         testing::Values(SmallCase{25, 20, false}, SmallCase{33, 33, false},
                                         SmallCase{34, 34, true}, SmallCase{100, 100, true}));

} // namespace
} // namespace kp
