// Reordering, copying and deleting the selected run of terrains.

#include "terrain_list/list_commands.h"

#include <gtest/gtest.h>

#include <string>

namespace kp {
namespace {

// Terrain "A" is 1 cell wide, "B" 2 cells, and so on, so a list reads back as letters.
KpDocument lettered(const std::string& letters) {
    KpDocument doc;
    // Three tiles give the bank a known size, which every command case checks again once the
    // command has run.
    doc.tiles.resize(3);
    // The letter fixes the width: 'C' - 'A' + 1 makes a terrain 3 cells wide and 1 high.
    for (char c : letters)
        doc.terrains.push_back(Terrain::blank(c - 'A' + 1, 1));
    return doc;
}

// Undoes lettered by width alone, 3 cells back to C. A copied terrain therefore reads as the same
// letter as its source, and a change that keeps the width does not show.
std::string letters(const KpDocument& doc) {
    std::string out;
    for (const Terrain& t : doc.terrains)
        out += char('A' + t.width - 1);
    return out;
}

struct CommandCase {
    // Goes to SCOPED_TRACE only, so it may hold spaces and commas, unlike the names of
    // parameterized tests.
    const char* name;
    std::string before;
    // extent counts the terrains after the current one: 2 and 1 in ABCDE select C and D, and
    // extent 0 selects the current terrain alone.
    std::int32_t current, extent;
    ListCommand command;
    bool confirm; // Delete's answer
    std::string after;
    std::int32_t currentAfter, extentAfter;
    int beeps;
    // True when the document is flagged as modified or its letters differ from before.
    bool modified;
};

constexpr auto Top = ListCommand::Top, Up = ListCommand::Up, Down = ListCommand::Down,
               Bottom = ListCommand::Bottom, Copy = ListCommand::Copy, Delete = ListCommand::Delete;

// Up and Down carry the selection along with the run, so C D at index 2 ends at 1 or 3 with its
// extent kept. Top, Bottom and Delete leave the index where it was and drop the extent to 0: after
// Top turns ABCDE into CDABE, index 2 is A. Deleting D E leaves index 3 in a list of three, which
// is the state the rows with none current start from.
const CommandCase kCommandCases[] = {
    // The run C D of A B C D E.
    {"top", "ABCDE", 2, 1, Top, true, "CDABE", 2, 0, 0, true},
    {"up", "ABCDE", 2, 1, Up, true, "ACDBE", 1, 1, 0, true},
    {"down", "ABCDE", 2, 1, Down, true, "ABECD", 3, 1, 0, true},
    {"bottom", "ABCDE", 2, 1, Bottom, true, "ABECD", 2, 0, 0, true},
    {"copy", "ABCDE", 2, 1, Copy, true, "ABCDCDE", 2, 1, 0, true},
    {"delete", "ABCDE", 2, 1, Delete, true, "ABE", 2, 0, 0, true},
    // Moves that cannot be made.
    {"top of the first alone still marks", "ABCDE", 0, 0, Top, true, "ABCDE", 0, 0, 1, true},
    {"up from the first", "ABCDE", 0, 1, Up, true, "ABCDE", 0, 1, 1, false},
    {"down of a run ending the list", "ABCDE", 3, 1, Down, true, "ABCDE", 3, 1, 1, false},
    {"bottom of the last alone", "ABCDE", 4, 0, Bottom, true, "ABCDE", 4, 0, 1, false},
    {"bottom of a run ending the list", "ABCDE", 3, 1, Bottom, true, "ABCDE", 3, 0, 0, true},
    {"top of a run starting the list", "ABCDE", 0, 2, Top, true, "ABCDE", 0, 0, 0, true},
    // Copies and deletes at the ends.
    {"copy of the last", "ABCDE", 4, 0, Copy, true, "ABCDEE", 4, 0, 0, true},
    {"delete answered no", "ABCDE", 1, 2, Delete, false, "ABCDE", 1, 0, 0, false},
    {"delete of the only terrain", "A", 0, 0, Delete, true, "", 0, 0, 0, true},
    {"delete of the run ending the list", "ABCDE", 3, 1, Delete, true, "ABC", 3, 0, 0, true},
    // An empty list: nothing to act on.
    {"copy of nothing", "", 0, 0, Copy, true, "", 0, 0, 0, false},
    {"top of nothing", "", 0, 2, Top, true, "", 0, 0, 0, false},
    {"up of nothing", "", 0, 2, Up, true, "", 0, 2, 0, false},
    // No current terrain: every command only beeps.
    {"top, none current", "ABC", 3, 1, Top, true, "ABC", 3, 1, 1, false},
    {"up, none current", "ABC", 3, 0, Up, true, "ABC", 3, 0, 1, false},
    {"down, none current", "ABC", 5, 0, Down, true, "ABC", 5, 0, 1, false},
    {"bottom, none current", "ABC", 3, 0, Bottom, true, "ABC", 3, 0, 1, false},
    {"copy, none current", "ABC", 3, 0, Copy, true, "ABC", 3, 0, 1, false},
    {"delete, none current", "ABC", 3, 0, Delete, true, "ABC", 3, 0, 1, false},
    // An open can leave an extent reaching past the end of a shorter list.
    {"top, run past the end", "ABC", 1, 5, Top, true, "BCA", 1, 0, 0, true},
    {"up, run past the end", "ABC", 1, 5, Up, true, "BCA", 0, 5, 0, true},
    {"down, run past the end", "ABC", 1, 5, Down, true, "ABC", 1, 5, 1, false},
    {"bottom, run past the end", "ABCD", 1, 3, Bottom, true, "ABCD", 1, 0, 0, true},
    {"copy, run past the end", "ABC", 1, 5, Copy, true, "ABCBC", 1, 5, 0, true},
    {"delete, run past the end", "ABC", 1, 3, Delete, true, "A", 1, 0, 2, true},
};

TEST(ListCommands, ActOnTheSelectedRun) {
    for (const CommandCase& c : kCommandCases) {
        SCOPED_TRACE(c.name);
        KpDocument doc = lettered(c.before);
        TerrainSelection selection{c.current, c.extent};
        int asked = 0;
        // The callback stands for the question Delete puts to the user; counting its calls shows
        // whether a command asked at all, apart from what the answer did.
        const ListCommandOutcome out = runListCommand(c.command, doc, selection, {0, 10}, [&] {
            ++asked;
            return c.confirm;
        });
        EXPECT_EQ(letters(doc), c.after);
        EXPECT_EQ(selection.current, c.currentAfter);
        EXPECT_EQ(selection.extent, c.extentAfter);
        EXPECT_EQ(out.beeps, c.beeps);
        // A false row demands both an unset flag and unchanged letters. Where the letters do
        // change, this passes without the flag, so only rows such as Bottom of a run already at
        // the end prove that the flag is set.
        EXPECT_EQ(doc.modified || letters(doc) != c.before, c.modified) << "changed, or marked as if it were";
        // An empty list counts as acting although it has no current terrain: Copy there must stay
        // silent and still report a layout.
        const bool acts = c.before.empty() || c.current < int(c.before.size());
        EXPECT_LE(asked, 1) << "Delete asks at most once";
        EXPECT_EQ(asked > 0, c.command == Delete && !c.before.empty() && acts)
            << "only Delete asks, and only when there is something to delete";
        EXPECT_EQ(doc.tiles.size(), 3u) << "the tile bank is never touched";
        // Delete reports a layout even when the answer was no and the list stayed as it was.
        EXPECT_EQ(out.layout, acts && (c.command == Copy || c.command == Delete));
    }
}

// Both commands move the current terrain by one, and the scroll value must follow only when that
// takes it out of view. Down from 2 gives 3: with value 0 and page step 2 the sum 2 is below 3, so
// the list scrolls to 1, while value 1 reaches 3 and nothing is asked for.
TEST(ListCommands, UpAndDownKeepTheCurrentTerrainInView) {
    struct ScrollCase {
        ListCommand command;
        std::int32_t current;
        ListScroll scroll;
        std::optional<int> scrollValue;
    } cases[] = {
        {Up, 3, {3, 2}, 2},            // the new current terrain is above the top slot
        {Up, 3, {2, 2}, std::nullopt}, // still in view
        {Down, 2, {0, 2}, 1},          // value + page step below the new index
        {Down, 2, {1, 2}, std::nullopt},
        {Down, 2, {0, 3}, std::nullopt},
    };
    for (const ScrollCase& c : cases) {
        KpDocument doc = lettered("ABCDEF");
        TerrainSelection selection{c.current, 0};
        const ListCommandOutcome out =
            runListCommand(c.command, doc, selection, c.scroll, [] { return true; });
        EXPECT_EQ(out.scrollValue, c.scrollValue) << "current " << c.current << ", value " << c.scroll.value;
    }
}

} // namespace
} // namespace kp
