// "Terrain size...": the command over scripted prompts, and its dialog.

#include "terrain_list/terrain_size_command.h"
#include "terrain_list/terrain_size_dialog.h"

#include "support/kp_bytes.h"
#include "support/scripted_prompts.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using kp::ResizeAnchor;

// Checks the resize command and its dialog apart from each other: the command gets its answers
// from scripted prompts, the dialog is worked through its own widgets. The command asks for a
// size, starting from that of the current terrain, resizes the terrain and drops tiles that are no
// longer used. This document is made to show that: tile 0 is named by both terrains, tile 1 only
// by the east cell of terrain 0. Answers have to be queued before the command runs; what was asked
// is read from the prompts afterwards.
kp::KpDocument terrainSizeDocument() {
    kp::KpDocument doc;
    doc.tiles = {kptest::patternTile(1), kptest::patternTile(2)};
    doc.terrains = {kptest::terrain(2, 1, {0, 1}, {kp::kNoTile, kp::kNoTile}, {4, 5}),
                    kptest::terrain(3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0},
                                    std::vector<kp::TileRef>(9, kp::kNoTile),
                                    std::vector<std::uint8_t>(9, 0))};
    return doc;
}

} // namespace

TEST(TerrainSizeCommand, AsksFromTheCurrentSizeAndResizesAsAnswered) {
    struct Case {
        const char* name;
        int current;
        // nullopt is a cancelled prompt.
        std::optional<kp::TerrainSize> answer;
        bool changed;
        const char* shown; // what the user saw
        int width, height; // terrain 0 afterwards
        int tiles;         // the bank afterwards
    };
    // The sizes are always those of terrain 0, so resizing terrain 1 leaves them at 2 x 1. Current
    // 2 is one past the last terrain: the command beeps, and the queued answer is not used.
    const Case cases[] = {
        {"cancelled", 0, std::nullopt, false, "size 2x1", 2, 1, 2},
        {"the same size", 0, kp::TerrainSize{2, 1, ResizeAnchor::Centre}, false, "size 2x1", 2, 1, 2},
        // Cut to the east cell, tile 0 is named by the other terrain still and stays.
        {"narrower about the east", 0, kp::TerrainSize{1, 2, ResizeAnchor::East}, true, "size 2x1", 1, 2, 2},
        {"the other terrain", 1, kp::TerrainSize{1, 1, ResizeAnchor::NorthWest}, true, "size 3x3", 2, 1, 2},
        {"no terrain current", 2, kp::TerrainSize{1, 1, ResizeAnchor::NorthWest}, false, "beep", 2, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kp::KpDocument doc = terrainSizeDocument();
        kptest::ScriptedPrompts prompts;
        prompts.sizeAnswers = {c.answer};
        kp::TerrainSelection selection;
        selection.current = c.current;
        EXPECT_EQ(kp::runTerrainSize(doc, selection, prompts), c.changed);
        // One entry, whether the size question or the beep; the index below needs it to exist.
        ASSERT_EQ(prompts.shown.size(), 1);
        const auto& shown = prompts.shown[0];
        // Folds both kinds into one text, so that a single column of the table can describe them.
        const std::string seen =
            shown.kind == QStringLiteral("size")
                ? "size " + std::to_string(shown.size.width) + "x" + std::to_string(shown.size.height)
                : shown.kind.toStdString();
        EXPECT_EQ(seen, c.shown);
        if (shown.kind == QStringLiteral("size")) {
            // The question starts at north-west, whatever anchor the answer then carries.
            EXPECT_EQ(shown.size.anchor, ResizeAnchor::NorthWest);
        }
        EXPECT_EQ(doc.terrains[0].width, c.width);
        EXPECT_EQ(doc.terrains[0].height, c.height);
        EXPECT_EQ(doc.tileCount(), c.tiles);
    }
}

// Keeping the west cell of the 2 x 1 terrain leaves tile 0, made by patternTile(1), and attribute
// 4. Tile 1 was named only by the dropped cell, so it leaves the bank.
TEST(TerrainSizeCommand, DroppedCellsTakeTheirTilesWithThem) {
    kp::KpDocument doc = terrainSizeDocument();
    doc.terrains.pop_back();
    kptest::ScriptedPrompts prompts;
    prompts.sizeAnswers = {kp::TerrainSize{1, 1, ResizeAnchor::West}};
    kp::TerrainSelection selection;
    ASSERT_TRUE(kp::runTerrainSize(doc, selection, prompts));
    ASSERT_EQ(doc.tileCount(), 1);
    EXPECT_EQ(doc.tiles[0], kptest::patternTile(1));
    EXPECT_EQ(doc.terrains[0].attributes, std::vector<std::uint8_t>({4}));
}

TEST(TerrainSizeDialog, StartsFromWhatItIsGivenAndGivesWhatIsChosen) {
    kp::TerrainSizeDialog dialog({7, 9, ResizeAnchor::South});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Terrain size"));
    EXPECT_EQ(dialog.chosen(), (kp::TerrainSize{7, 9, ResizeAnchor::South}));
    // The buttons are indexed like the anchors, row by row in a 3 x 3 grid: south is row 2, column
    // 1, so 2 * 3 + 1 = 7, and north-east is 2.
    EXPECT_TRUE(dialog.OpAnchor[7]->isChecked());
    EXPECT_EQ(dialog.spnWidth->minimum(), 1);
    EXPECT_EQ(dialog.spnWidth->maximum(), 255);
    EXPECT_EQ(dialog.spnHeight->minimum(), 1);
    EXPECT_EQ(dialog.spnHeight->maximum(), 255);

    dialog.spnWidth->setValue(300); // held at the largest side
    dialog.spnHeight->setValue(4);
    QTest::mouseClick(dialog.OpAnchor[2], Qt::LeftButton);
    // The buttons exclude each other: choosing one releases the one before.
    EXPECT_FALSE(dialog.OpAnchor[7]->isChecked());
    EXPECT_EQ(dialog.chosen(), (kp::TerrainSize{255, 4, ResizeAnchor::NorthEast}));

    // Each anchor button gives its anchor, north-west to south-east row by row.
    for (int i = 0; i < 9; ++i) {
        QTest::mouseClick(dialog.OpAnchor[std::size_t(i)], Qt::LeftButton);
        EXPECT_EQ(dialog.chosen().anchor, ResizeAnchor(i));
    }
}

TEST(TerrainSizeDialog, OkAcceptsAndCancelRejects) {
    for (const bool ok : {true, false}) {
        kp::TerrainSizeDialog dialog({2, 2, ResizeAnchor::NorthWest});
        // Shown without exec(), so the test goes on and can click. Being visible first is also
        // what gives the last check its meaning.
        dialog.show();
        QTest::mouseClick(ok ? dialog.cmdOK : dialog.cmdCancel, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), ok ? QDialog::Accepted : QDialog::Rejected);
        // Rejected is 0, also the result of a dialog not yet closed, so for Cancel it is the
        // hiding that proves the click worked.
        EXPECT_FALSE(dialog.isVisible());
    }
}
