#include "editor/qt_prompts.h"

#include "import_export/form2.h"
#include "editor/recent_folders.h"
#include "terrain_list/terrain_size_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

namespace kp {

namespace {

QMessageBox::Icon toQt(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::Ok:
        return QMessageBox::Ok;
    case PromptButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Runs a modal dialog, then hands the keyboard back to the owner: without a window manager, nothing
// else would, and the editor's shortcuts would go unheard until the next click.
template <typename Dialog> int runModal(Dialog& dialog, QWidget* owner) {
    const int result = dialog.exec();
    if (owner && owner->isVisible())
        owner->activateWindow();
    return result;
}

// The title of a box the program gives none of its own.
QString programTitle() {
    return QCoreApplication::translate("kp::QtPrompts", "KP Studio");
}

} // namespace

PromptAnswer QtPrompts::ask(const PromptMessage& message) {
    // A box without a title of its own is the program's, whatever its file is called.
    const QString title = message.title.isEmpty() ? programTitle() : message.title;
    QMessageBox box(toQt(message.icon), title, message.text, toQt(message.buttons), m_owner);
    switch (runModal(box, m_owner)) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    default: // closed without a button
        return message.buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
    }
}

QStringList QtPrompts::openFiles(const FileDialogRequest& request) {
    return runFileDialog(request,
                         request.multipleFiles ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
}

QString QtPrompts::saveFile(const FileDialogRequest& request) {
    const QStringList chosen = runFileDialog(request, QFileDialog::AnyFile);
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

// Save dialogs ask before replacing a file, as QFileDialog does by default.
QStringList QtPrompts::runFileDialog(const FileDialogRequest& request, int mode) {
    // Settings of the editor's own, whatever the running program is called.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("kpstudio"),
                       QStringLiteral("kpstudio"));
    RecentFolders folders(settings);
    QString start = request.directory.isEmpty() ? folders.folderFor(request.kind) : request.directory;
    if (start.isEmpty())
        start = request.fallbackDirectory;
    QFileDialog dialog(m_owner, request.title, start, request.filter);
    dialog.setFileMode(QFileDialog::FileMode(mode));
    if (mode == QFileDialog::AnyFile)
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // The filter's description already reads as the user should see it.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (runModal(dialog, m_owner) != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    if (!chosen.isEmpty())
        folders.remember(request.kind, chosen.constFirst());
    return chosen;
}

void QtPrompts::beep() {
    QApplication::beep();
}

void QtPrompts::choosePalette(Palette& palette) {
    Form2 dialog(palette, m_owner, this);
    runModal(dialog, m_owner);
}

std::optional<int> QtPrompts::choose(const PromptMessage& message, const QStringList& choices) {
    const QString title = message.title.isEmpty() ? programTitle() : message.title;
    QMessageBox box(toQt(message.icon), title, message.text, QMessageBox::Cancel, m_owner);
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices)
        buttons.append(box.addButton(choice, QMessageBox::AcceptRole));
    if (!buttons.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.constFirst()));
    runModal(box, m_owner);
    const qsizetype chosen = buttons.indexOf(box.clickedButton());
    return chosen < 0 ? std::nullopt : std::optional<int>(int(chosen));
}

std::optional<TerrainSize> QtPrompts::askTerrainSize(const TerrainSize& current) {
    TerrainSizeDialog dialog(current, m_owner);
    if (runModal(dialog, m_owner) != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

} // namespace kp
