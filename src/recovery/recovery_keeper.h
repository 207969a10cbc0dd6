#pragma once

#include "recovery/recovery_store.h"

#include <QObject>
#include <QTimer>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace kp {

// Keeps this editor's recovery copy up to date. Told of every change, it writes the copy at most
// kDelayMs later while the document is modified, and removes it once the document is not. The bytes
// are made and written on a worker thread from a copy of the document, so the window never waits for
// the disk; the copy, the removal and any later copy happen in the order they were asked for.
class RecoveryKeeper : public QObject {
    Q_OBJECT

public:
    static constexpr int kDelayMs = 5000;

    // The document as it is now, or nothing while a change is still under way (asked again shortly).
    using Snapshot = std::function<std::optional<KpDocument>()>;

    RecoveryKeeper(QString folder, Snapshot snapshot, int delayMs = kDelayMs);
    // A normal exit: waits for the worker, then removes the copy and the lock.
    ~RecoveryKeeper() override;

    RecoveryStore& store() { return m_store; }
    bool isActive() const { return m_store.isOpen(); }

    // After anything that may have changed the document or its modified flag.
    void documentChanged(const KpDocument& doc);
    // Removes the copy now that the changes are saved or given up, whatever the flag says.
    void discard();
    // Writes the copy at once (for a document just brought back, whose old copy goes next).
    void writeNow();
    // Runs after every write asked for so far (used to drop an old copy once the new one is there).
    void afterWrites(std::function<void()> job);
    // Whether a copy is due, and in how many milliseconds.
    bool copyDue() const { return m_timer.isActive(); }
    int msUntilCopy() const { return m_timer.remainingTime(); }
    // Waits until the worker has done everything asked of it.
    void waitForWorker();

private:
    void takeCopy();
    void post(std::function<void()> job);
    void work();

    RecoveryStore m_store;
    Snapshot m_snapshot;
    QTimer m_timer;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_worker;
};

} // namespace kp
