// The main window's part in crash recovery: at start-up it offers the copies other editors left behind.
// The session keeps this editor's own copy; what is kept, where and when is the keeper's.

#include "editor/form1.h"
#include "editor/recovery_offer.h"
#include "recovery/recovery_keeper.h"

#include <memory>

namespace kp {

bool Form1::offerRecovery() {
    RecoveryKeeper* keeper = recovery();
    if (!keeper || !keeper->isActive())
        return false;
    std::optional<RecoveredDocument> recovered = offerAbandonedCopies(keeper->store(), *m_prompts);
    if (!recovered)
        return false;
    m_state.doc = std::move(recovered->doc);
    m_state.selection.reset();
    documentReplaced();
    // Save writes to the original file, and the changes still want saving.
    m_state.doc.modified = true;
    titleUpdate();
    keeper->writeNow();
    // The old copy goes only once this editor's own copy of the same changes is on the disk.
    auto old = std::make_shared<AbandonedCopy>(std::move(recovered->copy));
    keeper->afterWrites([old] { RecoveryStore::remove(*old); });
    return true;
}

} // namespace kp
