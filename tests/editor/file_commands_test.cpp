// Saving, the question before unsaved changes are lost, the guard of pixel editing, and dropped names.

#include "support/app_fixture.h"
#include "editor/file_commands.h"
#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "support/scripted_prompts.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using kp::PromptAnswer;
using kptest::fileBytes;
using kptest::ScriptedPrompts;

std::vector<std::uint8_t> encoded(const kp::KpDocument& doc) {
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(kp::encodeKp(doc, out).ok());
    return out;
}

class FileCommands : public ::testing::Test {
protected:
    // The assertion ends the test here if the sample bytes can't be read, so no test body runs on
    // a half-filled document. The modified flag is then set by hand, which lets a test see whether
    // a save cleared it.
    void SetUp() override {
        const std::vector<std::uint8_t> bytes = kptest::brixFile(kptest::fixtureSpec());
        ASSERT_TRUE(kp::readKp(bytes, m_doc).ok());
        m_doc.modified = true;
    }

    // The folder belongs to the fixture object, and the test framework builds a new one for each
    // test, so file names can't collide between tests.
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // A place no file can be written: its folder does not exist.
    QString unwritable() const { return path("no-such-folder/x.kp"); }

    // Checks the whole message, not just its text. The index must already be known to exist, so
    // the caller asserts the number of prompts first.
    bool failureShown(int index) const {
        const kp::PromptMessage& m = m_prompts.shown.at(index).message;
        return m_prompts.shown.at(index).kind == "ask" &&
               m.text == "Failed to save here. Please select another destination." && m.title == "Save KP" &&
               m.icon == kp::PromptIcon::Error && m.buttons == kp::PromptButtons::Ok;
    }

    QTemporaryDir m_dir;
    kp::KpDocument m_doc;
    ScriptedPrompts m_prompts;
};

TEST_F(FileCommands, SaveWritesTheDocumentsOwnFileWithoutADialog) {
    m_doc.filePath = kp::toDocumentPath(path("own.kp"));
    // The second argument tells whether pixel editing is in progress; false lets the save through,
    // while the guard test further down passes true.
    EXPECT_TRUE(kp::saveDocument(m_doc, false, m_prompts));
    EXPECT_TRUE(m_prompts.shown.isEmpty());
    EXPECT_EQ(fileBytes(path("own.kp")), encoded(m_doc));
    EXPECT_TRUE(m_doc.loaded);
    EXPECT_FALSE(m_doc.modified);
}

TEST_F(FileCommands, SaveWithoutAFileAsksWhereAndTakesTheTrimmedPath) {
    // The padding around the queued path must be gone both from the path stored in the document
    // and from the name of the file written.
    m_prompts.saveAnswers = {"  " + path("chosen.kp") + "  "};
    EXPECT_TRUE(kp::saveDocument(m_doc, false, m_prompts));

    // An assertion that stops the test, because the next lines index the first entry.
    ASSERT_EQ(m_prompts.shown.size(), 1);
    const kp::FileDialogRequest& dialog = m_prompts.shown[0].dialog;
    EXPECT_EQ(m_prompts.shown[0].kind, "save");
    EXPECT_EQ(dialog.title, "Save KP file");
    EXPECT_EQ(dialog.filter, "KP file(Tarrow's Brix 2.0 format) (*.kp)");
    EXPECT_EQ(dialog.defaultSuffix, "KP");
    EXPECT_EQ(m_doc.filePath, kp::toDocumentPath(path("chosen.kp")));
    EXPECT_EQ(fileBytes(path("chosen.kp")), encoded(m_doc));
    EXPECT_FALSE(m_doc.modified);
}

TEST_F(FileCommands, AFailedSaveSaysSoAndAsksAgainUntilAWriteSucceeds) {
    // The document's own path is tried first without a dialog, which is why a failure message
    // comes before the first dialog.
    m_doc.filePath = kp::toDocumentPath(unwritable());
    m_prompts.saveAnswers = {unwritable(), unwritable(), path("third.kp")};
    EXPECT_TRUE(kp::saveDocument(m_doc, false, m_prompts));

    // The failure, then three dialogs with a failure after each of the first two.
    ASSERT_EQ(m_prompts.shown.size(), 6);
    EXPECT_TRUE(failureShown(0));
    EXPECT_EQ(m_prompts.shown[1].kind, "save");
    EXPECT_TRUE(failureShown(2));
    EXPECT_EQ(m_prompts.shown[3].kind, "save");
    EXPECT_TRUE(failureShown(4));
    EXPECT_EQ(m_prompts.shown[5].kind, "save");
    // The path kept is the one that was finally written, not one of the two that failed.
    EXPECT_EQ(m_doc.filePath, kp::toDocumentPath(path("third.kp")));
    EXPECT_FALSE(m_doc.modified);
}

TEST_F(FileCommands, CancellingSaveAsChangesNothing) {
    m_doc.filePath = kp::toDocumentPath(path("kept.kp"));
    // Cleared so that a failed or cancelled attempt which wrongly marked the document as loaded
    // would show up below.
    m_doc.loaded = false;
    m_prompts.saveAnswers = {unwritable()}; // then cancelled
    EXPECT_FALSE(kp::saveDocumentAs(m_doc, false, m_prompts));
    // The three prompts are the first dialog, the failure message for its unwritable path, and the
    // second dialog, which has no answer left and so is cancelled.
    EXPECT_EQ(m_prompts.shown.size(), 3);
    EXPECT_EQ(m_doc.filePath, kp::toDocumentPath(path("kept.kp")));
    EXPECT_TRUE(m_doc.modified);
    EXPECT_FALSE(m_doc.loaded);
    // Giving up on save-as must not fall back to writing the document's own file.
    EXPECT_FALSE(QFile::exists(path("kept.kp")));
}

TEST_F(FileCommands, TheUnsavedChangesQuestion) {
    struct Case {
        const char* name;
        bool modified;
        // Also decides whether a question is expected: with no value the test requires that none
        // was shown, and with a value exactly one.
        std::optional<PromptAnswer> answer; // none: no question
        QStringList saveAnswers;
        bool goesOn;
        bool modifiedAfter;
        int dialogs;
    } cases[] = {
        {"nothing modified", false, std::nullopt, {}, true, false, 0},
        {"yes, saved", true, PromptAnswer::Yes, {"yes.kp"}, true, false, 1},
        {"yes, dialog cancelled", true, PromptAnswer::Yes, {}, false, true, 1},
        {"no", true, PromptAnswer::No, {}, true, true, 0},
        {"cancel", true, PromptAnswer::Cancel, {}, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts prompts;
        if (c.answer)
            prompts.answers = {*c.answer};
        for (const QString& name : c.saveAnswers)
            prompts.saveAnswers.push_back(m_dir.filePath(name));
        // The copy has no file path, so answering yes leads to the save dialog. That is why both
        // "yes" rows expect one dialog, and why a fresh copy is needed for each row.
        kp::KpDocument doc = m_doc;
        doc.modified = c.modified;
        const auto save = [&] { return kp::saveDocument(doc, false, prompts); };
        // The result says whether the command that asked may go on. "No" lets it go on with the
        // changes still unsaved, while a cancelled save dialog stops it just as "cancel" does.
        EXPECT_EQ(kp::offerToSaveChanges(c.modified, prompts, "Title of the command", save), c.goesOn);
        EXPECT_EQ(doc.modified, c.modifiedAfter);
        int questions = 0, dialogs = 0;
        for (const auto& shown : prompts.shown) {
            // The comparison gives 0 or 1, so adding it counts the entries of that kind.
            questions += shown.kind == "ask";
            dialogs += shown.kind == "save";
        }
        EXPECT_EQ(questions, c.answer ? 1 : 0);
        EXPECT_EQ(dialogs, c.dialogs);
        if (c.answer) {
            const kp::PromptMessage& q = prompts.shown[0].message;
            EXPECT_EQ(q.text, "You have changed KP, but not saved yet. Save it?");
            EXPECT_EQ(q.title, "Title of the command");
            EXPECT_EQ(q.icon, kp::PromptIcon::None);
            EXPECT_EQ(q.buttons, kp::PromptButtons::YesNoCancel);
        }
    }
}

TEST_F(FileCommands, PixelEditingRefusesSavingWithOneMessage) {
    m_doc.filePath = kp::toDocumentPath(path("guarded.kp"));
    m_prompts.answers = {PromptAnswer::Yes};
    // Answering yes runs the save, the guard refuses it, and that refusal must come back as false,
    // so quitting is stopped and the drawing isn't lost.
    EXPECT_FALSE(kp::offerToSaveChanges(true, m_prompts, "Quit", [&] { return kp::saveDocument(m_doc, true, m_prompts); }));
    EXPECT_FALSE(kp::saveDocumentAs(m_doc, true, m_prompts));

    ASSERT_EQ(m_prompts.shown.size(), 3); // the question, then the guard twice
    for (int i : {1, 2}) {
        const kp::PromptMessage& m = m_prompts.shown[i].message;
        EXPECT_EQ(m.text, "You mush apply your drawing operations first.");
        EXPECT_EQ(m.title, "Apply changes");
        EXPECT_EQ(m.icon, kp::PromptIcon::None);
        EXPECT_EQ(m.buttons, kp::PromptButtons::Ok);
    }
    // The refusal comes before any writing: no file appears, and the document still counts as
    // modified.
    EXPECT_FALSE(QFile::exists(path("guarded.kp")));
    EXPECT_TRUE(m_doc.modified);
}

TEST_F(FileCommands, TheOpenDialog) {
    // One dialog's answer is itself a list of names. Two are given here to show that the first is
    // taken, trimmed, and the second ignored.
    m_prompts.openAnswers = {{" " + path("a.kp") + " ", path("b.kp")}};
    EXPECT_EQ(kp::chooseKpFileToOpen(m_prompts), path("a.kp"));
    // The single answer was used up by the call above, so this dialog is cancelled. The comparison
    // holds for a null and for an empty string alike.
    EXPECT_EQ(kp::chooseKpFileToOpen(m_prompts), QString()) << "cancelled";
    const kp::FileDialogRequest& dialog = m_prompts.shown[0].dialog;
    EXPECT_EQ(dialog.title, "Open KP file");
    EXPECT_EQ(dialog.filter,
              "KP file(Both Tarrow's Brix 2.0 KP format and KKND2 official KP file are OK) (*.kp)");
    EXPECT_EQ(dialog.defaultSuffix, "KP");
    EXPECT_FALSE(dialog.multipleFiles);
}

// The test ignores case and needs the dot within the four characters: ".gif" alone passes,
// "b.jpeg" ends in "jpeg" and fails, "d.gif.kp" ends in "f.kp" and fails, and "gif" is too short.
TEST(DroppedNames, PicturesAreToldByTheirLastFourCharacters) {
    for (const char* name : {"a.JPG", "/x/b.bmp", "c.Gif", ".gif", "d.png"})
        EXPECT_TRUE(kp::isPictureFileName(QString::fromLatin1(name))) << name;
    for (const char* name : {"a.ico", "b.jpeg", "c.kp", "bmp", "d.gif.kp", "gif", ""})
        EXPECT_FALSE(kp::isPictureFileName(QString::fromLatin1(name))) << name;
}

} // namespace
