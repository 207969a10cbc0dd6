#pragma once

#include "document/bitmap_info.h"
#include "document/terrain_resize.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kp {

enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

// What the user is told or asked: the editor shows it as a message box, kptool prints its text.
struct PromptMessage {
    QString text;
    QString title;
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
    friend bool operator==(const PromptMessage&, const PromptMessage&) = default;
};

// The kinds of file the dialogs ask for; each kind starts in the folder last used for it.
enum class FileKind { Kp, Picture, Bitmap, Palette };

struct FileDialogRequest {
    QString title;
    QString filter;        // Qt filter text, e.g. "KP file (*.kp)"
    QString defaultSuffix; // added to a typed name that has none
    QString directory;     // empty: the folder last used for this kind
    bool multipleFiles = false;
    FileKind kind = FileKind::Kp;
    QString fallbackDirectory{}; // where it starts while no folder is remembered for its kind
};

// Every message box, question, file dialog and beep of the editor goes through here, so that tests can
// script the answers and see what the user would have been shown.
class Prompts {
public:
    virtual ~Prompts() = default;

    // Shows a modal message box and returns the button chosen (Ok for a plain message).
    virtual PromptAnswer ask(const PromptMessage& message) = 0;
    // The files chosen in an open dialog; empty when cancelled.
    virtual QStringList openFiles(const FileDialogRequest& request) = 0;
    // The file chosen in a save dialog (which asks before replacing one); empty when cancelled.
    virtual QString saveFile(const FileDialogRequest& request) = 0;
    virtual void beep() = 0;
    // Shows the palette dialog; it replaces the palette only when the user presses OK.
    virtual void choosePalette(Palette& palette) = 0;
    // Shows the "Terrain size" dialog, starting from current: the size and anchor chosen on OK, nothing
    // when it is cancelled.
    virtual std::optional<TerrainSize> askTerrainSize(const TerrainSize& current) = 0;
    // A question answered by one of choices (each a button of its own) or Cancel: the index of the
    // choice, nothing when cancelled.
    virtual std::optional<int> choose(const PromptMessage& message, const QStringList& choices) = 0;

    void tell(const QString& text, const QString& title, PromptIcon icon) {
        ask({text, title, icon, PromptButtons::Ok});
    }
};

} // namespace kp
