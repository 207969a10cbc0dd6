// The main window's picture import and KP merge, driven through its buttons, drops and dialogs; the
// saved files are compared with what kptool writes for the same inputs.

#include "form1_fixture.h"
#include "import_export/picture_canvas.h"
#include "palettes/builtin_palettes.h"
#include "terrain_list/terrain_list_view.h"

#include "support/picture_files.h"

#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <cstdlib>

namespace {

using kp::PromptAnswer;
using kptest::Form1Test;

// Packs three position-dependent bytes into one number, the top one from x, the middle one from y.
// As 7 and 5 are odd, x * 7 and y * 5 do not repeat modulo 256 within the 70 x 40 picture, so no
// two pixels are equal and a shifted or swapped cell changes the imported bytes. Pixel (40, 2)
// gives 280 % 256 = 24, then 10, then 126.
int pixelColour(int x, int y) {
    return (x * 7 % 256) << 16 | (y * 5 % 256) << 8 | ((x + y) * 3 % 256);
}

// Writes the two source pictures before each test but leaves the window unstarted, because the
// tests need different command lines: some start empty, others with a fixture file.
class Form1Import : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        // 70 x 40 pixels do not divide into 32-pixel cells: they round up to 3 x 2 cells, so the
        // last column and the last row are only partly covered by the picture.
        m_truePicture =
            kptest::writeFile(m_dir, "true.bmp", kptest::bmpFile({70, 40, false, 24, {}, 0, pixelColour}));
        // Sixteen clearly different colours; entry 15, for example, is (240, 15, 120).
        std::vector<QRgb> colours;
        for (int i = 0; i < 16; ++i)
            colours.push_back(qRgb(i * 16, 255 - i * 16, i * 8));
        // The pixel function returns palette indices here, not colours, and the modulo keeps them
        // inside the 16 entries above. The 8-bit depth is what brings up the palette questions,
        // however few colours are given.
        m_eightBitPicture = kptest::writeFile(
            m_dir, "eight.bmp",
            kptest::bmpFile({40, 33, true, 8, colours, 0, [](int x, int y) { return (x + y) % 16; }}));
    }
    // A reference to the live state, so tests can also set flags and selections directly, without
    // a button.
    kp::EditorState& state() { return m_form->session().work(); }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Delivers one drop event and waits for its handler. The event keeps only a pointer to the
    // MIME data, which therefore has to live until the call returns.
    void drop(const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // QWidget::event is protected while QObject::event is public; the cast gets past that, and
        // the virtual call still ends in the widget's own handler.
        static_cast<QObject*>(kptest::picList(*m_form))->event(&event);
    }
    // Reduces the recorded prompts to a list that can be compared in one step: a message box gives
    // its text, anything else its kind, such as "open" or "palette". Order and number are thereby
    // checked too.
    QStringList shownTexts() const {
        QStringList texts;
        for (const auto& s : m_prompts->shown)
            texts << (s.kind == "ask" ? s.message.text : s.kind);
        return texts;
    }
    // Saves through Save As and returns the bytes written.
    std::vector<std::uint8_t> saved(const QString& name) {
        // The answer has to be in place before the click, since the dialog is asked for while the
        // click is handled.
        m_prompts->saveAnswers = {m_dir.filePath(name)};
        click(kptest::cmdSaveAs(*m_form));
        return kptest::fileBytes(m_dir.filePath(name));
    }
    // What kptool writes for the arguments (OUT is added), empty when it fails.
    std::vector<std::uint8_t> kptool(const QString& command, const QStringList& args) {
        const QString out = m_dir.filePath("kptool_out.kp");
        // The output name is the same for each run, so an earlier result is removed first;
        // otherwise a failed run would hand back the previous bytes and could pass the comparison.
        QFile::remove(out);
        QString line = QStringLiteral(KPTOOL_PATH) + " " + command + " -o '" + out + "'";
        // The quotes keep a path with spaces as one argument when the shell splits the line.
        for (const QString& a : args)
            line += " '" + a + "'";
        EXPECT_EQ(std::system(line.toLocal8Bit().constData()), 0) << line.toStdString();
        return kptest::fileBytes(out);
    }
    // The progress shown in the caption gives way to the title of the document as it now is.
    void expectWindowBackToNormal(const QString& title) {
        // Qt returns the title with its "[*]" placeholder whether or not the document is modified,
        // so this says nothing about the mark; tests that care check it separately.
        EXPECT_EQ(m_form->windowTitle(), title);
        EXPECT_TRUE(m_form->isEnabled());
        EXPECT_FALSE(kptest::picBuf(*m_form)->isVisible());
    }

    QString m_truePicture, m_eightBitPicture;
};

TEST_F(Form1Import, AddItemBuildsANewFileFromAPicture) {
    start();
    // The outer list holds one entry for each dialog, the inner one the files chosen in it.
    m_prompts->openAnswers = {{m_truePicture}};
    click(kptest::cmdAddItem(*m_form));

    ASSERT_EQ(m_prompts->shown.size(), 2);
    const kp::FileDialogRequest& dialog = m_prompts->shown[0].dialog;
    EXPECT_EQ(dialog.title, "Add a bitmap file.");
    EXPECT_TRUE(dialog.filter.startsWith("Picture files (*.bmp *.png *.jpg *.gif *.ico *.cur"))
        << dialog.filter.toStdString();
    EXPECT_TRUE(dialog.multipleFiles);
    const kp::PromptMessage& fallback = m_prompts->shown[1].message;
    EXPECT_EQ(fallback.text, "We will use the default palette.");
    EXPECT_EQ(fallback.title, "");
    EXPECT_EQ(fallback.icon, kp::PromptIcon::Information);

    ASSERT_EQ(state().doc.terrainCount(), 1);
    // 70 / 32 and 40 / 32, both rounded up.
    EXPECT_EQ(state().doc.terrains[0].width, 3);
    EXPECT_EQ(state().doc.terrains[0].height, 2);
    EXPECT_EQ(state().doc.palette(), kp::LoadBuiltInPalette(kp::BuiltInPalette::Std));
    EXPECT_TRUE(state().doc.modified);
    // The document was built from a picture, not read from a file, which is also why its title is
    // "Untitled".
    EXPECT_FALSE(state().doc.loaded);
    expectWindowBackToNormal("Untitled[*] - KP Studio");
    EXPECT_NE(kptest::picEdit(*m_form)->image().pixel(5, 5), qRgb(88, 0, 0)) << "the new terrain is on the canvas";

    // No palette is named for kptool, so the files agree only if its default is the one the window
    // fell back to.
    EXPECT_EQ(saved("new.kp"), kptool("import", {m_truePicture}));
}

TEST_F(Form1Import, ThePaletteQuestionsAnsweredEachWay) {
    // One way through the questions: the answers in the order they are asked, what the palette
    // dialog returns, the prompts expected, and the palette kptool needs to produce the same file.
    struct Case {
        const char* name;
        QList<PromptAnswer> answers;
        std::optional<kp::Palette> dialogGives;
        QStringList shown;
        QString kptoolPalette;
    };
    const QString own = "256 colors bitmap found. Use this BMP's palette for this KP?";
    const QString official = "Use KKND2's official palette for this KP?";
    const Case cases[] = {
        {"own", {PromptAnswer::Yes}, {}, {"open", own}, "picture"},
        {"official",
         {PromptAnswer::No, PromptAnswer::Yes},
         kp::LoadBuiltInPalette(kp::BuiltInPalette::Urban),
         {"open", own, official, "palette"},
         "urban"},
        {"default",
         {PromptAnswer::No, PromptAnswer::No},
         {},
         {"open", own, official, "We will use the default palette."},
         "std"},
    };
    start();
    // Each round starts from a new document, because an import into an existing one would ask
    // nothing. The answers are set only after New, so that New cannot use them up, and the list is
    // cleared so that it holds the import's prompts alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(kptest::cmdNew(*m_form));
        kptest::setModified(*m_form, false);
        m_prompts->shown.clear();
        m_prompts->answers = c.answers;
        m_prompts->paletteAnswers = {c.dialogGives};
        m_prompts->openAnswers = {{m_eightBitPicture}};
        click(kptest::cmdAddItem(*m_form));
        // Also shows which questions are skipped: a Yes to the first ends the questions, and the
        // palette dialog opens only after a Yes to the second.
        EXPECT_EQ(shownTexts(), c.shown);
        EXPECT_EQ(saved("eight.kp"), kptool("import", {"--palette", c.kptoolPalette, m_eightBitPicture}));
    }
}

TEST_F(Form1Import, IntoAnOpenFileNothingIsAskedAndKptoolAgrees) {
    const std::string base = fixtureFile(1);
    start({"kpstudio", QString::fromStdString(base)});
    const kp::BitmapInfo info = state().doc.bitmapInfo;
    // One terrain beyond the current one is selected too, so that the collapse to extent 0 can be
    // seen below.
    state().selection = {1, 1};
    m_prompts->openAnswers = {{m_truePicture, m_eightBitPicture}};
    click(kptest::cmdAddItem(*m_form));

    EXPECT_EQ(shownTexts(), QStringList{"open"});
    // The fixture's three terrains and one for each picture. The second picture has 256 colours,
    // yet the open file's palette is kept without a question.
    EXPECT_EQ(state().doc.terrainCount(), 5);
    EXPECT_EQ(state().doc.bitmapInfo, info);
    EXPECT_EQ(state().doc.terrainType, 1);
    EXPECT_EQ(state().selection.current, 1);
    EXPECT_EQ(state().selection.extent, 0) << "only the current terrain stays selected";
    // The pictures go to kptool in the order they were chosen, as the order decides where the
    // terrains land.
    EXPECT_EQ(saved("into.kp"),
              kptool("import", {"--into", QString::fromStdString(base), m_truePicture, m_eightBitPicture}));
}

// Every title the window takes, in order.
class ImportTitleRecorder : public QObject {
public:
    // The filter sees the window's events before the window does. Qt drops it when the recorder is
    // destroyed, which happens before the fixture's window goes.
    explicit ImportTitleRecorder(QWidget& window) : m_window(window) { window.installEventFilter(this); }
    QStringList titles;

protected:
    // Qt sends the change event after the title is set, so windowTitle() already gives the new
    // one. Returning false lets the event go on to the window.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && event->type() == QEvent::WindowTitleChange)
            titles << m_window.windowTitle();
        return false;
    }

private:
    QWidget& m_window;
};

TEST_F(Form1Import, TheTitleShowsTheProgressThenTheFileAgainMarkedModified) {
    start({"kpstudio", QString::fromStdString(fixtureFile())});
    ASSERT_EQ(m_form->windowTitle(), "fixture.kp[*] - KP Studio");
    ImportTitleRecorder recorder(*m_form);
    m_prompts->openAnswers = {{m_truePicture}};
    click(kptest::cmdAddItem(*m_form));

    ASSERT_GE(recorder.titles.size(), 3);
    EXPECT_EQ(recorder.titles.front(), "Analyzing file");
    // Six tiles for the 3 x 2 cells; the count has to reach its end.
    EXPECT_TRUE(recorder.titles.contains("Adding tiles 6/6")) << recorder.titles.join(" | ").toStdString();
    EXPECT_EQ(recorder.titles.back(), "fixture.kp[*] - KP Studio");
    EXPECT_TRUE(m_form->isWindowModified());
    // The native window's title has the placeholder resolved, so here the mark shows as a real
    // asterisk.
    EXPECT_EQ(m_form->windowHandle()->title(), "fixture.kp* - KP Studio");
}

// Nothing was imported, so there is nothing to save: no mark, no recovery copy, no question on closing.
TEST_F(Form1Import, CancellingTheDialogChangesNothing) {
    start();
    // No answer was prepared, which the prompts treat as a cancelled dialog.
    click(kptest::cmdAddItem(*m_form));
    EXPECT_EQ(shownTexts(), QStringList{"open"});
    EXPECT_EQ(state().doc.terrainCount(), 0);
    EXPECT_FALSE(m_form->session().modified());
    expectWindowBackToNormal("KP Studio");
}

TEST_F(Form1Import, ADroppedPictureIsImportedWithoutTheDialog) {
    start();
    QImage png(40, 10, QImage::Format_RGB32);
    png.fill(qRgb(10, 200, 30));
    // The capital suffix is deliberate: the drop has to recognise the picture whatever the case of
    // its extension.
    ASSERT_TRUE(png.save(m_dir.filePath("dropped.PNG")));
    drop(m_dir.filePath("dropped.PNG"));
    EXPECT_EQ(shownTexts(), QStringList{"We will use the default palette."});
    ASSERT_EQ(state().doc.terrainCount(), 1);
    EXPECT_EQ(state().doc.terrains[0].width, 2);

    // The dropped path does not carry over: the button asks again.
    m_prompts->shown.clear();
    click(kptest::cmdAddItem(*m_form));
    EXPECT_EQ(shownTexts(), QStringList{"open"});
    EXPECT_EQ(state().doc.terrainCount(), 1);
}

TEST_F(Form1Import, WhilePixelsAreEditedBothCommandsRefuse) {
    start();
    // The flag is set by hand, with no terrain and no edit buffer, so the refusal has to come from
    // the flag alone.
    state().pixelEditing = true;
    for (QPushButton* button : {kptest::cmdAddItem(*m_form), kptest::cmdAppend(*m_form)}) {
        m_prompts->shown.clear();
        click(button);
        EXPECT_EQ(shownTexts(), QStringList{"You mush apply your drawing operations first."});
        EXPECT_FALSE(state().doc.modified);
    }
}

TEST_F(Form1Import, MergeWithNothingLoadedIsTheOpenCommand) {
    start();
    click(kptest::cmdAppend(*m_form));
    ASSERT_EQ(shownTexts(), QStringList{"open"});
    EXPECT_EQ(m_prompts->shown[0].dialog.title, "Open KP file");
}

TEST_F(Form1Import, MergeCancelledChangesNothing) {
    start({"kpstudio", QString::fromStdString(fixtureFile())});
    const std::size_t tiles = state().doc.tiles.size();
    click(kptest::cmdAppend(*m_form));
    ASSERT_EQ(shownTexts(), QStringList{"open"});
    EXPECT_EQ(m_prompts->shown[0].dialog.title, "Combile KP files to this KP");
    EXPECT_TRUE(m_prompts->shown[0].dialog.multipleFiles);
    EXPECT_EQ(state().doc.terrainCount(), 3);
    EXPECT_EQ(state().doc.tiles.size(), tiles);
    EXPECT_FALSE(state().doc.modified);
    expectWindowBackToNormal("fixture.kp[*] - KP Studio");
}

TEST_F(Form1Import, MergeStopsWithoutAChangeOnceTheWindowHasClosed) {
    start({"kpstudio", QString::fromStdString(fixtureFile())});
    const std::vector<kp::Terrain> terrains = state().doc.terrains;
    const std::size_t tiles = state().doc.tiles.size();
    m_prompts->openAnswers = {{QString::fromStdString(fixtureFile(2))}};
    m_form->close(); // nothing modified: it closes at once, as during the merge's first turn
    // The closed window is hidden, so the button is triggered directly and not through a simulated
    // mouse click. A file is waiting as the answer, so an unchanged document means the merge
    // stopped, not that nothing was chosen.
    kptest::cmdAppend(*m_form)->click();
    EXPECT_EQ(state().doc.terrains, terrains);
    EXPECT_EQ(state().doc.tiles.size(), tiles);
    EXPECT_FALSE(state().doc.modified);
}

TEST_F(Form1Import, MergeStopsAtTheFirstFailureKeepingWhatWasMerged) {
    const QString base = QString::fromStdString(fixtureFile());
    kptest::FileSpec other = kptest::fixtureSpec(2);
    // A different palette, so that merging this file brings up the palette message checked below.
    other.paletteSeed = 9;
    const QString first =
        QString::fromStdString(kptest::writeFixture(m_dir, "first.kp", kptest::brixFile(other)));
    const QString broken =
        QString::fromStdString(kptest::writeFixture(m_dir, "broken.kp", {'K', 'T', 'P', '1'}));
    start({"kpstudio", base});
    // The good file comes before the broken one and another good file after it, which separates
    // "keeps what was merged" from "goes on after a failure".
    m_prompts->openAnswers = {{first, broken, base}};
    click(kptest::cmdAppend(*m_form));

    ASSERT_EQ(m_prompts->shown.size(), 3);
    EXPECT_EQ(m_prompts->shown[1].message.title, "Checking palettes");
    const kp::PromptMessage& failed = m_prompts->shown[2].message;
    EXPECT_EQ(failed.title, "Combile KP file failed.");
    EXPECT_EQ(failed.icon, kp::PromptIcon::Error);
    EXPECT_TRUE(failed.text.startsWith("broken.kp: ")) << failed.text.toStdString();
    // Three terrains of the base and three of the first file; reading the third would have made
    // nine.
    EXPECT_EQ(state().doc.terrainCount(), 6) << "the first file merged, the third not read";
    expectWindowBackToNormal("fixture.kp[*] - KP Studio");
    EXPECT_EQ(saved("merged.kp"), kptool("merge", {base, first}));
}

} // namespace
