#pragma once

#include "recovery/recovery_copy.h"

#include <QLockFile>
#include <QString>

#include <memory>
#include <vector>

namespace kp {

// A recovery copy another editor left behind: its file, held under that editor's lock so no other
// editor starting now offers it too.
struct AbandonedCopy {
    QString copyPath;
    std::unique_ptr<QLockFile> lock;
};

// The recovery folder. Each running editor holds a lock of its own there ("ID.lock") and keeps at most
// one copy ("ID.kprecovery"); a copy whose lock nobody holds belongs to an editor that is gone.
class RecoveryStore {
public:
    explicit RecoveryStore(QString folder);
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    // Makes the folder and takes this editor's lock; false when either fails (no copies are kept then).
    bool open();
    bool isOpen() const { return m_lock != nullptr; }
    const QString& folder() const { return m_folder; }
    QString ownCopyPath() const;

    // Writes this editor's copy as Save writes a file: all of it or nothing. Safe from any one thread.
    Status writeOwnCopy(std::span<const std::uint8_t> bytes) const;
    void removeOwnCopy() const;
    // A normal exit: the copy and the lock go.
    void close();

    // The copies of editors no longer running, newest first, each with its lock now held here.
    std::vector<AbandonedCopy> abandonedCopies() const;
    // Deletes a copy and its lock file.
    static void remove(AbandonedCopy& copy);
    // Moves a copy that cannot be read into "damaged/", where it is kept but never offered again;
    // returns where it went (empty when even that failed).
    QString putAside(AbandonedCopy& copy) const;

private:
    void sweepStaleLocks() const;

    QString m_folder;
    QString m_id;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace kp
