/*
 * Goes through the abandoned copies one by one, reading each before asking about it. An unreadable
 * one is put aside with a warning and the loop moves on; a Yes returns the document at once,
 * leaving later copies untouched; other answers delete the copy. With no copies, or none accepted,
 * the result is empty.
 */
#include "editor/recovery_offer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

namespace kp {

namespace {

QString recoverTitle() {
    return QCoreApplication::translate("kp::RecoveryOffer", "Recover");
}

Status readCopy(const QString& path, RecoveryHeader& header, KpDocument& doc) {
    return readRecoveryCopyFile(QFile::encodeName(path).toStdString(), header, doc);
}

} // namespace

PromptMessage recoverQuestion(const RecoveryHeader& header) {
    const QString what = header.documentPath.empty()
                             ? QCoreApplication::translate("kp::RecoveryOffer", "an unnamed tileset")
                             : QFile::decodeName(QByteArray::fromStdString(header.documentPath));
    // The milliseconds since the epoch are shown in the user's local time.
    const QString when =
        QDateTime::fromMSecsSinceEpoch(header.takenAtMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The two-argument arg() fills both places in one pass, so a path such as a%2.kp is not
    // altered by the time.
    return {QCoreApplication::translate(
                "kp::RecoveryOffer",
                "KP Studio ended without saving the changes to %1. A copy of them was kept "
                "at %2.\n\nOpen the copy? (No deletes it.)")
                .arg(what, when),
            recoverTitle(), PromptIcon::Question, PromptButtons::YesNo};
}

std::optional<RecoveredDocument> offerAbandonedCopies(const RecoveryStore& store, Prompts& prompts) {
    std::vector<AbandonedCopy> copies = store.abandonedCopies();
    for (AbandonedCopy& copy : copies) {
        RecoveryHeader header;
        KpDocument doc;
        const Status read = readCopy(copy.copyPath, header, doc);
        if (!read.ok()) {
            // An empty result means the copy stayed in place, and the message then gives its old
            // path.
            const QString keptAt = store.putAside(copy);
            prompts.tell(
                QCoreApplication::translate(
                    "kp::RecoveryOffer",
                    "A copy of unsaved changes cannot be read (%1), so it is not offered.\n\n%2")
                    .arg(QString::fromStdString(read.error()),
                         keptAt.isEmpty()
                             ? QCoreApplication::translate("kp::RecoveryOffer", "It was left where it is: %1")
                                   .arg(copy.copyPath)
                             : QCoreApplication::translate("kp::RecoveryOffer", "It was kept as %1")
                                   .arg(keptAt)),
                recoverTitle(), PromptIcon::Warning);
            continue;
        }
        if (prompts.ask(recoverQuestion(header)) == PromptAnswer::Yes)
            return RecoveredDocument{std::move(doc), std::move(copy)};
        // Any answer but Yes ends here, so a further button in recoverQuestion() would delete the
        // copy too unless it gets its own branch.
        RecoveryStore::remove(copy);
    }
    return std::nullopt;
}

} // namespace kp
