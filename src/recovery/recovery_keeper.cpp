#include "recovery/recovery_keeper.h"

#include <QDateTime>

namespace kp {

namespace {
// How soon to look again when a change was still under way at the time a copy was due.
constexpr int kRetryMs = 250;
} // namespace

RecoveryKeeper::RecoveryKeeper(QString folder, Snapshot snapshot, int delayMs)
    : m_store(std::move(folder)), m_snapshot(std::move(snapshot)) {
    m_store.open();
    m_timer.setSingleShot(true);
    // A coarse timer may fire 5% late, and the copy is promised within the delay.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::takeCopy);
    m_worker = std::thread([this] { work(); });
}

RecoveryKeeper::~RecoveryKeeper() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_worker.join();
    m_store.close();
}

void RecoveryKeeper::documentChanged(const KpDocument& doc) {
    if (!m_store.isOpen())
        return;
    if (doc.modified) {
        // The first change since the last copy starts the clock; later ones must not push it back, or
        // steady editing would never be kept.
        if (!m_timer.isActive())
            m_timer.start();
        return;
    }
    discard();
}

void RecoveryKeeper::discard() {
    m_timer.stop();
    post([this] { m_store.removeOwnCopy(); });
}

void RecoveryKeeper::writeNow() {
    m_timer.stop();
    takeCopy();
}

void RecoveryKeeper::afterWrites(std::function<void()> job) {
    post(std::move(job));
}

void RecoveryKeeper::takeCopy() {
    std::optional<KpDocument> doc = m_snapshot();
    if (!doc) {
        m_timer.start(kRetryMs);
        return;
    }
    if (!doc->modified) {
        post([this] { m_store.removeOwnCopy(); });
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The document's tiles are shared, not copied, so handing it over costs next to nothing.
    post([this, doc = std::move(*doc), now] {
        std::vector<std::uint8_t> bytes;
        if (encodeRecoveryCopy(doc, now, bytes).ok())
            m_store.writeOwnCopy(bytes);
    });
}

void RecoveryKeeper::post(std::function<void()> job) {
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void RecoveryKeeper::waitForWorker() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void RecoveryKeeper::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_jobs.empty()) // stopping, with everything done
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        lock.unlock();
        job();
        lock.lock();
        m_busy = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}

} // namespace kp
