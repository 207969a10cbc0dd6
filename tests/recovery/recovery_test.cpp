// Crash recovery through the main window, with scripted answers: what is kept while changes are
// unsaved, what goes when they are saved or given up, and what the next start offers. "Another editor"
// is recovery_probe, a separate process that keeps a copy and then dies or keeps running.

#include "support/app_fixture.h"
#include "editor/document_files.h"
#include "editor/file_commands.h"
#include "editor/form1.h"
#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "recovery/recovery_keeper.h"
#include "support/scripted_prompts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using kp::PromptAnswer;

std::vector<std::uint8_t> savedBytes(const kp::KpDocument& doc) {
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(kp::encodeKp(doc, out).ok());
    return out;
}

class Recovery : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.filePath(QStringLiteral("recovery"));
        m_file = QString::fromStdString(kptest::writeFixture(
            m_dir, "tiles.kp", kptest::withFixturePalette(kptest::brixFile(kptest::fixtureSpec(1)))));
        m_original = kptest::fileBytes(m_file);
    }
    void TearDown() override {
        for (QProcess* p : m_probes) {
            p->closeWriteChannel();
            p->waitForFinished(10000);
            delete p;
        }
    }

    // A window that keeps its copies in the test's folder.
    std::unique_ptr<kp::Form1> editor(kptest::ScriptedPrompts*& prompts) {
        auto scripted = std::make_unique<kptest::ScriptedPrompts>();
        prompts = scripted.get();
        auto form = std::make_unique<kp::Form1>(std::move(scripted));
        form->keepRecoveryCopies(m_folder);
        return form;
    }

    // Runs the other editor; "die" waits until it is gone, "hold" until its copy is on the disk.
    void probe(const char* named, const char* mode) {
        auto* p = new QProcess;
        m_probes.push_back(p);
        p->start(QStringLiteral(RECOVERY_PROBE_PATH),
                 {m_folder, m_file, QString::fromLatin1(named), QString::fromLatin1(mode)});
        ASSERT_TRUE(p->waitForStarted());
        if (QLatin1String(mode) == QLatin1String("die")) {
            ASSERT_TRUE(p->waitForFinished(20000));
            ASSERT_EQ(p->exitStatus(), QProcess::CrashExit);
        } else {
            ASSERT_TRUE(p->waitForReadyRead(20000));
            ASSERT_EQ(p->readLine().trimmed(), "ready");
        }
    }

    // The probe's document: the file with its last terrain gone.
    kp::KpDocument probeDocument() const {
        kp::KpDocument doc;
        EXPECT_TRUE(kp::readKpFile(kp::toDocumentPath(m_file), doc).ok());
        doc.terrains.pop_back();
        return doc;
    }

    QStringList copies() const {
        return QDir(m_folder).entryList({QStringLiteral("*.kprecovery")}, QDir::Files);
    }

    // A change through a real command: copy the current terrain.
    static void change(kp::Form1& form) {
        form.findChild<QPushButton*>(QStringLiteral("cmdCopy"))->click();
        QApplication::processEvents();
        ASSERT_TRUE(form.state().doc.modified);
    }
    static void keepNow(kp::Form1& form) {
        form.recovery()->writeNow();
        form.recovery()->waitForWorker();
    }

    QTemporaryDir m_dir;
    QString m_folder;
    QString m_file;
    std::vector<std::uint8_t> m_original;
    std::vector<QProcess*> m_probes;
};

// A copy another editor left when it was killed: what the start-up question says and does.
TEST_F(Recovery, OffersAKilledEditorsCopyAtStartUp) {
    const struct {
        const char* name;
        const char* named;
        PromptAnswer answer;
        bool fileOnCommandLine;
    } cases[] = {
        {"named, Yes", "named", PromptAnswer::Yes, false},
        {"named, Yes, with a file given", "named", PromptAnswer::Yes, true},
        {"named, No, with a file given", "named", PromptAnswer::No, true},
        {"unnamed, Yes", "unnamed", PromptAnswer::Yes, false},
        {"unnamed, No", "unnamed", PromptAnswer::No, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        probe(c.named, "die");
        ASSERT_EQ(copies().size(), 1);

        kptest::ScriptedPrompts* prompts = nullptr;
        auto form = editor(prompts);
        prompts->answers = {c.answer};
        QStringList args{QStringLiteral("kpstudio")};
        if (c.fileOnCommandLine)
            args << m_file;
        form->startUp(args);
        form->recovery()->waitForWorker();

        ASSERT_EQ(prompts->shown.size(), 1);
        const kp::PromptMessage& asked = prompts->shown[0].message;
        EXPECT_EQ(asked.title, QStringLiteral("Recover"));
        EXPECT_EQ(asked.buttons, kp::PromptButtons::YesNo);
        const bool named = QLatin1String(c.named) == QLatin1String("named");
        EXPECT_TRUE(asked.text.contains(named ? m_file : QStringLiteral("an unnamed tileset")))
            << asked.text.toStdString();

        const kp::KpDocument& doc = form->state().doc;
        if (c.answer == PromptAnswer::Yes) {
            EXPECT_EQ(savedBytes(doc), savedBytes(probeDocument()));
            EXPECT_TRUE(doc.modified);
            EXPECT_EQ(doc.filePath, named ? kp::toDocumentPath(m_file) : std::filesystem::path());
            // The old copy gave way to this editor's own.
            EXPECT_EQ(copies().size(), 1);
            EXPECT_EQ(copies().constFirst(), QFileInfo(form->recovery()->store().ownCopyPath()).fileName());
        } else {
            EXPECT_TRUE(copies().isEmpty());
            // The file on the command line opened after the offer.
            EXPECT_EQ(doc.terrainCount(), c.fileOnCommandLine ? 3 : 0);
            EXPECT_FALSE(doc.modified);
        }
        form.reset();
        EXPECT_TRUE(copies().isEmpty()) << "a normal exit removes the copy";
    }
}

// Saving a recovered named tileset writes the recovered bytes to the original file.
TEST_F(Recovery, SaveAfterRecoveryWritesTheOriginalFile) {
    probe("named", "die");
    const std::vector<std::uint8_t> recovered = savedBytes(probeDocument());
    ASSERT_NE(recovered, m_original);
    kptest::ScriptedPrompts* prompts = nullptr;
    auto form = editor(prompts);
    prompts->answers = {PromptAnswer::Yes};
    form->startUp({QStringLiteral("kpstudio")});
    form->files().save(false);
    form->recovery()->waitForWorker();
    EXPECT_EQ(kptest::fileBytes(m_file), recovered);
    EXPECT_FALSE(form->state().doc.modified);
    EXPECT_TRUE(copies().isEmpty());
}

// While changes are unsaved a copy is kept; every way of saving or giving them up removes it.
TEST_F(Recovery, CopyLivesExactlyAsLongAsTheUnsavedChanges) {
    const QString other = m_dir.filePath(QStringLiteral("other.kp"));
    QFile::copy(m_file, other);
    const struct {
        const char* name;
        std::function<void(kp::Form1&, kptest::ScriptedPrompts&)> endChanges;
    } cases[] = {
        {"Save", [](kp::Form1& f, kptest::ScriptedPrompts&) { f.files().save(false); }},
        {"Save As",
         [&](kp::Form1& f, kptest::ScriptedPrompts& p) {
             p.saveAnswers = {m_dir.filePath(QStringLiteral("saved-as.kp"))};
             f.files().save(true);
         }},
        {"New, not saved",
         [](kp::Form1& f, kptest::ScriptedPrompts& p) {
             p.answers = {PromptAnswer::No};
             f.files().newDocument();
         }},
        {"Open, not saved",
         [&](kp::Form1& f, kptest::ScriptedPrompts& p) {
             p.answers = {PromptAnswer::No};
             p.openAnswers = {{other}};
             f.files().open();
         }},
        {"drop of a KP file", [&](kp::Form1& f, kptest::ScriptedPrompts&) { f.files().drop({other}); }},
        {"close, not saved",
         [](kp::Form1& f, kptest::ScriptedPrompts& p) {
             p.answers = {PromptAnswer::No};
             QCloseEvent close;
             QApplication::sendEvent(&f, &close);
             ASSERT_TRUE(close.isAccepted());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kptest::ScriptedPrompts* prompts = nullptr;
        auto form = editor(prompts);
        form->startUp({QStringLiteral("kpstudio"), m_file});
        keepNow(*form);
        EXPECT_TRUE(copies().isEmpty()) << "nothing is kept for an unchanged document";

        change(*form);
        keepNow(*form);
        ASSERT_EQ(copies().size(), 1);
        kp::RecoveryHeader header;
        kp::KpDocument kept;
        const std::vector<std::uint8_t> bytes = kptest::fileBytes(form->recovery()->store().ownCopyPath());
        ASSERT_TRUE(kp::decodeRecoveryCopy(bytes, header, kept).ok());
        EXPECT_EQ(savedBytes(kept), savedBytes(form->state().doc));
        EXPECT_EQ(header.documentPath, kp::toDocumentPath(m_file).native());

        c.endChanges(*form, *prompts);
        form->recovery()->waitForWorker();
        // Closing without saving leaves the flag as it was; the window is going anyway.
        if (QLatin1String(c.name) != QLatin1String("close, not saved")) {
            EXPECT_FALSE(form->state().doc.modified);
        }
        EXPECT_TRUE(copies().isEmpty());
        form.reset();
        QFile::remove(m_file);
        QFile::copy(other, m_file);
    }
}

// Two editors at once keep a copy each, and neither offers the other's.
TEST_F(Recovery, RunningEditorsKeepTheirOwnCopies) {
    probe("named", "hold");
    ASSERT_EQ(copies().size(), 1);
    const QString theirs = copies().constFirst();

    kptest::ScriptedPrompts* prompts = nullptr;
    auto form = editor(prompts);
    form->startUp({QStringLiteral("kpstudio"), m_file});
    EXPECT_TRUE(prompts->shown.isEmpty()) << "a running editor's copy is not offered";
    change(*form);
    keepNow(*form);
    EXPECT_EQ(copies().size(), 2);

    kptest::ScriptedPrompts* secondPrompts = nullptr;
    auto second = editor(secondPrompts);
    second->startUp({QStringLiteral("kpstudio")});
    EXPECT_TRUE(secondPrompts->shown.isEmpty()) << "nor is this editor's own";
    second.reset();

    form.reset();
    EXPECT_EQ(copies(), QStringList{theirs});
}

// An editor killed with nothing unsaved leaves only its lock, which the next start sweeps away.
TEST_F(Recovery, LocksLeftWithoutACopyAreSweptAway) {
    probe("named", "die");
    const QString copy = m_folder + u'/' + copies().constFirst();
    ASSERT_TRUE(QFile::remove(copy));
    kptest::ScriptedPrompts* prompts = nullptr;
    auto form = editor(prompts);
    form->startUp({QStringLiteral("kpstudio")});
    EXPECT_TRUE(prompts->shown.isEmpty());
    EXPECT_EQ(QDir(m_folder).entryList({QStringLiteral("*.lock")}, QDir::Files),
              QStringList{QFileInfo(form->recovery()->store().ownCopyPath()).completeBaseName() +
                          QStringLiteral(".lock")});
}

// A copy that cannot be read is refused with a message naming the fault and kept aside, never offered.
TEST_F(Recovery, DamagedCopyIsRefusedAndKeptAside) {
    probe("named", "die");
    const QString copy = m_folder + u'/' + copies().constFirst();
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.resize(file.size() - 10);
    file.close();
    const std::vector<std::uint8_t> damaged = kptest::fileBytes(copy);

    for (int start = 0; start < 2; ++start) {
        kptest::ScriptedPrompts* prompts = nullptr;
        auto form = editor(prompts);
        form->startUp({QStringLiteral("kpstudio"), m_file});
        if (start == 0) {
            ASSERT_EQ(prompts->shown.size(), 1);
            const kp::PromptMessage& told = prompts->shown[0].message;
            EXPECT_EQ(told.title, QStringLiteral("Recover"));
            EXPECT_EQ(told.buttons, kp::PromptButtons::Ok);
            EXPECT_TRUE(told.text.contains(QStringLiteral("cannot be read"))) << told.text.toStdString();
            EXPECT_TRUE(told.text.contains(QStringLiteral("damaged"))) << told.text.toStdString();
        } else {
            EXPECT_TRUE(prompts->shown.isEmpty()) << "a refused copy is not offered again";
        }
        EXPECT_EQ(form->state().doc.terrainCount(), 3) << "the file given still opens";
    }
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_EQ(kptest::fileBytes(m_folder + QStringLiteral("/damaged/") + QFileInfo(copy).fileName()),
              damaged);
}

} // namespace
