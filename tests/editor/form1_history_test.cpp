// Undo and redo in the main window, and the keyboard shortcuts, driven through real key and mouse events.

#include "document/kp_writer.h"
#include "form1_fixture.h"
#include "support/cell_points.h"

#include "support/picture_files.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using kp::PromptAnswer;

using kptest::centre;

// click and keys here hide the base versions of the same names. They are not virtual, so base
// helpers such as drag and expectOneStep go on using their own.
class Form1History : public kptest::Form1Test {
protected:
    void open() { m_path = startOnFixture(); }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // The keys go to whatever has the focus, as they would when typed.
    void keys(int key, Qt::KeyboardModifiers modifiers) {
        // Sends just the key with the modifier flags set, without separate Ctrl or Shift presses
        // as the base version does.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_form.get();
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }
    void undo() { keys(Qt::Key_Z, Qt::ControlModifier); }
    void redo() { keys(Qt::Key_Y, Qt::ControlModifier); }
    // The second redo shortcut, which has to act exactly like Ctrl+Y.
    void redoShifted() { keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }


    std::string m_path;
};

// setUp may be empty and is then skipped. The bytes to return to are taken after it, so only what
// command does is measured.
struct UndoableCase {
    const char* name;
    std::function<void()> setUp; // changes nothing in the document
    std::function<void()> command;
};

// Every kind of step: the command once through the window, then undo, redo, undo and the other redo key
// each give exactly the bytes before or after it, and the command was one step.
TEST_F(Form1History, EveryCommandIsOneStepThatUndoAndRedoGiveBackExactly) {
    // The cases are listed before the loop makes their windows, so each lambda captures this and
    // looks up state, buttons and m_path when it runs. A pointer fetched here would belong to a
    // window that is gone by then.
    const auto selectTerrain = [this](int k) { return [this, k]() { state().selection = {k, 0}; }; };
    const auto listCommand = [this](const char* button) {
        return [this, button]() {
            // Scripted on each run, because SetUp gives each case new prompts.
            m_prompts->answers = {PromptAnswer::Yes};
            click(kptest::control<QPushButton>(*m_form, button));
        };
    };
    // Turns block mode on and then drags backwards, from the lower right cell (2, 1) to the upper
    // left (1, 0), an area of 2 x 2 cells.
    const auto selectCells = [this]() {
        click(kptest::OpEditBlock(*m_form));
        drag({centre(2, 1), centre(1, 0)});
    };
    // A pointer to member names the button without tying it to one frame, so it is applied to the
    // frame of the current window.
    const auto blockCommand = [this](QPushButton* kp::BlockEditFrame::*button) {
        return [this, button]() { click(kptest::frmBlockEdit(*m_form)->*button); };
    };
    // Written once for all cases, since SetUp does not replace m_dir. Neither 40 nor 33 is a
    // multiple of the 32-pixel cell.
    const QString picture = kptest::writeFile(
        m_dir, "picture.bmp",
        kptest::bmpFile({40, 33, false, 24, {}, 0, [](int x, int y) { return (x * 9) << 16 | y * 7; }}));

    const UndoableCase cases[] = {
        {"Top", selectTerrain(2), listCommand("cmdTop")},
        {"Up", selectTerrain(1), listCommand("cmdUpper")},
        {"Down", selectTerrain(1), listCommand("cmdLower")},
        {"Bottom", selectTerrain(0), listCommand("cmdBottom")},
        {"Copy", selectTerrain(1), listCommand("cmdCopy")},
        {"Delete", selectTerrain(1), listCommand("cmdDel")},
        {"delete cells", selectCells, blockCommand(&kp::BlockEditFrame::cmdDelBlock)},
        {"exchange cells", selectCells, blockCommand(&kp::BlockEditFrame::cmdExchg)},
        {"new terrain from selection", selectCells, blockCommand(&kp::BlockEditFrame::cmdToBlockset)},
        {"attribute painting",
         [this]() {
             click(kptest::OpEditAttr(*m_form));
             state().attribute = 7;
         },
         [this]() {
             // Four cells under one press and release must still make a single step.
             drag({centre(0, 0), centre(1, 0), centre(2, 1), centre(3, 2)});
         }},
        {"Apply",
         [this]() {
             click(kptest::frmEditTerran(*m_form)->ChEdit);
             click(kptest::frmEditTerran(*m_form)->OpPen);
             // The stroke stays in the pixel buffer, so the document bytes taken after this setup
             // are still the old ones until Apply.
             drag({QPoint(5, 6), QPoint(40, 6), QPoint(40, 70)});
         },
         [this]() { click(kptest::frmEditTerran(*m_form)->cmdApply); }},
        {"picture import", [this, picture]() { m_prompts->openAnswers = {{picture}}; },
         [this]() { click(kptest::cmdAddItem(*m_form)); }},
        {"merge", [this]() { m_prompts->openAnswers = {{QString::fromStdString(m_path)}}; },
         [this]() { click(kptest::cmdAppend(*m_form)); }},
        {"terrain type", {}, [this]() { kptest::CbTerranType(*m_form)->setCurrentIndex(2); }},
        {"share equal tiles",
         [this]() {
             kptest::FileSpec equal = kptest::fixtureSpec();
             // Makes two tiles equal so that the command has something to share. The file is
             // opened during setup, so its bytes become the state to undo to.
             equal.tiles[3] = equal.tiles[1];
             const std::string path =
                 kptest::writeFixture(m_dir, "equal.kp", kptest::withFixturePalette(kptest::brixFile(equal)));
             m_form->OpenKPAction(QString::fromStdString(path));
         },
         [this]() { click(kptest::frmBlockEdit(*m_form)->cmdShareTiles); }},
    };

    for (const UndoableCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand on top of the framework's own call, so that each case has a window with
        // an empty history and a step count of 1 can only come from its command.
        SetUp();
        open();
        if (c.setUp)
            c.setUp();
        const std::vector<std::uint8_t> before = bytes();
        c.command();
        const std::vector<std::uint8_t> after = bytes();
        ASSERT_NE(after, before) << "the command changed nothing";
        EXPECT_EQ(m_form->history().stepCount(), 1u);

        // The command has already marked the document as modified. Clearing that here means the
        // check after the undo can only pass if the undo sets it again.
        kptest::setModified(*m_form, false);
        undo();
        EXPECT_EQ(bytes(), before);
        EXPECT_TRUE(state().doc.modified);
        redo();
        EXPECT_EQ(bytes(), after);
        undo();
        EXPECT_EQ(bytes(), before);
        redoShifted();
        EXPECT_EQ(bytes(), after);
        // Already at the newest step, so this one must change nothing.
        redo();
        EXPECT_EQ(bytes(), after) << "nothing more to redo";
    }
}

TEST_F(Form1History, TheTerrainTypeSelectorFollowsUndoAndRedo) {
    open();
    // Changing the index in code emits the same signal as a choice by hand, so it runs as a
    // command. It also means that an undo which updates the box could set off that command again.
    kptest::CbTerranType(*m_form)->setCurrentIndex(3);
    undo();
    EXPECT_EQ(kptest::CbTerranType(*m_form)->currentIndex(), 0);
    EXPECT_EQ(m_form->history().stepCount(), 1u) << "showing the old entry is no new step";
    // A step recorded by the undo itself would also have dropped the redo, and the type would then
    // stay at entry 0.
    redo();
    EXPECT_EQ(kptest::CbTerranType(*m_form)->currentIndex(), 3);
    EXPECT_EQ(state().doc.terrainType, kp::kOstrel);
}

// While pixels are edited the keys take back strokes in the picture, not steps of the document; Apply is
// then one document step of its own.
TEST_F(Form1History, WhilePixelEditingTheKeysUndoStrokesAndApplyIsOneStep) {
    open();
    const std::vector<std::uint8_t> original = bytes();
    state().selection = {1, 0};
    click(kptest::cmdCopy(*m_form)); // a document step before the mode
    const std::vector<std::uint8_t> copied = bytes();
    state().selection = {0, 0};
    click(kptest::frmEditTerran(*m_form)->ChEdit);
    click(kptest::frmEditTerran(*m_form)->OpPen);
    // copy() makes a deep copy, so the snapshot stays as it is while later strokes change the
    // buffer.
    const QImage entered = state().pixelEdit.buffer.image().copy();
    drag({QPoint(5, 6), QPoint(60, 6)});
    const QImage oneStroke = state().pixelEdit.buffer.image().copy();
    drag({QPoint(5, 40), QPoint(5, 90)});
    ASSERT_NE(state().pixelEdit.buffer.image(), oneStroke);

    undo();
    EXPECT_EQ(state().pixelEdit.buffer.image(), oneStroke);
    undo();
    EXPECT_EQ(state().pixelEdit.buffer.image(), entered);
    // Both strokes are already taken back. This extra undo must not reach past them to the Copy
    // step of the document.
    undo();
    EXPECT_EQ(bytes(), copied) << "the document is not touched while the mode is on";
    // Brings back one stroke of the two, so Apply below works on a picture that differs from the
    // one entered.
    redoShifted();
    EXPECT_EQ(state().pixelEdit.buffer.image(), oneStroke);

    click(kptest::frmEditTerran(*m_form)->cmdApply);
    const std::vector<std::uint8_t> applied = bytes();
    ASSERT_NE(applied, copied);
    // Copy and Apply; the strokes themselves add nothing to the document's history.
    EXPECT_EQ(m_form->history().stepCount(), 2u);
    undo();
    EXPECT_EQ(bytes(), copied) << "Apply undone as one step";
    undo();
    EXPECT_EQ(bytes(), original);
    redo();
    redo();
    EXPECT_EQ(bytes(), applied);
}

TEST_F(Form1History, StepsUndoInOrderAndANewCommandDropsTheRedo) {
    open();
    const std::vector<std::uint8_t> original = bytes();
    state().selection = {0, 0};
    click(kptest::cmdCopy(*m_form));
    const std::vector<std::uint8_t> copied = bytes();
    state().selection = {2, 0};
    click(kptest::cmdTop(*m_form));
    ASSERT_EQ(m_form->history().stepCount(), 2u);

    undo();
    EXPECT_EQ(bytes(), copied);
    // Undo restores the selection along with the bytes: terrain 2 was current when Top was
    // clicked.
    EXPECT_EQ(state().selection.current, 2) << "the selection from before the step";
    undo();
    EXPECT_EQ(bytes(), original);
    undo();
    EXPECT_EQ(bytes(), original) << "nothing more to undo";

    redo();
    EXPECT_EQ(bytes(), copied);
    state().selection = {1, 0};
    // Copy is applied and Top is undone at this point. Bottom takes the place of Top, so the redo
    // that follows finds nothing and the count stays at 2, Copy and Bottom.
    click(kptest::cmdBottom(*m_form));
    redo();
    EXPECT_NE(bytes(), copied);
    EXPECT_EQ(m_form->history().stepCount(), 2u) << "the undone Top is gone";
}

TEST_F(Form1History, UndoKeepsTheCurrentTerrainInTheListAndTheCellSelectionInsideIt) {
    open();
    click(kptest::OpEditBlock(*m_form));
    state().selection = {2, 0}; // the last terrain, 20 x 2
    drag({centre(15, 0), centre(19, 1)});
    m_prompts->answers = {PromptAnswer::Yes};
    click(kptest::cmdDel(*m_form));
    // Moves away from the restored place, so the undo has to set the current terrain itself.
    state().selection = {0, 0};
    undo();
    EXPECT_EQ(state().selection.current, 2) << "current as before the delete";
    // Redoing the delete leaves terrains 0 and 1, so a current index of 2 no longer exists and has
    // to come down to 1.
    state().selection = {2, 0};
    redo();
    ASSERT_EQ(state().doc.terrainCount(), 2);
    EXPECT_EQ(state().selection.current, 1) << "kept within the list";
    const auto& mask = state().blocks.mask();
    ASSERT_TRUE(mask);
    // The drag covered columns 15 to 19, all outside a terrain 3 cells wide. The mask now has to
    // end at column 2 and row 1, the last ones of 3 x 2.
    EXPECT_EQ(mask->maxColumn(), 2) << "fitted to the 3 x 2 terrain now current";
    EXPECT_EQ(mask->maxRow(), 1);
}

TEST_F(Form1History, SavingKeepsTheHistoryAndOpeningOrNewStartsAFreshOne) {
    open();
    const std::vector<std::uint8_t> original = bytes();
    state().selection = {1, 0};
    m_prompts->answers = {PromptAnswer::Yes};
    click(kptest::cmdDel(*m_form));
    keys(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(state().doc.modified);
    // The file now holds the document without the terrain, so going back to the earlier state
    // counts as unsaved work again.
    undo();
    EXPECT_TRUE(state().doc.modified);
    keys(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(kptest::fileBytes(QString::fromStdString(m_path)), original) << "saved after the undo";

    // Leaves unsaved work, so that Open has a question to ask and the No below is needed.
    click(kptest::cmdCopy(*m_form));
    m_prompts->openAnswers = {{QString::fromStdString(m_path)}};
    m_prompts->answers = {PromptAnswer::No}; // do not save the copy
    click(kptest::cmdOpen(*m_form));
    EXPECT_EQ(m_form->history().stepCount(), 0u);
    // With the history empty, the undo must not bring back anything from the document that was
    // open before.
    undo();
    EXPECT_EQ(bytes(), original);

    click(kptest::cmdCopy(*m_form));
    m_prompts->answers = {PromptAnswer::No};
    click(kptest::cmdNew(*m_form));
    EXPECT_EQ(m_form->history().stepCount(), 0u);
    EXPECT_EQ(state().doc.terrainCount(), 0);
}

// The keys run the buttons' commands: the same guard, questions and dialogs, in the same order.
TEST_F(Form1History, FileShortcutsShowWhatTheirButtonsShow) {
    struct Shortcut {
        const char* name;
        const char* button;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const Shortcut shortcuts[] = {
        {"New", "cmdNew", Qt::Key_N, Qt::ControlModifier},
        {"Open", "cmdOpen", Qt::Key_O, Qt::ControlModifier},
        {"Save", "cmdSave", Qt::Key_S, Qt::ControlModifier},
        {"Save As", "cmdSaveAs", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier},
    };
    // Runs one command and returns what it showed, one string for each prompt in order. Cancel
    // leaves the document as it was, so the run by key starts from the same state as the run by
    // button.
    const auto shownBy = [this](const std::function<void()>& run) {
        QStringList out;
        m_prompts->shown.clear();
        m_prompts->answers = {PromptAnswer::Cancel};
        run();
        for (const auto& s : m_prompts->shown)
            out << s.kind + "|" + s.message.title + "|" + s.message.text + "|" + s.dialog.title + "|" +
                       s.dialog.filter;
        return out;
    };
    for (const bool editing : {false, true}) {
        for (const Shortcut& s : shortcuts) {
            SCOPED_TRACE(std::string(s.name) + (editing ? " while editing pixels" : ""));
            SetUp();
            m_path = fixtureFile();
            start({QStringLiteral("kpstudio")});
            m_form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
            m_form->OpenKPAction(QString::fromStdString(m_path));
            kptest::setModified(*m_form, true); // New and Open ask first, Save As shows its dialog
            // With no path Save has no file to write to and must show something too; otherwise its
            // list would be empty at the check below.
            state().doc.filePath.clear();
            if (editing)
                click(kptest::frmEditTerran(*m_form)->ChEdit);
            const QStringList byButton = shownBy([&] { click(kptest::control<QPushButton>(*m_form, s.button)); });
            const QStringList byKeys = shownBy([&] { keys(s.key, s.modifiers); });
            // Two empty lists would be equal, so a shortcut and button that both showed nothing
            // would pass without this.
            EXPECT_FALSE(byButton.isEmpty());
            EXPECT_EQ(byKeys, byButton);
        }
    }
}

} // namespace
