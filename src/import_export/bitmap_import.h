#pragma once

#include "document/kp_document.h"
#include "import_export/operation_host.h"
#include "palettes/dither.h"
#include "pictures/picture_loader.h"

#include <QImage>
#include <QStringList>

#include <functional>

namespace kp {

// The import as the editor and kptool run it.
class ImportHost : public OperationHost {
public:
    // The picture about to be cut, to show unscaled at the top-left of a canvas of the given size.
    virtual void showPicture(const QImage& picture, QSize canvas) {
        (void)picture;
        (void)canvas;
    }
    // Whether showPicture shows anything: when not, plain BMP files are read a band at a time.
    virtual bool showsPicture() const { return false; }
    // A picture that cannot be imported; returns whether the run goes on with the next one.
    virtual bool pictureFailed(const QString& path, const PromptMessage& message) = 0;
    // The palette for a document that has no terrain yet. The editor asks the user (see
    // choosePaletteByQuestions); kptool follows its option.
    virtual void decidePalette(KpDocument& doc, const Picture& picture) = 0;
};

// What the editor asks to settle a new document's palette: the picture's own palette for an 8-bit
// picture, else one of the game's palettes in the palette dialog, else the default palette.
class PaletteQuestions {
public:
    virtual ~PaletteQuestions() = default;
    virtual bool askYesNo(const PromptMessage& question) = 0;
    virtual void tell(const PromptMessage& message) = 0;
    // Shows the palette dialog; it replaces the palette only when the user presses OK.
    virtual void choosePalette(Palette& palette) = 0;
};
void choosePaletteByQuestions(KpDocument& doc, const Picture& picture, PaletteQuestions& questions);

// A picture's own palette as a document palette: entry 0 the see-through colour, entry 1 black.
Palette pictureDocumentPalette(const Palette& own);

// Appends one terrain cut from the picture, one new tile per cell in cell order, each pixel mapped with
// Dither. Cells past the picture's edge are the see-through colour. The tiles follow the document's row
// order. After each row of cells the caption shows "Adding tiles n/m" and the event loop turns; when
// the window is gone (Stopped) or a picture decoded while it is cut turns out damaged (Damaged), the
// document is left as it was.
enum class AppendOutcome { Added, Stopped, Damaged };
AppendOutcome appendPictureTerrain(KpDocument& doc, const Picture& picture, DitherMode mode,
                                   OperationHost& host);

// Builds one terrain from each picture in order, as the editor's import does: the bitmap-info header,
// the terrain-type word and the palette of a document with no terrain yet, every failure reported and
// the picture skipped. Returns how many pictures became terrains.
int importPictures(KpDocument& doc, const QStringList& paths, ImportHost& host,
                   DitherMode mode = DitherMode::Nearest);

} // namespace kp
