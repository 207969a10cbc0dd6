// Near tiles in the Tiles window's "Similar tiles": which tile a merge replaces, the pair's picture, and
// the window's list and Merge.

#include "support/near_tiles.h"
#include "tile_bank/similar_tiles.h"
#include "tile_bank/similar_tiles_view.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Pixel (x, y) of picture row y is index (x + 5y) % 64; entry i is red 4i, green 255 - i, blue 9.
kp::Tile rampTile() {
    kp::Tile t;
    for (int i = 0; i < int(kp::kTileBytes); ++i)
        t[std::size_t(i)] = std::uint8_t((i % 32 + 5 * (i / 32)) % 64);
    return t;
}

kp::KpDocument documentOf(std::vector<kp::Tile> tiles, std::int32_t height = -32) {
    kp::KpDocument doc;
    doc.bitmapInfo.header = kp::BitmapInfo::editorHeader();
    doc.bitmapInfo.header.height = height;
    for (int i = 0; i < 256; ++i)
        doc.palette()[std::size_t(i)] = {9, std::uint8_t(255 - i), std::uint8_t(4 * i), 0};
    for (const kp::Tile& t : tiles)
        doc.tiles.push_back(t);
    return doc;
}

QRgb colourOf(int index) {
    return qRgb(4 * index, 255 - index, 9);
}

kp::TileUses usesOf(std::vector<std::int32_t> ground, std::vector<std::int32_t> top) {
    kp::TileUses u;
    u.sameAs.resize(ground.size());
    for (std::size_t i = 0; i < ground.size(); ++i)
        u.sameAs[i] = std::int32_t(i);
    u.ground = std::move(ground);
    u.top = std::move(top);
    return u;
}

} // namespace

TEST(SimilarTiles, MergeReplacesTheTileWithFewerUses) {
    const kp::TileUses uses = usesOf({5, 1, 0, 2, 0}, {0, 3, 0, 2, 1});
    const struct {
        kp::NearTilePair pair;
        kp::TileMerge merge;
    } cases[] = {
        {{0, 1, 3}, {1, 0}}, // 5 uses against 4: the top layer's count too
        {{1, 2, 0}, {2, 1}}, // an unused tile goes
        {{2, 4, 9}, {2, 4}}, // the lower tile goes when it has fewer
        {{1, 3, 1}, {3, 1}}, // 4 and 4: the higher-numbered goes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pair.first << " " << c.pair.second);
        EXPECT_EQ(kp::mergeOfPair(c.pair, uses), c.merge);
    }
}

TEST(SimilarTiles, ThePictureShowsBothTilesAndTheirDifferingPixels) {
    const kp::Tile a = rampTile(), b = kptest::nearCopy(a, 0, 3); // pixels 0, 37 and 74 differ
    for (const std::int32_t height : {-32, 32}) {
        SCOPED_TRACE(height);
        const kp::KpDocument doc = documentOf({a, b}, height);
        const int scale = 2, side = 64;
        const QImage picture = kp::similarPairPicture(doc, {0, 1, 3}, scale);
        ASSERT_EQ(picture.size(), QSize(3 * side + 2 * kp::kPairGap, side));
        int marked = 0;
        for (int y = 0; y < side; ++y) {
            // A tile's stored row 0 is its top row with a negative height, its bottom row otherwise.
            const int stored = height < 0 ? y / scale : 31 - y / scale;
            for (int x = 0; x < side; ++x) {
                const std::size_t at = std::size_t(stored * 32 + x / scale);
                ASSERT_EQ(picture.pixel(x, y), colourOf(a[at])) << x << "," << y;
                ASSERT_EQ(picture.pixel(side + kp::kPairGap + x, y), colourOf(b[at])) << x << "," << y;
                const QRgb difference = picture.pixel(2 * (side + kp::kPairGap) + x, y);
                ASSERT_EQ(difference, a[at] != b[at] ? kp::kDifferenceMark : kp::kTileGridBackground);
                marked += difference == kp::kDifferenceMark;
            }
            EXPECT_EQ(picture.pixel(side, y), kp::kTileGridBackground) << "the gap";
        }
        EXPECT_EQ(marked, 3 * scale * scale);
    }
}

TEST(SimilarTilesView, ListsThePairsAndMergesTheChosenOne) {
    const kp::Tile base = rampTile();
    // 0 and 2 differ in 1 pixel, 0 and 1 in 4, 1 and 2 in 5; 3 differs from all in every pixel.
    kp::KpDocument doc = documentOf(
        {base, kptest::nearCopy(base, 1, 4), kptest::nearCopy(base, 0, 1), kptest::everyPixelChanged(base)});
    const kp::TileUses uses = usesOf({1, 0, 6, 1}, {0, 0, 0, 0});
    kp::SimilarTilesView w;
    EXPECT_EQ(w.objectName(), "frmSimilarTiles");
    EXPECT_EQ(w.windowTitle(), "Similar tiles");
    EXPECT_EQ(w.spMaxDifference->value(), 16);
    w.setDocument(&doc, &uses);
    ASSERT_EQ(w.lstSimilarTiles->count(), 3);
    EXPECT_EQ(w.lstSimilarTiles->item(0)->text(), "Tiles 0 and 2: 1 pixels differ; used 1 and 6 times");
    EXPECT_EQ(w.lstSimilarTiles->item(1)->text(), "Tiles 0 and 1: 4 pixels differ; used 1 and 0 times");
    EXPECT_EQ(w.lstSimilarTiles->item(2)->text(), "Tiles 1 and 2: 5 pixels differ; used 0 and 6 times");
    EXPECT_EQ(w.lblSimilarCount->text(), "3 pairs");
    const QImage icon = w.lstSimilarTiles->item(0)->icon().pixmap(w.lstSimilarTiles->iconSize()).toImage();
    EXPECT_EQ(icon.convertToFormat(QImage::Format_RGB32), kp::similarPairPicture(doc, {0, 2, 1}, 2));

    QSignalSpy merge(&w, &kp::SimilarTilesView::mergeRequested);
    EXPECT_FALSE(w.cmdMergeTiles->isEnabled());
    w.lstSimilarTiles->setCurrentRow(0);
    ASSERT_TRUE(w.cmdMergeTiles->isEnabled());
    QTest::mouseClick(w.cmdMergeTiles, Qt::LeftButton);
    w.lstSimilarTiles->setCurrentRow(1);
    QTest::mouseClick(w.cmdMergeTiles, Qt::LeftButton);
    ASSERT_EQ(merge.size(), 2);
    EXPECT_EQ(merge[0][0].toInt(), 0); // 1 use against 6
    EXPECT_EQ(merge[0][1].toInt(), 2);
    EXPECT_EQ(merge[1][0].toInt(), 1); // unused against 1 use
    EXPECT_EQ(merge[1][1].toInt(), 0);

    // A new limit finds the pairs again.
    w.spMaxDifference->setValue(1);
    EXPECT_EQ(w.lstSimilarTiles->count(), 1);
    EXPECT_EQ(w.lblSimilarCount->text(), "1 pairs");
    EXPECT_FALSE(w.cmdMergeTiles->isEnabled());
    w.spMaxDifference->setValue(0);
    EXPECT_EQ(w.lstSimilarTiles->count(), 0);
    EXPECT_EQ(w.lblSimilarCount->text(), "No similar tiles");
}

TEST(SimilarTilesView, ShowsAtMostSoManyPairsAndSaysHowManyThereAre) {
    // 40 equal tiles: 780 pairs.
    kp::KpDocument doc = documentOf(std::vector<kp::Tile>(40, rampTile()));
    const kp::TileUses uses = usesOf(std::vector<std::int32_t>(40, 1), std::vector<std::int32_t>(40, 0));
    kp::SimilarTilesView w;
    w.setDocument(&doc, &uses);
    EXPECT_EQ(w.pairsFound(), 780u);
    EXPECT_EQ(w.pairs().size(), std::size_t(kp::SimilarTilesView::kMostPairsShown));
    EXPECT_EQ(w.lstSimilarTiles->count(), kp::SimilarTilesView::kMostPairsShown);
    // The first ones in the order of the list: every pair of equal tiles is 0 apart, so by tile.
    EXPECT_EQ(w.pairs()[0], (kp::NearTilePair{0, 1, 0}));
    EXPECT_EQ(w.pairs()[39], (kp::NearTilePair{1, 2, 0}));
    EXPECT_EQ(w.lstSimilarTiles->item(499)->text(), "Tiles 15 and 35: 0 pixels differ; used 1 and 1 times");
    EXPECT_EQ(w.lblSimilarCount->text(), "780 pairs, the first 500 shown");

    // After the document changes the list follows.
    doc.tiles.resize(3);
    w.followDocument();
    EXPECT_EQ(w.lstSimilarTiles->count(), 3);
}
