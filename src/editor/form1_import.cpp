// The main window's picture import and KP merge: cmdAddItem, cmdAppend and pictures dropped on the list.

#include "canvas/canvas_view.h"
#include "editor/file_commands.h"
#include "editor/form1.h"
#include "import_export/bitmap_import.h"
#include "import_export/kp_merge.h"
#include "import_export/picture_canvas.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>

namespace kp {

namespace {

// The window's side of a long operation: the caption shows progress, the user answers in message boxes
// and the palette dialog, and the work stops once the window has closed.
class WindowHost final : public ImportHost, public PaletteQuestions {
public:
    WindowHost(Form1& form, Prompts& prompts) : m_form(form), m_prompts(prompts) {}

    void setCaption(const QString& text) override { m_form.setWindowTitle(text); }
    // Runs waiting events in the middle of the import or merge, so the caption repaints and a
    // close gets through. A window that is closed or merely hidden gives false.
    bool turn() override {
        QCoreApplication::processEvents();
        return m_form.isVisible();
    }
    void tell(const PromptMessage& message) override { m_prompts.ask(message); }
    void showPicture(const QImage& picture, QSize canvas) override {
        m_form.showWorkingCanvas(picture, canvas);
    }
    bool showsPicture() const override { return true; }
    // The file name is ignored, and the answer is true however the user dismisses the box.
    bool pictureFailed(const QString&, const PromptMessage& message) override {
        tell(message);
        return true;
    }
    void decidePalette(KpDocument& doc, const Picture& picture) override {
        choosePaletteByQuestions(doc, picture, *this);
    }
    // The question's own buttons are dropped for Yes and No. An answer other than Yes counts as
    // no.
    bool askYesNo(const PromptMessage& question) override {
        return m_prompts.ask({question.text, question.title, question.icon, PromptButtons::YesNo}) ==
               PromptAnswer::Yes;
    }
    void choosePalette(Palette& palette) override { m_prompts.choosePalette(palette); }

private:
    Form1& m_form;
    Prompts& m_prompts;
};

// Takes at most one quote from each end, and each end by itself, so a path quoted at one end is
// also handled. A lone quote becomes an empty string: the first test removes it and the second
// then finds nothing.
QString withoutQuotes(QString path) {
    if (path.startsWith(u'"'))
        path.remove(0, 1);
    if (path.endsWith(u'"'))
        path.chop(1);
    return path;
}

} // namespace

void Form1::buildImportControls() {
    picBuf = new PictureCanvas(QStringLiteral("picBuf"), QColor(88, 0, 0), picTBar);
    // Stays hidden until showWorkingCanvas gives it a picture; runImport hides it again.
    picBuf->hide();
}

void Form1::connectImport() {
    connect(cmdAddItem, &QPushButton::clicked, this, &Form1::onAddItem);
    connect(cmdAppend, &QPushButton::clicked, this, &Form1::onAppend);
}

void Form1::onAddItem() {
    // An empty list makes runImport ask for the files, while dropped paths skip the dialog.
    runImport({});
}

void Form1::runImport(const QStringList& droppedPaths) {
    if (!applyFirstGuard(m_state.pixelEditing, *m_prompts))
        return;
    // Taken before the work starts, because WindowHost::setCaption overwrites the title with
    // progress.
    const QString caption = windowTitle();
    QStringList paths = droppedPaths;
    if (paths.isEmpty()) {
        const FileDialogRequest request{
            tr("Add a bitmap file."), pictureFilesFilter(), QString(), QString(), true, FileKind::Picture};
        paths = m_prompts->openFiles(request);
    }
    // New terrains are found by counting: with 3 before and 5 after, showNewTerrains gets 3 and 2.
    const int before = m_state.doc.terrainCount();
    if (!paths.isEmpty()) {
        // One step spans all the chosen pictures, and it ends with this block, before the views
        // below are refreshed.
        const DocumentStep step(m_session);
        WindowHost host(*this, *m_prompts);
        importPictures(m_state.doc, paths, host);
    }
    m_state.doc.modified = true;
    picBuf->hide();
    // An empty image lets go of the last working picture, which would otherwise stay in memory
    // behind the hidden canvas.
    picBuf->setImage(QImage());
    // Undoes the disabling in showWorkingCanvas; if no picture was shown, the window was never
    // disabled and this changes nothing.
    setEnabled(true);
    m_state.selection.extent = 0;
    terrainListLayout();
    showNewTerrains(before, m_state.doc.terrainCount() - before);
    terrainListRedraw();
    // A document that had no terrain now has a current one, with scroll ranges of its own.
    viewportUpdate();
    canvasRedraw();
    // The import may have changed the document's palette through decidePalette, so the grid and
    // the swatches are drawn again too.
    DrawPal();
    setWindowTitle(caption);
    m_session.recoveryCheck();
}

// Lays picBuf at picEdit's position, in the size of the working canvas, and raises it above its
// sibling widgets so that they don't cover it.
void Form1::showWorkingCanvas(const QImage& picture, QSize canvas) {
    picBuf->setGeometry(picEdit->x(), picEdit->y(), canvas.width(), canvas.height());
    picBuf->setImage(picture);
    picBuf->show();
    picBuf->raise();
    // WindowHost::turn handles events while the import runs. A disabled window takes no clicks or
    // keys, so the user can't start another command on the half-changed document.
    setEnabled(false);
}

void Form1::onAppend() {
    if (!applyFirstGuard(m_state.pixelEditing, *m_prompts))
        return;
    // Without a loaded document there is nothing to merge into, so the command opens a file
    // instead.
    if (!m_state.doc.loaded) {
        onOpen();
        return;
    }
    const QString caption = windowTitle();
    const int before = m_state.doc.terrainCount();
    setEnabled(false);
    const QStringList paths = m_prompts->openFiles(
        {tr("Combile KP files to this KP"), tr("KP file (*.kp *.KP)"), QString(), QString(), true});
    // Cancelling the dialog, a failed file and the normal end all leave through here, since the
    // window was disabled above and the caption may show progress.
    const auto finish = [&] {
        setWindowTitle(caption);
        setEnabled(true);
        terrainListLayout();
        showNewTerrains(before, m_state.doc.terrainCount() - before);
        terrainListRedraw();
        viewportUpdate();
        canvasRedraw();
    };
    if (paths.isEmpty()) {
        finish();
        return;
    }
    setWindowTitle(tr("Analyzing the file"));
    // Declared outside the loop, so the merges of all the chosen files share one step.
    const DocumentStep step(m_session);
    WindowHost host(*this, *m_prompts);
    for (const QString& chosen : paths) {
        const QString path = withoutQuotes(chosen);
        std::string failure;
        const MergeResult result = mergeKpFile(m_state.doc, toDocumentPath(path), host, failure);
        if (result == MergeResult::Stopped)
            return;
        // The first failure ends the loop, and nothing here takes back earlier files: if the
        // second of three fails, the first stays merged and the third is not tried.
        if (result == MergeResult::Failed) {
            m_prompts->tell(
                QStringLiteral("%1: %2.").arg(QFileInfo(path).fileName(), QString::fromStdString(failure)),
                tr("Combile KP file failed."), PromptIcon::Error);
            finish();
            return;
        }
        setWindowTitle(caption);
    }
    finish();
}

} // namespace kp
