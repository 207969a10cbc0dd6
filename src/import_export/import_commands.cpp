/*
 * Runs the user's side of moving pictures and KP files in and out of the document: it asks for
 * paths, hands the work to free functions and reports failures in message boxes. Commands that
 * change the document pass applyFirstGuard first and hold a DocumentStep while the work runs; the
 * export does neither. During an import or merge, WindowHost carries progress and questions back
 * to the window and the prompts. Those two save the caption beforehand, because progress
 * overwrites it.
 */
#include "import_export/import_commands.h"

#include "import_export/bitmap_import.h"
#include "import_export/bmp_export.h"
#include "pictures/file_names.h"
#include "import_export/kp_merge.h"
#include "pictures/picture_loader.h"
#include "import_export/picture_replace.h"
#include "prompts/apply_first_guard.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kp {

namespace {

// The window's side of a long operation: the caption shows progress, the user answers in message boxes
// and the palette dialog, and the work stops once the window has closed.
class WindowHost final : public ImportHost, public PaletteQuestions {
public:
    // Keeps references only, so the window callbacks and prompts must outlive it; the commands
    // create one on the stack for each run.
    WindowHost(const ImportCommands::Window& window, Prompts& prompts) : m_window(window), m_prompts(prompts) {}

    void setCaption(const QString& text) override { m_window.setCaption(text); }
    bool turn() override { return m_window.turn(); }
    void tell(const PromptMessage& message) override { m_prompts.ask(message); }
    // The window is disabled because turn lets events run during the import, and a command started
    // then would meet a half-changed document. importPictures enables it again at its end, not
    // after each picture.
    void showPicture(const QImage& picture, QSize canvas) override {
        m_window.showPicture(picture, canvas);
        m_window.setEnabled(false);
    }
    bool showsPicture() const override { return true; }
    bool pictureFailed(const QString&, const PromptMessage& message) override {
        tell(message);
        return true;
    }
    // Passes itself on as the PaletteQuestions, so the questions come back through askYesNo and
    // choosePalette below.
    void decidePalette(KpDocument& doc, const Picture& picture) override {
        choosePaletteByQuestions(doc, picture, *this);
    }
    // The message is rebuilt to force Yes and No buttons, whatever it carried before; an answer
    // other than Yes counts as no.
    bool askYesNo(const PromptMessage& question) override {
        return m_prompts.ask({question.text, question.title, question.icon, PromptButtons::YesNo}) ==
               PromptAnswer::Yes;
    }
    void choosePalette(Palette& palette) override { m_prompts.choosePalette(palette); }

private:
    const ImportCommands::Window& m_window;
    Prompts& m_prompts;
};

// The export dialog's answer with NULs as blanks and the blanks at either end dropped.
QString cleanedFileName(QString name) {
    // Replacing comes before trimming so that NULs at the end go too: "a.bmp" followed by two NULs
    // becomes "a.bmp", and a name of NULs alone becomes empty, which exportLayer takes as a
    // cancel.
    name.replace(QChar(u'\0'), QChar(u' '));
    return trimmedSpaces(name);
}

} // namespace

// The window's texts keep the window's translation context, where they were first written.
void ImportCommands::importPictures(const QStringList& dropped) {
    if (!applyFirstGuard(m_window.pixelEditing(), m_prompts))
        return;
    const QString caption = m_window.caption();
    QStringList paths = dropped;
    if (paths.isEmpty()) {
        const FileDialogRequest request{QCoreApplication::translate("kp::Form1", "Add a bitmap file."),
                                        pictureFilesFilter(), QString(), QString(), true, FileKind::Picture};
        paths = m_prompts.openFiles(request);
    }
    if (!paths.isEmpty()) {
        // Opened only once there are paths, so a cancelled dialog makes no step.
        const DocumentStep step(m_steps);
        WindowHost host(m_window, m_prompts);
        // The kp:: is needed: without it the name would find this member function instead of the
        // namespace's.
        kp::importPictures(m_doc, paths, host);
        m_terrains.extent = 0;
    }
    // Also reached after a cancelled dialog, where both calls merely confirm the present state.
    m_window.setCaption(caption);
    m_window.setEnabled(true);
}

void ImportCommands::merge() {
    if (!applyFirstGuard(m_window.pixelEditing(), m_prompts))
        return;
    if (!m_doc.loaded) {
        m_window.open();
        return;
    }
    const QString caption = m_window.caption();
    // From here on the window is disabled, so each return below must call finish first, except the
    // one for a closed window.
    m_window.setEnabled(false);
    const QStringList paths = m_prompts.openFiles({QCoreApplication::translate("kp::Form1", "Combile KP files to this KP"),
                                                   QCoreApplication::translate("kp::Form1", "KP file (*.kp *.KP)"),
                                                   QString(), QString(), true});
    const auto finish = [&] {
        m_window.setCaption(caption);
        m_window.setEnabled(true);
    };
    if (paths.isEmpty()) {
        finish();
        return;
    }
    m_window.setCaption(QCoreApplication::translate("kp::Form1", "Analyzing the file"));
    // One step spans all the chosen files. They are merged in turn into the same document, so if
    // the second of three fails, the first stays merged and the third is not tried.
    const DocumentStep step(m_steps);
    WindowHost host(m_window, m_prompts);
    for (const QString& chosen : paths) {
        const QString path = withoutQuotes(chosen);
        std::string failure;
        const MergeResult result = mergeKpFile(m_doc, toDocumentPath(path), host, failure);
        // Stopped means turn reported that the window has closed, so its caption and state are
        // left alone.
        if (result == MergeResult::Stopped)
            return;
        if (result == MergeResult::Failed) {
            m_prompts.tell(
                QStringLiteral("%1: %2.").arg(QFileInfo(path).fileName(), QString::fromStdString(failure)),
                QCoreApplication::translate("kp::Form1", "Combile KP file failed."), PromptIcon::Error);
            finish();
            return;
        }
        // Clears the last file's progress from the title before the next file is read.
        m_window.setCaption(caption);
    }
    finish();
}

// Only reads the document, hence no guard and no step. Without a layer selection it returns before
// a dialog appears.
void ImportCommands::exportLayer(bool top) {
    const SelectionMask* mask = m_blocks.layerSelection();
    if (!mask)
        return;
    const Terrain* terrain = m_blocks.current();
    const QString title = QCoreApplication::translate("kp::Form1", "Save selected blocks to BMP");
    FileDialogRequest request;
    request.title = title;
    request.filter = QCoreApplication::translate("kp::Form1", "256-color bitmap(BMP) (*.bmp);;PNG picture (*.png)");
    request.defaultSuffix = QStringLiteral("BMP");
    request.kind = FileKind::Bitmap;
    const QString name = cleanedFileName(m_prompts.saveFile(request));
    if (name.isEmpty())
        return;
    const std::filesystem::path path = toDocumentPath(name);
    // saveFile returns a name but not the chosen filter, so the path alone decides the format.
    // Both writers need the same signature for this choice to compile.
    const auto write = namesPng(path) ? &writeLayerPng : &writeLayerBmp;
    const Status written = write(path, m_doc, *terrain, mask->flags(), top ? BmpLayer::Top : BmpLayer::Ground,
                                 m_window.clipBorder());
    if (!written.ok())
        m_prompts.tell(QCoreApplication::translate("kp::Form1", "Failed to save here. Please select another destination."),
                       title, PromptIcon::Error);
}

void ImportCommands::replaceLayer(bool top) {
    if (!applyFirstGuard(m_window.pixelEditing(), m_prompts))
        return;
    const SelectionMask* mask = m_blocks.layerSelection();
    if (!mask)
        return;
    const QStringList paths =
        m_prompts.openFiles({replaceTitle(), pictureFilesFilter(), QString(), QString(), false, FileKind::Picture});
    if (paths.isEmpty())
        return;
    // Declared outside the block so that it survives the step, which ends before the message box
    // below waits for the user.
    PictureReplaceResult result;
    {
        const DocumentStep step(m_steps);
        result = replaceLayerFromPicture(m_doc, m_terrains.current, mask->flags(),
                                         top ? BmpLayer::Top : BmpLayer::Ground, m_window.clipBorder(),
                                         paths.front());
    }
    if (result.failure)
        m_prompts.tell(result.failure->text, result.failure->title, PromptIcon::Warning);
}

} // namespace kp
