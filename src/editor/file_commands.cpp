/*
 * Saves and opens KP files by way of prompts, and offers a save before unsaved work is given up.
 * The boolean results tell the caller whether it may go on. Both save functions pass the
 * apply-first guard before they write, and a plain save falls through to the dialog when it cannot
 * use the document's own path.
 */
#include "editor/file_commands.h"

#include "document/kp_writer.h"

#include <QCoreApplication>
#include <QFile>

namespace kp {

namespace {

// Tells the user of a failure itself, so callers only need to choose what to do next.
bool writeTo(KpDocument& doc, const std::filesystem::path& path, Prompts& prompts) {
    if (writeKpFile(path, doc).ok())
        return true;
    prompts.tell(QCoreApplication::translate("kp::FileCommands",
                                             "Failed to save here. Please select another destination."),
                 QCoreApplication::translate("kp::FileCommands", "Save KP"), PromptIcon::Error);
    return false;
}

} // namespace


bool saveDocument(KpDocument& doc, bool pixelEditing, Prompts& prompts) {
    if (!applyFirstGuard(pixelEditing, prompts))
        return false;
    // A document without a path skips the write and goes straight to the dialog.
    if (!doc.filePath.empty() && writeTo(doc, doc.filePath, prompts))
        return true;
    return saveDocumentAs(doc, pixelEditing, prompts);
}

bool saveDocumentAs(KpDocument& doc, bool pixelEditing, Prompts& prompts) {
    if (!applyFirstGuard(pixelEditing, prompts))
        return false;
    const FileDialogRequest request{
        QCoreApplication::translate("kp::FileCommands", "Save KP file"),
        QCoreApplication::translate("kp::FileCommands", "KP file(Tarrow's Brix 2.0 format) (*.kp)"),
        QStringLiteral("KP"), QString(), false};
    // Left only by cancelling or by a successful write.
    for (;;) {
        const QString chosen = prompts.saveFile(request);
        if (chosen.isEmpty())
            return false;
        const std::filesystem::path path = toDocumentPath(trimmedSpaces(chosen));
        if (writeTo(doc, path, prompts)) {
            // Set only after the write succeeded, so failed attempts leave the document tied to
            // its earlier path.
            doc.filePath = path;
            return true;
        }
    }
}

bool offerToSaveChanges(bool modified, Prompts& prompts, const QString& title, const std::function<bool()>& save) {
    if (!modified)
        return true;
    const PromptMessage question{
        QCoreApplication::translate("kp::FileCommands", "You have changed KP, but not saved yet. Save it?"),
        title, PromptIcon::None, PromptButtons::YesNoCancel};
    switch (prompts.ask(question)) {
    case PromptAnswer::Yes:
        return save();
    case PromptAnswer::No:
        return true;
    // Any answer other than Yes or No counts as Cancel.
    default:
        return false;
    }
}

QString chooseKpFileToOpen(Prompts& prompts) {
    const FileDialogRequest request{
        QCoreApplication::translate("kp::FileCommands", "Open KP file"),
        QCoreApplication::translate(
            "kp::FileCommands",
            "KP file(Both Tarrow's Brix 2.0 KP format and KKND2 official KP file are OK) (*.kp)"),
        QStringLiteral("KP"), QString(), false};
    const QStringList chosen = prompts.openFiles(request);
    // Only the first name is used, even if the dialog returns several.
    return chosen.isEmpty() ? QString() : trimmedSpaces(chosen.constFirst());
}


} // namespace kp
