// The editor session without a window: steps gathered into history entries, painting strokes, undo and
// redo with their terrain selection, and what its listeners are told.

#include "editor/editor_session.h"

#include "support/kp_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// What the session said, in order: 'c' for each change, and the changes themselves.
class EditorSessionTestListener final : public kp::EditorSessionListener {
public:
    std::string heard;
    std::vector<kp::DocumentChange> changes;
    void documentChanged(const kp::DocumentChange& change) override {
        heard += 'c';
        changes.push_back(change);
    }
};

class EditorSessionTest : public ::testing::Test {
protected:
    EditorSessionTest() {
        kp::KpDocument& d = doc();
        d.tiles.push_back(kptest::patternTile(0));
        d.terrains = {kp::Terrain::blank(2, 1), kp::Terrain::blank(3, 1)};
        m_session.addListener(m_listener);
    }

    kp::KpDocument& doc() { return m_session.work().doc; }
    // Terrain k's attribute at cell 0, the mark each test's changes leave.
    int mark(int k) { return doc().terrains[std::size_t(k)].attributes[0]; }
    void setMark(int k, int value) { doc().terrains[std::size_t(k)].attributes[0] = std::uint8_t(value); }

    EditorSessionTestListener m_listener; // before the session, which must not outlive it
    kp::EditorSession m_session;
};

TEST_F(EditorSessionTest, NestedStepsAreOneEntryTakenBackByOneUndoAndToldOnce) {
    {
        const kp::DocumentStep outer(m_session);
        setMark(0, 5);
        {
            const kp::DocumentStep inner(m_session);
            setMark(1, 6);
        }
        EXPECT_EQ(m_listener.heard, "") << "the inner step ends quietly";
        EXPECT_EQ(m_session.history().stepCount(), 0u);
        EXPECT_TRUE(m_session.stepOpen());
    }
    EXPECT_FALSE(m_session.stepOpen());
    EXPECT_EQ(m_session.history().stepCount(), 1u);
    EXPECT_EQ(m_listener.heard, "c");

    ASSERT_TRUE(m_session.undo());
    EXPECT_EQ(mark(0), 0);
    EXPECT_EQ(mark(1), 0);
    EXPECT_EQ(m_listener.heard, "cc") << "the undo is told once";
    EXPECT_FALSE(m_session.undo());
    EXPECT_EQ(m_listener.heard, "cc") << "nothing undone, nothing told";
}

// Painting calls beginStroke on every event with a button held; only the release ends the step.
TEST_F(EditorSessionTest, AStrokeFromPressToReleaseIsOneStep) {
    m_session.beginStroke();
    setMark(0, 1);
    m_session.beginStroke();
    setMark(0, 2);
    m_session.beginStroke();
    setMark(1, 3);
    EXPECT_EQ(m_listener.heard, "");
    m_session.endStroke();
    m_session.endStroke();
    EXPECT_FALSE(m_session.stepOpen()) << "a second release closes nothing more";
    EXPECT_EQ(m_session.history().stepCount(), 1u);
    EXPECT_EQ(m_listener.heard, "c");

    // Undo in the middle of a stroke ends it first, so what it painted so far is the step taken back.
    m_session.beginStroke();
    setMark(0, 9);
    ASSERT_TRUE(m_session.undo());
    EXPECT_EQ(mark(0), 2);
    EXPECT_EQ(m_session.history().stepCount(), 2u);
    EXPECT_FALSE(m_session.stepOpen());
}

TEST_F(EditorSessionTest, UndoAndRedoGiveBackTheTerrainSelectionOfEitherSide) {
    m_session.work().selection = {1, 0};
    {
        const kp::DocumentStep step(m_session);
        doc().terrains.push_back(kp::Terrain::blank(4, 4));
        m_session.work().selection = {2, 0};
    }
    m_session.work().selection = {0, 1}; // browsing the list is no step

    ASSERT_TRUE(m_session.undo());
    EXPECT_EQ(doc().terrainCount(), 2);
    EXPECT_EQ(m_session.work().selection.current, 1);
    EXPECT_EQ(m_session.work().selection.extent, 0);
    EXPECT_FALSE(doc().modified) << "undone back to the document as it was read";

    m_session.work().selection = {0, 1};
    ASSERT_TRUE(m_session.redo());
    EXPECT_EQ(doc().terrainCount(), 3);
    EXPECT_EQ(m_session.work().selection.current, 2);
    EXPECT_EQ(m_listener.heard, "ccc");
}

// An import turning the event loop holds a step open: undo must leave its document alone, and a document
// replaced meanwhile starts a history whose open step begins from it.
TEST_F(EditorSessionTest, AnOpenStepHoldsOffUndoAndAFreshHistoryStartsFromTheNewDocument) {
    {
        const kp::DocumentStep step(m_session);
        setMark(0, 4);
    }
    {
        const kp::DocumentStep running(m_session);
        setMark(1, 7);
        EXPECT_FALSE(m_session.undo());
        EXPECT_FALSE(m_session.redo());
        EXPECT_EQ(mark(0), 4);
        EXPECT_EQ(mark(1), 7);

        m_session.replaceDocument([](kp::KpDocument& d, kp::TerrainSelection&) {
            d.terrains = {kp::Terrain::blank(5, 1)};
        });
        EXPECT_EQ(m_session.history().stepCount(), 0u);
        EXPECT_EQ(m_listener.heard, "cc");
        setMark(0, 8);
    }
    ASSERT_EQ(m_session.history().stepCount(), 1u);
    ASSERT_TRUE(m_session.undo());
    ASSERT_EQ(doc().terrainCount(), 1);
    EXPECT_EQ(mark(0), 0) << "back to the new document, not the old one";
}

// Each step, undo and redo is told once, naming what it changed, worked out from the two versions alone.
TEST_F(EditorSessionTest, AStepAnUndoAndARedoEachTellOneChangeNamingWhatChanged) {
    using Change = kp::DocumentChange;
    struct Case {
        const char* name;
        std::function<void(kp::KpDocument&, kp::TerrainSelection&)> edit;
        std::function<void(const Change&)> check; // of the step; its undo and redo name the same
    } cases[] = {
        {"an attribute", [](kp::KpDocument& d, auto&) { d.terrains[1].attributes[0] = 9; },
         [](const Change& c) {
             ASSERT_EQ(c.layers.size(), 1u);
             EXPECT_EQ(c.layers[0], (Change::Layers{1, false, false, true, false}));
             EXPECT_FALSE(c.terrainsChanged() || c.tiles || c.palette || c.currentTerrain);
         }},
        {"a ground cell and the bank", [](kp::KpDocument& d, auto&) {
             d.tiles.push_back(kptest::patternTile(3));
             d.terrains[0].ground[1] = 1;
         },
         [](const Change& c) {
             ASSERT_EQ(c.layers.size(), 1u);
             EXPECT_EQ(c.layers[0], (Change::Layers{0, true, false, false, false}));
             EXPECT_TRUE(c.tiles);
         }},
        {"a terrain added and made current", [](kp::KpDocument& d, kp::TerrainSelection& s) {
             d.terrains.push_back(kp::Terrain::blank(4, 4));
             s = {2, 0};
         },
         [](const Change& c) {
             EXPECT_TRUE(c.added == std::vector<std::int32_t>{2} || c.removed == std::vector<std::int32_t>{2});
             EXPECT_TRUE(c.selection && c.currentTerrain);
             EXPECT_TRUE(c.layers.empty());
         }},
        {"two terrains swapped", [](kp::KpDocument& d, auto&) { std::swap(d.terrains[0], d.terrains[1]); },
         [](const Change& c) {
             EXPECT_TRUE(c.moved);
             EXPECT_TRUE(c.added.empty() && c.removed.empty() && c.layers.empty());
             EXPECT_TRUE(c.currentTerrain) << "another terrain stands at the current place";
         }},
        {"the first terrain removed", [](kp::KpDocument& d, auto&) { d.terrains.erase(d.terrains.begin()); },
         [](const Change& c) {
             EXPECT_TRUE(c.removed == std::vector<std::int32_t>{0} || c.added == std::vector<std::int32_t>{0});
             EXPECT_FALSE(c.moved) << "the terrain after it only closed up";
             EXPECT_TRUE(c.layers.empty());
         }},
        {"a terrain resized", [](kp::KpDocument& d, auto&) { d.terrains[0] = kp::Terrain::blank(5, 5); },
         [](const Change& c) {
             ASSERT_EQ(c.layers.size(), 1u);
             EXPECT_TRUE(c.layers[0].size);
             EXPECT_TRUE(c.currentTerrain) << "the canvas's ranges follow the size";
         }},
        {"the palette and the type", [](kp::KpDocument& d, auto&) {
             d.palette()[7] = {1, 2, 3, 0};
             d.terrainType = kp::kDesert;
         },
         [](const Change& c) {
             EXPECT_TRUE(c.palette && c.terrainType);
             EXPECT_FALSE(c.tiles || c.terrainsChanged() || !c.layers.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_listener.changes.clear();
        {
            const kp::DocumentStep step(m_session);
            c.edit(doc(), m_session.work().selection);
        }
        ASSERT_TRUE(m_session.undo());
        ASSERT_TRUE(m_session.redo());
        ASSERT_EQ(m_listener.changes.size(), 3u) << "the step, its undo and its redo, once each";
        for (const kp::DocumentChange& change : m_listener.changes)
            c.check(change);
        ASSERT_TRUE(m_session.undo());
        m_session.work().selection = {0, 0};
    }
}

// Unsaved work is where the history stands: back at the saved place nothing is unsaved, and the few
// edits that count without changing anything keep the file unsaved whatever the history does.
TEST_F(EditorSessionTest, UnsavedWorkIsTheHistorysPositionAgainstTheSavedOne) {
    EXPECT_FALSE(m_session.modified());
    {
        const kp::DocumentStep step(m_session);
        setMark(0, 1);
    }
    EXPECT_TRUE(m_session.modified());
    EXPECT_TRUE(m_listener.changes.back().modified);
    ASSERT_TRUE(m_session.undo());
    EXPECT_FALSE(m_session.modified()) << "undone back to the saved document";
    EXPECT_TRUE(m_listener.changes.back().modified);
    ASSERT_TRUE(m_session.redo());
    m_session.markSaved();
    EXPECT_FALSE(m_session.modified());
    ASSERT_TRUE(m_session.undo());
    EXPECT_TRUE(m_session.modified()) << "the saved version is the one with the mark";

    m_session.markSaved();
    { const kp::DocumentStep nothing(m_session); }
    EXPECT_FALSE(m_session.modified()) << "a step that changed nothing is no change";
    {
        const kp::DocumentStep same(m_session);
        m_session.markModified();
    }
    EXPECT_TRUE(m_session.modified()) << "an edit that counts without changing anything";
    EXPECT_EQ(m_session.history().stepCount(), 1u);
    m_session.markSaved();
    m_session.markModified(); // a pixel stroke, long before Apply
    EXPECT_TRUE(m_session.modified());
    EXPECT_TRUE(m_listener.changes.back().modified) << "the title hears of it at once";
}

} // namespace
