/*
 * Answers the editor's prompts with Qt dialogs, translating the program's icon and button kinds
 * into Qt's and the button pressed back into a PromptAnswer. Each dialog blocks its caller until
 * it closes. A cancelled file dialog gives an empty list or string, and that is the caller's only
 * sign of it.
 */
#include "qt_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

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
    // The switch has no default, so compilers can warn when a new icon kind is not handled; None
    // and values outside the enumeration end here.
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

} // namespace

PromptAnswer QtPrompts::ask(const PromptMessage& message) {
    QMessageBox box(toQt(message.icon), message.title, message.text, toQt(message.buttons), m_owner);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    default: // closed without a button
        // A box with just OK offers nothing to refuse, so closing it counts as Ok. For the other
        // kinds closing means Cancel, even for YesNo, which shows no such button.
        return message.buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
    }
}

QStringList QtPrompts::openFiles(const FileDialogRequest& request) {
    if (request.multipleFiles)
        return QFileDialog::getOpenFileNames(m_owner, request.title, request.directory, request.filter);
    const QString file =
        QFileDialog::getOpenFileName(m_owner, request.title, request.directory, request.filter);
    // An empty name becomes an empty list, not a list holding one empty string, so both branches
    // report a cancel alike.
    return file.isEmpty() ? QStringList() : QStringList{file};
}

QString QtPrompts::saveFile(const FileDialogRequest& request) {
    QFileDialog dialog(m_owner, request.title, request.directory, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt adds this suffix to a typed name that has none; the static save function takes no such
    // setting, hence the dialog object.
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void QtPrompts::beep() {
    QApplication::beep();
}

} // namespace kp
