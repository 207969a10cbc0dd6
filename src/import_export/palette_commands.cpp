// The palette grid's menu: loading a palette file into the document and saving its palette to one.

#include "import_export/import_commands.h"

#include "import_export/palette_file.h"
#include "prompts/apply_first_guard.h"

#include <QCoreApplication>
#include <QFile>

namespace kp {

// The texts are those the palette dialog (Form2) has, in its translation context.
void ImportCommands::loadPalette() {
    // The guard comes before any dialog, so a refusal asks for no file and changes nothing.
    if (!applyFirstGuard(m_window.pixelEditing(), m_prompts))
        return;
    const QString title = QCoreApplication::translate("kp::Form2", "Load palette file");
    const QStringList chosen = m_prompts.openFiles(
        {title, QCoreApplication::translate("kp::Form2", "Palette files (*.gpl *.pal *.act);;All files (*)"),
         QString(), QString(), false, FileKind::Palette});
    if (chosen.isEmpty())
        return;
    PaletteFile file;
    const Status read = loadPaletteFile(QFile::encodeName(chosen.constFirst()).toStdString(), file);
    if (!read.ok()) {
        // Both arguments go into one arg call, so a "%2" inside the file's name is not taken for
        // the place of the reason.
        m_prompts.tell(
            QCoreApplication::translate("kp::Form2", "%1 is not a palette file that can be used: %2")
                .arg(chosen.constFirst(), QString::fromStdString(read.error())),
            title, PromptIcon::Error);
        return;
    }
    const PromptMessage question{
        QCoreApplication::translate(
            "kp::ImportCommands", "Keep indices: every pixel keeps its palette index and shows that entry's "
                                  "new colour.\nRemap colours: every pixel keeps its colour as near as the "
                                  "new palette allows."),
        title, PromptIcon::Question, PromptButtons::OkCancel};
    // The answer is the position in this list: 0 keeps the indices, 1 remaps. Reordering the
    // entries would swap the meaning of the test below.
    const std::optional<int> choice =
        m_prompts.choose(question, {QCoreApplication::translate("kp::Form2", "Keep indices"),
                                    QCoreApplication::translate("kp::Form2", "Remap colours")});
    if (!choice)
        return;
    // Made only after every early return, so a cancelled or failed load opens no step. It is a
    // named local so that it lives until the replacement is done.
    const DocumentStep step(m_steps);
    // The result is not needed: the palette is replaced even when no tile changes.
    replacePalette(m_doc, file.colours, *choice == 1);
}

// Only reads the document's palette, so it needs neither the guard nor a step.
void ImportCommands::savePalette() {
    const QString title = QCoreApplication::translate("kp::Form2", "Save palette file");
    const QString path = m_prompts.saveFile(
        {title,
         QCoreApplication::translate(
             "kp::Form2", "GIMP palette (*.gpl);;JASC palette (*.pal);;Adobe colour table (*.act)"),
         QStringLiteral("gpl"), QString(), false, FileKind::Palette});
    if (path.isEmpty())
        return;
    // savePaletteFile sees only the path, so the name's ending decides the format and not the
    // filter picked in the dialog. An ending it does not know comes back as a failure and is shown
    // like a write error.
    const Status written = savePaletteFile(QFile::encodeName(path).toStdString(), m_doc.palette());
    if (!written.ok())
        m_prompts.tell(QCoreApplication::translate("kp::Form2", "%1 could not be written: %2")
                           .arg(path, QString::fromStdString(written.error())),
                       title, PromptIcon::Error);
}

} // namespace kp
