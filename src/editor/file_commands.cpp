#include "editor/file_commands.h"

#include "document/kp_writer.h"

#include <QCoreApplication>
#include <QFile>

namespace kp {

namespace {

// A dialog's answer with the spaces around it removed (only spaces: other blanks stay).
QString withoutOuterSpaces(QString path) {
    qsizetype start = 0;
    while (start < path.size() && path[start] == u' ')
        ++start;
    qsizetype end = path.size();
    while (end > start && path[end - 1] == u' ')
        --end;
    return path.mid(start, end - start);
}

bool writeTo(KpDocument& doc, const std::filesystem::path& path, Prompts& prompts) {
    if (writeKpFile(path, doc).ok())
        return true;
    prompts.tell(QCoreApplication::translate("kp::FileCommands",
                                             "Failed to save here. Please select another destination."),
                 QCoreApplication::translate("kp::FileCommands", "Save KP"), PromptIcon::Error);
    return false;
}

} // namespace

std::filesystem::path toDocumentPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

bool applyFirstGuard(bool pixelEditing, Prompts& prompts) {
    if (!pixelEditing)
        return true;
    prompts.tell(
        QCoreApplication::translate("kp::FileCommands", "You mush apply your drawing operations first."),
        QCoreApplication::translate("kp::FileCommands", "Apply changes"), PromptIcon::None);
    return false;
}

bool saveDocument(KpDocument& doc, bool pixelEditing, Prompts& prompts) {
    if (!applyFirstGuard(pixelEditing, prompts))
        return false;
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
    for (;;) {
        const QString chosen = prompts.saveFile(request);
        if (chosen.isEmpty())
            return false;
        const std::filesystem::path path = toDocumentPath(withoutOuterSpaces(chosen));
        if (writeTo(doc, path, prompts)) {
            doc.filePath = path;
            return true;
        }
    }
}

bool offerToSaveChanges(KpDocument& doc, bool pixelEditing, Prompts& prompts, const QString& title) {
    if (!doc.modified)
        return true;
    const PromptMessage question{
        QCoreApplication::translate("kp::FileCommands", "You have changed KP, but not saved yet. Save it?"),
        title, PromptIcon::None, PromptButtons::YesNoCancel};
    switch (prompts.ask(question)) {
    case PromptAnswer::Yes:
        saveDocument(doc, pixelEditing, prompts);
        return !doc.modified;
    case PromptAnswer::No:
        return true;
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
    return chosen.isEmpty() ? QString() : withoutOuterSpaces(chosen.constFirst());
}

bool isPictureFileName(const QString& path) {
    const QString ending = path.right(4);
    return ending.compare(QLatin1String(".JPG"), Qt::CaseInsensitive) == 0 ||
           ending.compare(QLatin1String(".BMP"), Qt::CaseInsensitive) == 0 ||
           ending.compare(QLatin1String(".GIF"), Qt::CaseInsensitive) == 0 ||
           ending.compare(QLatin1String(".PNG"), Qt::CaseInsensitive) == 0;
}

} // namespace kp
