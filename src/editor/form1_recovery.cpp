// The main window's part in crash recovery: it starts the keeper, tells it of every change, and at
// start-up offers the copies other editors left behind. What is kept, where and when is the keeper's.

#include "editor/form1.h"
#include "recovery/recovery_keeper.h"
#include "editor/recovery_offer.h"

#include <memory>

namespace kp {

void Form1::keepRecoveryCopies(const QString& folder) {
    m_recovery = std::make_unique<RecoveryKeeper>(folder, [this]() -> std::optional<KpDocument> {
        // A command still running (an import turning the event loop) has the document half changed.
        if (m_stepDepth > 0)
            return std::nullopt;
        return m_state.doc;
    });
}

bool Form1::offerRecovery() {
    if (!m_recovery || !m_recovery->isActive())
        return false;
    std::optional<RecoveredDocument> recovered = offerAbandonedCopies(m_recovery->store(), *m_prompts);
    if (!recovered)
        return false;
    m_state.doc = std::move(recovered->doc);
    m_state.selection.reset();
    documentReplaced();
    // Save writes to the original file, and the changes still want saving.
    m_state.doc.modified = true;
    m_recovery->writeNow();
    // The old copy goes only once this editor's own copy of the same changes is on the disk.
    auto old = std::make_shared<AbandonedCopy>(std::move(recovered->copy));
    m_recovery->afterWrites([old] { RecoveryStore::remove(*old); });
    return true;
}

void Form1::recoveryCheck() {
    if (m_recovery)
        m_recovery->documentChanged(m_state.doc);
}

} // namespace kp
