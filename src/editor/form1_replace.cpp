// The main window's replace of a layer from a picture: cmdFromBMP and cmdTopFromBMP.

#include "canvas/canvas_view.h"
#include "editor/file_commands.h"
#include "editor/form1.h"
#include "import_export/picture_replace.h"
#include "pictures/picture_loader.h"

namespace kp {

void Form1::onReplaceLayer(bool top) {
    if (!applyFirstGuard(m_state.pixelEditing, *m_prompts))
        return;
    const SelectionMask* mask = layerSelection();
    // Without a selection mask the command ends quietly, before the user is asked for a file.
    if (!mask)
        return;
    const QStringList paths = m_prompts->openFiles(
        {replaceTitle(), pictureFilesFilter(), QString(), QString(), false, FileKind::Picture});
    if (paths.isEmpty())
        return;
    // Declared outside the block because the failure is reported after the step has ended, so no
    // step is held open while the message box waits.
    PictureReplaceResult result;
    {
        const DocumentStep step(m_session);
        result = replaceLayerFromPicture(m_state.doc, m_state.selection.current, mask->flags(),
                                         top ? BmpLayer::Top : BmpLayer::Ground, frmBlockEdit->clipBorder(),
                                         paths.front());
        // Set inside the step, together with the change it belongs to. A status other than
        // Replaced leaves the flag as it was.
        if (result.status == ReplaceStatus::Replaced)
            m_state.doc.modified = true;
    }
    if (result.failure) {
        m_prompts->tell(result.failure->text, result.failure->title, PromptIcon::Warning);
        return;
    }
    terrainListRedraw();
    canvasRedraw();
}

} // namespace kp
