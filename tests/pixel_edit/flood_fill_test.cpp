/*
 * Checks the flood fill against a simple reference on random pictures, then its refusals and its
 * way of stopping part-way. The fill changes the image it is given, so the tests copy the picture
 * first when they need it again. A callback receives the changed area from time to time, and its
 * return value says whether the fill goes on.
 */
#include "pixel_edit/flood_fill.h"

#include <gtest/gtest.h>

#include <queue>
#include <random>

namespace kp {
namespace {

// The alpha byte is FF because reading a pixel of a Format_RGB32 image gives it back as opaque;
// other alpha values would never compare equal. The fill colour is not among the three.
constexpr QRgb kColours[] = {0xFF580000, 0xFF00FF00, 0xFF0000FF};
constexpr QRgb kNew = 0xFFFFFFFF;

// Uses the first colours entries of kColours, so the count must be between 1 and 3.
QImage randomPicture(std::mt19937& rng, int width, int height, int colours) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, kColours[rng() % unsigned(colours)]);
    return image;
}

// The plainest 4-connected fill, one pixel at a time, to compare with.
void referenceFill(QImage& image, QPoint start, QRgb colour) {
    // The early return is needed: with equal colours a painted pixel would still match the target
    // and be queued again without end.
    const QRgb target = image.pixel(start);
    if (target == colour)
        return;
    std::queue<QPoint> open;
    open.push(start);
    image.setPixel(start, colour);
    while (!open.empty()) {
        const QPoint p = open.front();
        open.pop();
        for (const QPoint d : {QPoint(-1, 0), QPoint(0, -1), QPoint(1, 0), QPoint(0, 1)}) {
            const QPoint n = p + d;
            if (image.rect().contains(n) && image.pixel(n) == target) {
                // Painting when a pixel is queued, not when it is taken out, keeps it from being
                // queued twice by two neighbours.
                image.setPixel(n, colour);
                open.push(n);
            }
        }
    }
}

TEST(FloodFill, FillsExactlyTheFourConnectedAreaOfOneColour) {
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        const int width = 1 + int(rng() % 40);
        const int height = 1 + int(rng() % 40);
        // Odd rounds use two colours, which form larger connected areas than the three of the even
        // rounds. Sizes run from 1 to 40 each way, so single rows and columns can occur.
        QImage picture = randomPicture(rng, width, height, round % 2 ? 2 : 3);
        QImage expected = picture.copy();
        const QPoint start(int(rng() % unsigned(width)), int(rng() % unsigned(height)));
        referenceFill(expected, start, kNew);
        const FillOutcome outcome = fillPix(picture, start, kNew);
        EXPECT_TRUE(outcome.started);
        EXPECT_TRUE(outcome.finished);
        ASSERT_EQ(picture, expected) << "round " << round;
    }
}

TEST(FloodFill, DoesNothingOutsideThePictureOrOnTheFillColour) {
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(kColours[0]);
    const QImage before = picture.copy();
    // One point just outside each side: right, below, left and above.
    for (const QPoint at : {QPoint(64, 0), QPoint(0, 32), QPoint(-1, 5), QPoint(3, -1)})
        EXPECT_FALSE(fillPix(picture, at, kNew).started) << at.x() << "," << at.y();
    EXPECT_FALSE(fillPix(picture, {5, 5}, kColours[0]).started);
    EXPECT_EQ(picture, before);
}

TEST(FloodFill, YieldsWhatChangedAndStopsWhenTold) {
    // A comb of one-pixel teeth makes many runs, so the fill yields often at an interval of 0.
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(kColours[0]);
    // The odd columns are the teeth and stop one row short, so the 100 even columns join along the
    // bottom row. The fill from (0, 0) must cover 20000 + 100 pixels.
    for (int x = 1; x < 200; x += 2)
        for (int y = 0; y < 199; ++y)
            picture.setPixel(x, y, kColours[1]);

    QImage whole = picture.copy();
    QRect seen;
    int calls = 0;
    const FillOutcome all = fillPix(
        whole, {0, 0}, kNew,
        [&](const QRect& changed) {
            seen |= changed;
            ++calls;
            return true;
        },
        std::chrono::milliseconds(0));
    EXPECT_TRUE(all.finished);
    EXPECT_GT(calls, 1);
    // The reported areas together span the whole picture even though the teeth keep their colour,
    // because the filled part reaches all four sides.
    EXPECT_EQ(seen, QRect(0, 0, 200, 200));

    int filledAtStop = -1;
    const auto count = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == kNew;
        return n;
    };
    const FillOutcome stopped = fillPix(
        picture, {0, 0}, kNew,
        [&](const QRect&) {
            // Counts the picture as it stands when the fill is told to stop, to compare with the
            // count after it has returned.
            filledAtStop = count(picture);
            return false;
        },
        std::chrono::milliseconds(0));
    EXPECT_TRUE(stopped.started);
    EXPECT_FALSE(stopped.finished);
    EXPECT_GT(filledAtStop, 0);
    EXPECT_EQ(count(picture), filledAtStop) << "no pixel after the stop";
    // The stop must come before the fill is complete; otherwise the unchanged count would prove
    // nothing.
    EXPECT_LT(filledAtStop, count(whole));
}

} // namespace
} // namespace kp
