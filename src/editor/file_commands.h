#pragma once

#include "document/kp_document.h"
#include "prompts/prompts.h"

#include <QString>

namespace kp {

// Starts every command that would replace, save, reorder or extend the document: while a layer's
// pixels are being edited it tells the user to apply them first and returns false.
bool applyFirstGuard(bool pixelEditing, Prompts& prompts);

// Writes the document to its own file; without one, or when that write fails, asks for another place
// through saveDocumentAs. Returns whether the document was written.
bool saveDocument(KpDocument& doc, bool pixelEditing, Prompts& prompts);
// Asks where to save, again after every failed write, until a write succeeds (the path becomes the
// document's) or the user cancels. Returns whether the document was written.
bool saveDocumentAs(KpDocument& doc, bool pixelEditing, Prompts& prompts);

// Before a modified document is replaced or the window closes: offers to save it, under the title of the
// command that asks. Returns whether the command may go on, which it may not after Cancel or a save that
// did not happen; with nothing modified it goes on without asking.
bool offerToSaveChanges(KpDocument& doc, bool pixelEditing, Prompts& prompts, const QString& title);

// The KP file picked in the open dialog, or empty when the dialog was cancelled.
QString chooseKpFileToOpen(Prompts& prompts);

// Dropped files whose names end in one of these go to the bitmap import, all others are read as KP files.
bool isPictureFileName(const QString& path);

// The native path form used by the document and its reader and writer.
std::filesystem::path toDocumentPath(const QString& path);

} // namespace kp
