#include "recovery/recovery_store.h"

#include "document/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cstdio>

namespace kp {

namespace {

const QString kCopySuffix = QStringLiteral(".kprecovery");
const QString kLockSuffix = QStringLiteral(".lock");

std::filesystem::path nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Locks are only ever stale because their editor is gone: a running editor's lock stays valid however old.
std::unique_ptr<QLockFile> lockFor(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

RecoveryStore::RecoveryStore(QString folder) : m_folder(std::move(folder)) {}

RecoveryStore::~RecoveryStore() = default;

bool RecoveryStore::open() {
    if (m_lock)
        return true;
    if (!QDir().mkpath(m_folder))
        return false;
    m_id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto lock = lockFor(m_folder + u'/' + m_id + kLockSuffix);
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    sweepStaleLocks();
    return true;
}

// An editor that ended with nothing unsaved but without a normal exit leaves its lock alone behind.
void RecoveryStore::sweepStaleLocks() const {
    const QDir folder(m_folder);
    for (const QFileInfo& lockFile : folder.entryInfoList({QLatin1Char('*') + kLockSuffix}, QDir::Files)) {
        const QString id = lockFile.completeBaseName();
        if (id == m_id || folder.exists(id + kCopySuffix))
            continue;
        auto lock = lockFor(lockFile.absoluteFilePath());
        if (lock->tryLock(0))
            lock->unlock(); // removes the file
    }
}

QString RecoveryStore::ownCopyPath() const {
    return m_folder + u'/' + m_id + kCopySuffix;
}

Status RecoveryStore::writeOwnCopy(std::span<const std::uint8_t> bytes) const {
    if (!m_lock)
        return Status::failure("the recovery folder cannot be used");
    const ByteSpan pieces[] = {bytes};
    return writeFileAtomically(nativePath(ownCopyPath()), pieces, Flush::ToDisk);
}

void RecoveryStore::removeOwnCopy() const {
    if (m_lock)
        QFile::remove(ownCopyPath());
}

void RecoveryStore::close() {
    if (!m_lock)
        return;
    removeOwnCopy();
    m_lock->unlock(); // also deletes the lock file
    m_lock.reset();
}

std::vector<AbandonedCopy> RecoveryStore::abandonedCopies() const {
    std::vector<AbandonedCopy> found;
    // Links, pipes and devices under a copy's name are listed too: reading refuses them and they are put
    // aside, never followed.
    const QFileInfoList copies = QDir(m_folder).entryInfoList({QLatin1Char('*') + kCopySuffix},
                                                              QDir::Files | QDir::System, QDir::Time);
    for (const QFileInfo& copy : copies) {
        const QString id = copy.completeBaseName();
        if (m_lock && id == m_id)
            continue;
        auto lock = lockFor(m_folder + u'/' + id + kLockSuffix);
        // A running editor holds its lock; a dead one's lock is stale and taken over here.
        if (!lock->tryLock(0))
            continue;
        found.push_back({copy.absoluteFilePath(), std::move(lock)});
    }
    return found;
}

void RecoveryStore::remove(AbandonedCopy& copy) {
    QFile::remove(copy.copyPath);
    if (copy.lock)
        copy.lock->unlock();
    copy.lock.reset();
}

QString RecoveryStore::putAside(AbandonedCopy& copy) const {
    const QString damaged = m_folder + QStringLiteral("/damaged");
    QString target = damaged + u'/' + QFileInfo(copy.copyPath).fileName();
    // Renamed as the entry it is: a symbolic link moves as a link, whatever it points to.
    const bool moved = QDir().mkpath(damaged) &&
                       std::rename(nativePath(copy.copyPath).c_str(), nativePath(target).c_str()) == 0;
    if (copy.lock)
        copy.lock->unlock();
    copy.lock.reset();
    return moved ? target : QString();
}

} // namespace kp
