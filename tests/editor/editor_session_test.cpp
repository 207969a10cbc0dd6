// The editor session without a window: steps gathered into history entries, painting strokes, undo and
// redo with their terrain selection, and what its listeners are told.

#include "editor/editor_session.h"

#include "support/kp_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the session said, in order: 'c' for documentChanged, 'r' for documentRestored.
class EditorSessionTestListener final : public kp::EditorSessionListener {
public:
    std::string heard;
    void documentChanged() override { heard += 'c'; }
    void documentRestored() override { heard += 'r'; }
};

class EditorSessionTest : public ::testing::Test {
protected:
    EditorSessionTest() {
        kp::KpDocument& d = doc();
        d.tiles.push_back(kptest::patternTile(0));
        d.terrains = {kp::Terrain::blank(2, 1), kp::Terrain::blank(3, 1)};
        m_session.addListener(m_listener);
    }

    kp::KpDocument& doc() { return m_session.state().doc; }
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
    EXPECT_EQ(m_listener.heard, "crc") << "the views follow before the rest is told";
    EXPECT_FALSE(m_session.undo());
    EXPECT_EQ(m_listener.heard, "crc") << "nothing undone, nothing told";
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
    m_session.state().selection = {1, 0};
    {
        const kp::DocumentStep step(m_session);
        doc().terrains.push_back(kp::Terrain::blank(4, 4));
        m_session.state().selection = {2, 0};
    }
    m_session.state().selection = {0, 1}; // browsing the list is no step

    ASSERT_TRUE(m_session.undo());
    EXPECT_EQ(doc().terrainCount(), 2);
    EXPECT_EQ(m_session.state().selection.current, 1);
    EXPECT_EQ(m_session.state().selection.extent, 0);
    EXPECT_TRUE(doc().modified) << "an undone document wants saving";

    m_session.state().selection = {0, 1};
    ASSERT_TRUE(m_session.redo());
    EXPECT_EQ(doc().terrainCount(), 3);
    EXPECT_EQ(m_session.state().selection.current, 2);
    EXPECT_EQ(m_listener.heard, "crcrc");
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

        doc().terrains = {kp::Terrain::blank(5, 1)};
        m_session.startFreshHistory();
        EXPECT_EQ(m_session.history().stepCount(), 0u);
        EXPECT_EQ(m_listener.heard, "cc");
        setMark(0, 8);
    }
    ASSERT_EQ(m_session.history().stepCount(), 1u);
    ASSERT_TRUE(m_session.undo());
    ASSERT_EQ(doc().terrainCount(), 1);
    EXPECT_EQ(mark(0), 0) << "back to the new document, not the old one";
}

} // namespace
