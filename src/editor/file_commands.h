#pragma once

#include "document/kp_document.h"
#include "pictures/file_names.h"
#include "prompts/apply_first_guard.h"
#include "prompts/prompts.h"

#include <QString>

#include <functional>

namespace kp {

// Writes the document to its own file; without one, or when that write fails, asks for another place
// through saveDocumentAs. Returns whether the document was written.
bool saveDocument(KpDocument& doc, bool pixelEditing, Prompts& prompts);
// Asks where to save, again after every failed write, until a write succeeds (the path becomes the
// document's) or the user cancels. Returns whether the document was written.
bool saveDocumentAs(KpDocument& doc, bool pixelEditing, Prompts& prompts);

// Before a modified document is replaced or the window closes: offers to save it, under the title of the
// command that asks. Returns whether the command may go on, which it may not after Cancel or a save that
// did not happen; with nothing modified it goes on without asking.
// save runs Save and says whether the document was written.
bool offerToSaveChanges(bool modified, Prompts& prompts, const QString& title, const std::function<bool()>& save);

// The KP file picked in the open dialog, or empty when the dialog was cancelled.
QString chooseKpFileToOpen(Prompts& prompts);


} // namespace kp
