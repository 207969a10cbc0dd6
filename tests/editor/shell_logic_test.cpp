/*
 * Checks rules of the editor that need no window by calling free functions with fixed inputs: the
 * path built from the command line, the sound number drawn from a fraction, the terrain type kept
 * in a document, and the sizes and splitter place of the main window. The tests share no state and
 * can run in any order. A size with no room left is expected as an empty optional, not as zero.
 */
#include "editor/shell_logic.h"
#include "editor/window_layout.h"

#include <gtest/gtest.h>

TEST(CommandLine, JoinsArgumentsAndDropsEveryQuote) {
    const std::pair<QStringList, QString> cases[] = {
        {{"kpstudio"}, ""},
        {{"kpstudio", "\"\""}, ""},
        {{"kpstudio", "\"/tmp/my tiles.kp\""}, "/tmp/my tiles.kp"},
        {{"kpstudio", "/tmp/my", "tiles.kp"}, "/tmp/my tiles.kp"},
        {{"kpstudio", "/tmp/a\"b\".kp"}, "/tmp/ab.kp"},
        {{"kpstudio", " lead"}, " lead"},
    };
    for (const auto& [args, path] : cases)
        EXPECT_EQ(kp::commandLinePath(args), path) << args.join('|').toStdString();
}

TEST(Sound, DrawsEveryRecordingWithHalvesToEven) {
    // The number is 102 plus 22 * r rounded, halves going to the even side: a product of 0.5 gives
    // 102, 1.5 gives 104 and 21.5 gives 124.
    const std::pair<double, int> cases[] = {
        {0.0, 102}, {0.5 / 22, 102},  {0.51 / 22, 103}, {1.5 / 22, 104},
        {0.5, 113}, {21.5 / 22, 124}, {0.999999, 124},
    };
    for (auto [r, number] : cases)
        EXPECT_EQ(kp::soundResourceNumber(r), number) << r;
}

TEST(TerrainType, UpdateStoresTheEntrysWordAndMarksOnlyLoadedDocuments) {
    kp::KpDocument doc;
    kp::terrainTypeUpdate(doc, 3);
    EXPECT_EQ(doc.terrainType, 256);
    EXPECT_FALSE(doc.modified);
    doc.loaded = true;
    kp::terrainTypeUpdate(doc, 2);
    EXPECT_EQ(doc.terrainType, 2);
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(kp::terrainTypeEntry(1), 1);
    EXPECT_EQ(kp::terrainTypeEntry(256), 3);
    EXPECT_EQ(kp::terrainTypeEntry(-5), 3);
}

TEST(WindowLayout, SkipsSizesThatWouldBeNegative) {
    const kp::MainWindowLayout normal = kp::layoutMainWindow({864, 498}, 216);
    EXPECT_EQ(normal.listWidth, 199);
    EXPECT_EQ(normal.editingWidth, 639);
    EXPECT_EQ(normal.splitterHeight, 498);

    const kp::MainWindowLayout cramped = kp::layoutMainWindow({220, 10}, 216);
    EXPECT_EQ(cramped.listWidth, 199);
    EXPECT_FALSE(cramped.editingWidth.has_value());

    // The frame is 137 narrower than the area and the container 16 narrower again: 639 gives 502
    // and 486, while 140 gives 3 and then nothing, as 3 - 16 is negative.
    const kp::EditingAreaLayout area = kp::layoutEditingArea({639, 402});
    EXPECT_EQ(area.canvasHeight, 306);
    EXPECT_EQ(area.frameWidth, 502);
    EXPECT_EQ(area.containerWidth, 486);
    const kp::EditingAreaLayout tiny = kp::layoutEditingArea({140, 50});
    EXPECT_EQ(tiny.canvasWidth, 140);
    EXPECT_FALSE(tiny.canvasHeight.has_value());
    EXPECT_EQ(tiny.frameWidth, 3);
    EXPECT_FALSE(tiny.containerWidth.has_value());
}

TEST(WindowLayout, SplitterClampsThirtyPixelsFromEitherEdge) {
    // 216 + 10 - 4 is 222, while 216 + 900 - 4 is 1112 and is held to 864 - 30 = 834.
    EXPECT_EQ(kp::movedSplitterLeft(216, 10, 4, 864), 222);
    EXPECT_EQ(kp::movedSplitterLeft(216, -500, 4, 864), 30);
    EXPECT_EQ(kp::movedSplitterLeft(216, 900, 4, 864), 834);
    // On a window narrower than 60 pixels the right-hand rule wins.
    EXPECT_EQ(kp::movedSplitterLeft(20, 0, 0, 50), 20);
}
