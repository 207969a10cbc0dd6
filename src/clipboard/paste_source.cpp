/*
 * Turns clipboard content into cells to place, or tells the user why there are none. clipToPaste
 * branches on the kind of content: copied cells pass straight through, a picture goes through
 * clipFromPicture, and the other kinds end in a warning or a beep with an empty result.
 * tellTooManyTiles only words a warning; its caller supplies the count.
 */
#include "clipboard/paste_source.h"

#include "clipboard/cell_paste.h"
#include "palettes/builtin_palettes.h"

#include <QCoreApplication>

namespace kp {

namespace {

QString pasteTitle() {
    // Translations are looked up under this exact context string, so it must stay the same in
    // every call here.
    return QCoreApplication::translate("kp::PasteSource", "Paste");
}

} // namespace

std::optional<CellClip> clipToPaste(ClipboardContent content, const KpDocument& doc, Prompts& prompts) {
    switch (content.kind) {
    case ClipboardContent::Kind::Cells:
        // content is a by-value parameter, so its cells can be moved out.
        return std::move(content.cells);
    case ClipboardContent::Kind::Damaged:
        prompts.tell(QCoreApplication::translate("kp::PasteSource", "The copied cells cannot be pasted: %1.")
                         .arg(content.error),
                     pasteTitle(), PromptIcon::Warning);
        return std::nullopt;
    case ClipboardContent::Kind::RefusedPicture:
        prompts.tell(QCoreApplication::translate("kp::PasteSource", "The picture on the clipboard cannot be pasted.\n\n%1")
                         .arg(content.error),
                     pasteTitle(), PromptIcon::Warning);
        return std::nullopt;
    case ClipboardContent::Kind::Picture: {
        const Palette palette =
            doc.terrains.empty() ? LoadBuiltInPalette(BuiltInPalette::Std) : doc.palette();
        std::optional<CellClip> clip = clipFromPicture(content.picture, palette);
        // An empty clip is reported as a matter of size; %3 stands twice in the text, so one
        // argument fills both sides of the limit.
        if (!clip)
            prompts.tell(
                QCoreApplication::translate("kp::PasteSource",
                                            "The picture is %1 x %2 pixels; a terrain holds at most %3 x %3.")
                    .arg(content.picture.width())
                    .arg(content.picture.height())
                    .arg(kMaxPicturePaste),
                pasteTitle(), PromptIcon::Warning);
        return clip;
    }
    case ClipboardContent::Kind::Nothing:
        break;
    }
    prompts.beep();
    return std::nullopt;
}

void tellTooManyTiles(Prompts& prompts, int tilesNeeded) {
    prompts.tell(QCoreApplication::translate(
                     "kp::PasteSource", "This paste would need %1 tiles, but a KP file holds at most %2.")
                     .arg(tilesNeeded)
                     .arg(kMaxTileCount),
                 pasteTitle(), PromptIcon::Warning);
}

} // namespace kp
