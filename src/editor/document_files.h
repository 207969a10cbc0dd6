#pragma once

#include "editor/editor_session.h"
#include "editor/recent_files.h"
#include "editor/window_caption.h"
#include "prompts/prompts.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace kp {

// The file commands: New, Open (also from the recent files and by a drop), Save and Save As, the
// question before unsaved work is given up, and the offer of recovery copies at start-up. A document
// read or made replaces the session's; a save makes the history's position the saved one.
class DocumentFiles {
public:
    // importPictures: pictures dropped on the list go to the import.
    DocumentFiles(EditorSession& session, Prompts& prompts, RecentFiles& recent, WindowCaption& caption,
                  std::function<void(const QStringList&)> importPictures)
        : m_session(session), m_prompts(prompts), m_recent(recent), m_caption(caption),
          m_importPictures(std::move(importPictures)) {}

    void newDocument();
    void open();
    // `OpenKPAction`: reads the file; a failed read leaves the empty document and says so.
    void openPath(const QString& path);
    void openRecent(const QString& path);
    // A drop on the list: the first file, a picture to import or a KP file to read.
    void drop(const QStringList& paths);
    // Save (or Save As). False when nothing was written.
    bool save(bool as);
    // Before the document is replaced or the window closes: offers to save unsaved work. False when
    // the command must not go on.
    bool offerToSave(const QString& title);
    // The close request: true when the window may close (the recovery copy then goes).
    bool close();
    // Copies left behind by editors that are gone, offered at start-up; true when one was brought back.
    bool offerRecovery();

private:
    bool guard();
    void read(const QString& path, const PromptMessage& failure);

    EditorSession& m_session;
    Prompts& m_prompts;
    RecentFiles& m_recent;
    WindowCaption& m_caption;
    std::function<void(const QStringList&)> m_importPictures;
};

} // namespace kp
