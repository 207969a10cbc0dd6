#include "editor/recovery_offer.h"

#include <QDateTime>
#include <QFile>

namespace kp {

namespace {

const QString kTitle = QStringLiteral("Recover");

Status readCopy(const QString& path, RecoveryHeader& header, KpDocument& doc) {
    return readRecoveryCopyFile(QFile::encodeName(path).toStdString(), header, doc);
}

} // namespace

PromptMessage recoverQuestion(const RecoveryHeader& header) {
    const QString what = header.documentPath.empty()
                             ? QStringLiteral("an unnamed tileset")
                             : QFile::decodeName(QByteArray::fromStdString(header.documentPath));
    const QString when =
        QDateTime::fromMSecsSinceEpoch(header.takenAtMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return {
        QStringLiteral("KP Studio ended without saving the changes to %1. A copy of them was kept at %2.\n\n"
                       "Open the copy? (No deletes it.)")
            .arg(what, when),
        kTitle, PromptIcon::Question, PromptButtons::YesNo};
}

std::optional<RecoveredDocument> offerAbandonedCopies(const RecoveryStore& store, Prompts& prompts) {
    std::vector<AbandonedCopy> copies = store.abandonedCopies();
    for (AbandonedCopy& copy : copies) {
        RecoveryHeader header;
        KpDocument doc;
        const Status read = readCopy(copy.copyPath, header, doc);
        if (!read.ok()) {
            const QString keptAt = store.putAside(copy);
            prompts.tell(
                QStringLiteral("A copy of unsaved changes cannot be read (%1), so it is not offered.\n\n%2")
                    .arg(QString::fromStdString(read.error()),
                         keptAt.isEmpty() ? QStringLiteral("It was left where it is: %1").arg(copy.copyPath)
                                          : QStringLiteral("It was kept as %1").arg(keptAt)),
                kTitle, PromptIcon::Warning);
            continue;
        }
        if (prompts.ask(recoverQuestion(header)) == PromptAnswer::Yes)
            return RecoveredDocument{std::move(doc), std::move(copy)};
        RecoveryStore::remove(copy);
    }
    return std::nullopt;
}

} // namespace kp
