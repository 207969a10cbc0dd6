#include "editor/document_files.h"

#include "document/kp_reader.h"
#include "editor/file_commands.h"
#include "editor/recovery_offer.h"
#include "recovery/recovery_keeper.h"

#include <QCoreApplication>

#include <memory>

namespace kp {

// The window's texts keep the window's translation context, where they were first written.

bool DocumentFiles::guard() {
    return applyFirstGuard(m_session.state().pixelEditing, m_prompts);
}

void DocumentFiles::newDocument() {
    if (!guard() || !offerToSave(QCoreApplication::translate("kp::Form1", "Create an empty KP file")))
        return;
    m_caption.setUntitled(true);
    m_session.replaceDocument([](KpDocument& doc, TerrainSelection& selection) {
        doc.makeEmpty();
        selection.reset();
    });
}

void DocumentFiles::open() {
    if (!guard() || !offerToSave(QCoreApplication::translate("kp::Form1", "Open an existing KP file")))
        return;
    const QString path = chooseKpFileToOpen(m_prompts);
    if (!path.isEmpty())
        openPath(path);
}

void DocumentFiles::openRecent(const QString& path) {
    if (!guard() || !offerToSave(QCoreApplication::translate("kp::Form1", "Open an existing KP file")))
        return;
    openPath(path);
}

void DocumentFiles::openPath(const QString& path) {
    read(path, {QCoreApplication::translate("kp::Form1", "Failed to open KP file."),
                QCoreApplication::translate("kp::Form1", "打开KP"), PromptIcon::Error, PromptButtons::Ok});
}

void DocumentFiles::drop(const QStringList& paths) {
    // The list takes no input while pixels are being edited.
    if (paths.isEmpty() || m_session.state().pixelEditing)
        return;
    const QString& path = paths.constFirst();
    if (isPictureFileName(path)) {
        m_importPictures({path});
        return;
    }
    read(path, {QCoreApplication::translate("kp::Form1", "File format error."),
                QCoreApplication::translate("kp::Form1", "Anyway, read failed."), PromptIcon::Error,
                PromptButtons::Ok});
}

// Opening and dropping a file differ only in the message a failed read shows. The document starts
// unmodified with a history of its own.
void DocumentFiles::read(const QString& path, const PromptMessage& failure) {
    m_caption.setUntitled(false);
    bool ok = false;
    m_session.replaceDocument([&](KpDocument& doc, TerrainSelection& selection) {
        ok = readKpFile(toDocumentPath(path), doc).ok();
        if (ok)
            doc.filePath = toDocumentPath(path);
        else
            selection.reset();
    });
    if (ok)
        m_recent.add(path);
    else
        m_prompts.ask(failure);
}

bool DocumentFiles::save(bool as) {
    KpDocument& doc = m_session.work().doc;
    const bool editing = m_session.state().pixelEditing;
    if (!(as ? saveDocumentAs(doc, editing, m_prompts) : saveDocument(doc, editing, m_prompts)))
        return false;
    m_recent.add(QString::fromStdString(doc.filePath.string()));
    m_session.markSaved();
    return true;
}

bool DocumentFiles::offerToSave(const QString& title) {
    return offerToSaveChanges(m_session.modified(), m_prompts, title, [this] { return save(false); });
}

bool DocumentFiles::close() {
    if (!offerToSave(QCoreApplication::translate("kp::Form1", "Quit")))
        return false;
    // Closing keeps nothing: the changes were saved or the user let them go.
    if (RecoveryKeeper* keeper = m_session.recovery())
        keeper->discard();
    return true;
}

bool DocumentFiles::offerRecovery() {
    RecoveryKeeper* keeper = m_session.recovery();
    if (!keeper || !keeper->isActive())
        return false;
    std::optional<RecoveredDocument> recovered = offerAbandonedCopies(keeper->store(), m_prompts);
    if (!recovered)
        return false;
    // Save writes to the original file, and the changes still want saving.
    m_session.replaceDocument(
        [&](KpDocument& doc, TerrainSelection& selection) {
            doc = std::move(recovered->doc);
            selection.reset();
        },
        false);
    keeper->writeNow();
    // The old copy goes only once this editor's own copy of the same changes is on the disk.
    auto old = std::make_shared<AbandonedCopy>(std::move(recovered->copy));
    keeper->afterWrites([old] { RecoveryStore::remove(*old); });
    return true;
}

} // namespace kp
