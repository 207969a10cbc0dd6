// The main window's file commands, drops, close request and list buttons, driven through its controls.

#include "editor/file_commands.h"
#include "form1_fixture.h"
#include "document/kp_writer.h"
#include "terrain_list/terrain_list_view.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

namespace {

using kp::PromptAnswer;
using kptest::Form1Test;

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    return kptest::fileBytes(QString::fromStdString(path));
}

// What a command may change, to compare before and after.
struct Snapshot {
    std::vector<kp::Terrain> terrains;
    // Just the number of tiles is kept, so a change to a tile's pixels would not show in a
    // comparison.
    std::size_t tiles;
    bool loaded, modified;
    std::filesystem::path path;
    std::int32_t current, extent;
    int listScroll;

    // Copies the values, so the snapshot stays as it was while the window goes on changing. The
    // list is matched to the fields by position and must keep their order.
    static Snapshot of(const kp::Form1& f) {
        const kp::EditorState& s = f.state();
        return {s.doc.terrains, s.doc.tiles.size(),  s.doc.loaded,       s.doc.modified,
                s.doc.filePath, s.selection.current, s.selection.extent, kptest::VS1(f)->value()};
    }
    // Compares field by field, so a field added above is compared too, once the function that
    // fills the snapshot supplies it.
    bool operator==(const Snapshot&) const = default;
};

// Drives the window's buttons and events against prompts that are scripted: a test queues the
// answers it wants, acts, and then reads from the shown list what was asked and in which order. A
// file dialog with no queued answer counts as cancelled. The file opened here holds three
// terrains, and many tests compare a snapshot from before with one from after to show that a
// refused or cancelled command left things alone.
class Form1Commands : public Form1Test {
protected:
    // Opens the file as a command line would, with the program's name first and the path second.
    // The path is kept so that tests can read the file back from disk.
    void open() {
        m_path = fixtureFile(2);
        start({QStringLiteral("kpstudio"), QString::fromStdString(m_path)});
    }
    kp::EditorState& state() { return m_form->session().work(); }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    int count(const QString& kind) const {
        return int(std::count_if(m_prompts->shown.begin(), m_prompts->shown.end(),
                                 [&](const auto& s) { return s.kind == kind; }));
    }
    // Needs at least one prompt in the list. The reference points into that list, so it is no
    // longer valid once the list is cleared.
    const kp::PromptMessage& lastMessage() const { return m_prompts->shown.constLast().message; }
    // The data is declared before the event because the event keeps a pointer to it. The cast is
    // there because the event handler is public in QObject but protected in QWidget.
    void drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The application passes a drop on only during a drag of its own, so hand it straight over.
        static_cast<QObject*>(kptest::picList(*m_form))->event(&event);
    }

    std::string m_path;
};

TEST_F(Form1Commands, NewEmptiesTheDocumentButKeepsTypeAndPalette) {
    open();
    const kp::Palette palette = state().doc.palette();
    // Starts on the last terrain, so that the index 0 expected below shows a reset and not the
    // value it had anyway.
    state().selection = {2, 0};
    click(kptest::cmdNew(*m_form));

    EXPECT_TRUE(m_prompts->shown.isEmpty()) << "nothing was modified";
    EXPECT_EQ(state().doc.terrainCount(), 0);
    EXPECT_EQ(state().doc.tileCount(), 0);
    EXPECT_TRUE(state().doc.filePath.empty());
    EXPECT_FALSE(state().doc.loaded);
    EXPECT_FALSE(state().doc.modified);
    EXPECT_EQ(state().selection.current, 0);
    EXPECT_EQ(kptest::VS1(*m_form)->maximum(), 0);
    EXPECT_EQ(kptest::CbTerranType(*m_form)->currentText(), "Desert");
    EXPECT_EQ(state().doc.terrainType, 2);
    EXPECT_EQ(state().doc.palette(), palette);
    EXPECT_EQ(kptest::picEdit(*m_form)->image().pixel(5, 5), qRgb(88, 0, 0));

    // Never saved: Save asks where.
    click(kptest::cmdSave(*m_form));
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(m_prompts->shown[0].kind, "save");
    EXPECT_EQ(m_prompts->shown[0].dialog.title, "Save KP file");
}

TEST_F(Form1Commands, NewOnUnsavedWorkAnsweredYesThenCancelledChangesNothing) {
    open();
    click(kptest::cmdCopy(*m_form));
    // Yes saves to the document's own file first: make that write fail.
    state().doc.filePath = m_dir.filePath("missing/x.kp").toStdString();
    // The folder in that path was not created, so the write must fail. The snapshot is taken after
    // the path is set, since it holds the path as well.
    const Snapshot before = Snapshot::of(*m_form);
    ASSERT_TRUE(before.modified);
    m_prompts->answers = {PromptAnswer::Yes};
    click(kptest::cmdNew(*m_form));

    // The order is the question, the message titled Save KP once the write has failed, then the
    // save dialog. No path is queued for the dialog, so it is cancelled, and New must then stop
    // before it empties anything.
    ASSERT_EQ(m_prompts->shown.size(), 3);
    EXPECT_EQ(m_prompts->shown[0].message.title, "Create an empty KP file");
    EXPECT_EQ(m_prompts->shown[1].message.title, "Save KP");
    EXPECT_EQ(m_prompts->shown[2].kind, "save");
    EXPECT_EQ(Snapshot::of(*m_form), before);
}

TEST_F(Form1Commands, OpenAsksBeforeLosingWorkThenOpensTheChosenFile) {
    open();
    const std::string other =
        kptest::writeFixture(m_dir, "other.kp", kptest::brixFile(kptest::fixtureSpec(1)));
    click(kptest::cmdCopy(*m_form));

    // Cancel at the question, then at the dialog: nothing changes.
    m_prompts->answers = {PromptAnswer::Cancel, PromptAnswer::No};
    const Snapshot before = Snapshot::of(*m_form);
    // The first click uses up Cancel and ends at the question. The second uses No and gets as far
    // as the dialog, which has no answer queued, so one open dialog is counted for two clicks.
    click(kptest::cmdOpen(*m_form));
    click(kptest::cmdOpen(*m_form));
    EXPECT_EQ(Snapshot::of(*m_form), before);
    EXPECT_EQ(m_prompts->shown[0].message.title, "Open an existing KP file");
    EXPECT_EQ(count("open"), 1);

    // No, then a file: the document is the file's.
    m_prompts->answers = {PromptAnswer::No};
    m_prompts->openAnswers = {{QString::fromStdString(other)}};
    click(kptest::cmdOpen(*m_form));
    // Three terrains and not four: the copy made above went with the old document.
    EXPECT_EQ(state().doc.terrainCount(), 3);
    EXPECT_EQ(state().doc.filePath, other);
    EXPECT_EQ(state().doc.terrainType, 1);
    EXPECT_TRUE(state().doc.loaded);
    EXPECT_FALSE(state().doc.modified);

    // A file that is no KP file: the empty document.
    m_prompts->openAnswers = {{QString::fromStdString(kptest::writeFixture(m_dir, "bad.kp", {1, 2}))}};
    // The document just opened is unmodified, so no question comes first and no answer has to be
    // queued.
    click(kptest::cmdOpen(*m_form));
    EXPECT_EQ(lastMessage().text, "Failed to open KP file.");
    EXPECT_EQ(state().doc.terrainCount(), 0);
    EXPECT_TRUE(state().doc.filePath.empty());
    EXPECT_FALSE(state().doc.loaded);
    EXPECT_FALSE(state().doc.modified);
}

TEST_F(Form1Commands, SaveWritesTheOpenedFileAndSaveAsMovesToTheNewOne) {
    open();
    click(kptest::cmdCopy(*m_form));
    ASSERT_TRUE(state().doc.modified);
    // Cleared by hand so that the check after saving shows that Save sets it.
    state().doc.loaded = false;

    click(kptest::cmdSave(*m_form));
    EXPECT_TRUE(m_prompts->shown.isEmpty());
    // Encoded from the document in memory after the save, so the file is compared with the
    // writer's own output.
    std::vector<std::uint8_t> expected;
    ASSERT_TRUE(kp::encodeKp(state().doc, expected).ok());
    EXPECT_EQ(fileBytes(m_path), expected);
    EXPECT_TRUE(state().doc.loaded);
    EXPECT_FALSE(state().doc.modified);

    click(kptest::cmdSaveAs(*m_form)); // cancelled
    EXPECT_EQ(state().doc.filePath, m_path);

    const QString copy = m_dir.filePath("copy.kp");
    m_prompts->saveAnswers = {copy};
    click(kptest::cmdSaveAs(*m_form));
    EXPECT_EQ(state().doc.filePath, copy.toStdString());
    // Nothing was edited between the two saves, so the same bytes are expected under the new name.
    EXPECT_EQ(fileBytes(copy.toStdString()), expected);
}

TEST_F(Form1Commands, DroppedFilesOpenTheFirstOnly) {
    start();
    const std::string first = fixtureFile(1);
    const std::string second =
        kptest::writeFixture(m_dir, "second.kp", kptest::brixFile(kptest::fixtureSpec(2)));
    kptest::setModified(*m_form, true); // a drop asks nothing
    // The two files have different terrain types, 1 and 2, so the type box shows which of them was
    // opened.
    drop({QUrl::fromLocalFile(QString::fromStdString(first)),
          QUrl::fromLocalFile(QString::fromStdString(second))});
    EXPECT_TRUE(m_prompts->shown.isEmpty());
    EXPECT_EQ(state().doc.filePath, first);
    EXPECT_EQ(state().doc.terrainCount(), 3);
    EXPECT_EQ(kptest::CbTerranType(*m_form)->currentText(), "Urban");
    EXPECT_FALSE(state().doc.modified);
    expectCanvasShows(m_contents.terrains[0], 0, 0);

    // Any other ending is read as a KP file.
    kptest::writeFixture(m_dir, "picture.jpeg", {0xFF, 0xD8, 0xFF});
    drop({QUrl::fromLocalFile(m_dir.filePath("picture.jpeg"))});
    ASSERT_EQ(m_prompts->shown.size(), 1);
    EXPECT_EQ(lastMessage().text, "File format error.");
    EXPECT_EQ(lastMessage().title, "Anyway, read failed.");
    EXPECT_EQ(lastMessage().icon, kp::PromptIcon::Error);
    EXPECT_EQ(state().doc.terrainCount(), 0);
    EXPECT_TRUE(state().doc.filePath.empty());
}

TEST_F(Form1Commands, TheListTakesOnlyDroppedFiles) {
    start();
    // Plain text that looks like a path and a web address must both be refused. A URL of a local
    // file is taken, and the file need not exist.
    QMimeData text;
    text.setText(QStringLiteral("/tmp/a.kp"));
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/a.kp"))});
    QMimeData local;
    local.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.kp"))});
    // The first entry spells out the pair so that the compiler can work out the list's type. The
    // other two then need just braces.
    for (auto [data, accepted] : {std::pair{&text, false}, {&remote, false}, {&local, true}}) {
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        // Starts the event off as refused, so that it ends up accepted only if the list accepts
        // it.
        enter.ignore();
        QApplication::sendEvent(kptest::picList(*m_form), &enter);
        EXPECT_EQ(enter.isAccepted(), accepted);
    }
}

TEST_F(Form1Commands, TheCloseRequest) {
    // Answering No closes the window and leaves the document marked modified, while Yes clears the
    // mark by saving. During pixel editing Yes cannot save, so the window has to stay open, but No
    // still closes it.
    struct Case {
        const char* name;
        bool modified;
        bool pixelEditing;
        QList<PromptAnswer> answers;
        bool closes;
        bool modifiedAfter;
    } cases[] = {
        {"nothing to save", false, false, {}, true, false},
        {"cancel", true, false, {PromptAnswer::Cancel}, false, true},
        {"no", true, false, {PromptAnswer::No}, true, true},
        {"yes, saved", true, false, {PromptAnswer::Yes}, true, false},
        {"yes while editing pixels", true, true, {PromptAnswer::Yes}, false, true},
        {"no while editing pixels", true, true, {PromptAnswer::No}, true, true},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_prompts->shown.clear();
        // Set afresh for every case, because a case that saves clears the mark for the ones after
        // it.
        kptest::setModified(*m_form, c.modified);
        state().pixelEditing = c.pixelEditing;
        m_prompts->answers = c.answers;
        // Sending the event directly asks the window whether it would close without hiding it, so
        // one window serves all the cases.
        QCloseEvent event;
        QApplication::sendEvent(m_form.get(), &event);
        EXPECT_EQ(event.isAccepted(), c.closes);
        EXPECT_EQ(state().doc.modified, c.modifiedAfter);
        if (c.modified) {
            ASSERT_FALSE(m_prompts->shown.isEmpty());
            EXPECT_EQ(m_prompts->shown[0].message.title, "Quit");
            EXPECT_EQ(m_prompts->shown[0].message.buttons, kp::PromptButtons::YesNoCancel);
        } else {
            EXPECT_TRUE(m_prompts->shown.isEmpty());
        }
        // The editing flag is tested first because the first case has no answers, and reading its
        // first one would go out of bounds.
        if (c.pixelEditing && c.answers[0] == PromptAnswer::Yes) {
            EXPECT_EQ(lastMessage().title, "Apply changes");
        }
    }
    // Cancelling the dialog of a document with no file keeps the window open.
    state().pixelEditing = false;
    kptest::setModified(*m_form, true);
    state().doc.filePath.clear();
    m_prompts->answers = {PromptAnswer::Yes};
    // This time the real close is called, which returns false when the window refuses the event.
    EXPECT_FALSE(m_form->close());
    EXPECT_EQ(count("save"), 1);
    EXPECT_TRUE(state().doc.modified);
}

TEST_F(Form1Commands, ListButtonsMoveTheRunBeepAndKeepItInView) {
    open();
    kp::Form1& f = *m_form;
    f.resize(864, 200); // one slot fits: the list scrolls by one terrain
    // Three terrains with one in view leave 3 - 1 = 2 steps to scroll.
    ASSERT_EQ(kptest::VS1(f)->maximum(), 2);
    ASSERT_EQ(kptest::VS1(f)->pageStep(), 1);
    const std::vector<kp::Terrain> t = m_contents.terrains;

    // Up from terrain 2 with terrain 2 in the top slot: the list follows the current terrain up.
    state().selection = {2, 0};
    kptest::VS1(f)->setValue(2);
    click(kptest::cmdUpper(f));
    // The current terrain, t[2], trades places with the one above it, and the current index moves
    // from 2 to 1 with it.
    EXPECT_EQ(state().doc.terrains, (std::vector{t[0], t[2], t[1]}));
    EXPECT_EQ(state().selection.current, 1);
    EXPECT_EQ(kptest::VS1(f)->value(), 1);
    expectCanvasShows(t[2], 0, 0);

    // Down from the top slot out of view: the list follows it down.
    kptest::VS1(f)->setValue(0);
    click(kptest::cmdLower(f));
    EXPECT_EQ(state().doc.terrains, t);
    EXPECT_EQ(kptest::VS1(f)->value(), 1);
    EXPECT_TRUE(m_prompts->shown.isEmpty());
    click(kptest::cmdLower(f)); // already last
    EXPECT_EQ(count("beep"), 1);

    // Bottom of the last one beeps too; the canvas then shows what stands at the current index.
    state().selection = {0, 0};
    click(kptest::cmdBottom(f));
    // t[0] goes to the end and the others move up. The current index stays 0, where t[1] now
    // stands, and that is what the canvas must show.
    EXPECT_EQ(state().doc.terrains, (std::vector{t[1], t[2], t[0]}));
    expectCanvasShows(t[1], 0, 0);
    QScrollBar* h = kptest::picEdit(f)->HSe1();
    state().selection = {1, 0};
    click(kptest::cmdTop(f));
    // The terrain at index 1 was t[2], so Top puts it first and pushes t[1] down to second.
    EXPECT_EQ(state().doc.terrains, (std::vector{t[2], t[1], t[0]}));
    EXPECT_EQ(h->maximum(), 0) << "the scroll range is the shown terrain's";
}

TEST_F(Form1Commands, DeleteAsksOnceAndCopyFollowsTheRun) {
    open();
    kp::Form1& f = *m_form;
    const std::vector<kp::Terrain> t = m_contents.terrains;
    // The second number counts the terrains in the run after the current one, so this run is
    // terrains 0 and 1.
    state().selection = {0, 1};
    m_prompts->answers = {PromptAnswer::No};
    click(kptest::cmdDel(f));
    ASSERT_EQ(m_prompts->shown.size(), 1);
    // Refers to an entry in the shown list, so it must not be read after the list is cleared
    // further down.
    const kp::PromptMessage& q = m_prompts->shown[0].message;
    EXPECT_EQ(q.text, "Are you sure to delete this tile?");
    EXPECT_EQ(q.title, "Delete tile");
    EXPECT_EQ(q.icon, kp::PromptIcon::None);
    EXPECT_EQ(q.buttons, kp::PromptButtons::YesNo);
    EXPECT_EQ(state().doc.terrains, t);
    // Answering No keeps the terrains but still shrinks the run to the current one.
    EXPECT_EQ(state().selection.extent, 0);
    EXPECT_FALSE(state().doc.modified);

    state().selection = {1, 1};
    click(kptest::cmdCopy(f));
    EXPECT_EQ(state().doc.terrains, (std::vector{t[0], t[1], t[2], t[1], t[2]}));
    // Five terrains with three in view leave 5 - 3 = 2 steps to scroll.
    EXPECT_EQ(kptest::VS1(f)->maximum(), 2) << "the list was laid out for five terrains";

    // Deleting the run at the end leaves no terrain current: every list button only beeps.
    state().selection = {3, 1};
    m_prompts->answers = {PromptAnswer::Yes};
    click(kptest::cmdDel(f));
    EXPECT_EQ(state().doc.terrains, t);
    // The originals still use the tiles of the deleted copies, so all six stay.
    EXPECT_EQ(state().doc.tileCount(), 6);
    m_prompts->shown.clear();
    // Three terrains are left while the current index still points past them. Each of the six
    // buttons must cope with that by beeping once, and Delete must not ask its question.
    const Snapshot before = Snapshot::of(f);
    for (QPushButton* b : {kptest::cmdTop(f), kptest::cmdUpper(f), kptest::cmdLower(f), kptest::cmdBottom(f), kptest::cmdCopy(f), kptest::cmdDel(f)})
        click(b);
    EXPECT_EQ(count("beep"), 6);
    EXPECT_EQ(m_prompts->shown.size(), 6);
    EXPECT_EQ(Snapshot::of(f), before);
}

TEST_F(Form1Commands, PixelEditingRefusesEveryGuardedCommand) {
    open();
    kp::Form1& f = *m_form;
    state().selection = {1, 1};
    kptest::setModified(*m_form, true);
    state().pixelEditing = true;
    // Answers are queued for the questions and both dialogs, so a command that got past the guard
    // could carry on and would show up in the snapshot or on disk.
    m_prompts->answers = {PromptAnswer::Yes, PromptAnswer::Yes, PromptAnswer::Yes};
    m_prompts->openAnswers = {{QString::fromStdString(m_path)}};
    m_prompts->saveAnswers = {m_dir.filePath("saved.kp")};
    const auto bytes = fileBytes(m_path);
    const Snapshot before = Snapshot::of(f);

    for (QPushButton* b : {kptest::cmdNew(f), kptest::cmdOpen(f), kptest::cmdSave(f), kptest::cmdSaveAs(f), kptest::cmdTop(f), kptest::cmdUpper(f), kptest::cmdLower(f),
                           kptest::cmdBottom(f), kptest::cmdCopy(f), kptest::cmdDel(f)}) {
        // Cleared for each button, so that a count of one means this click gave the refusal and
        // nothing more.
        m_prompts->shown.clear();
        click(b);
        ASSERT_EQ(m_prompts->shown.size(), 1) << b->objectName().toStdString();
        EXPECT_EQ(lastMessage().text, "You mush apply your drawing operations first.");
        EXPECT_EQ(lastMessage().title, "Apply changes");
        EXPECT_EQ(lastMessage().icon, kp::PromptIcon::None);
        EXPECT_EQ(Snapshot::of(f), before) << b->objectName().toStdString();
    }
    // The snapshot covers memory only, so the disk is checked apart: the opened file must be
    // unchanged and the queued save path must not have been written.
    EXPECT_EQ(fileBytes(m_path), bytes);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("saved.kp")));
}

} // namespace
