#pragma once

#include "prompts/prompts.h"
#include "recovery/recovery_store.h"

#include <optional>

namespace kp {

// A copy the user chose to bring back: the tileset (with its own path, marked modified) and the copy
// it came from, still locked, to be removed once this editor has a copy of its own.
struct RecoveredDocument {
    KpDocument doc;
    AbandonedCopy copy;
};

// Offers each copy left by an editor that is gone, newest first, with a "Recover" question. No deletes
// the copy; a copy that cannot be read is refused with a message and put aside; Yes ends the offer
// (later copies stay for another start) and returns what was chosen.
std::optional<RecoveredDocument> offerAbandonedCopies(const RecoveryStore& store, Prompts& prompts);

// The question for one copy: what it names (its file, or "an unnamed tileset") and when it was taken.
PromptMessage recoverQuestion(const RecoveryHeader& header);

} // namespace kp
