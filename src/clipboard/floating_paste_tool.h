#pragma once

#include "canvas/block_selection.h"
#include "canvas/canvas_tool_host.h"
#include "canvas/mouse_dispatch.h"
#include "clipboard/clip_transform.h"
#include "clipboard/floating_paste.h"
#include "document/document_step.h"
#include "document/kp_document.h"
#include "prompts/prompts.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace kp {

// The paste that floats until it is placed. A paste from the clipboard follows the pointer over the
// canvas, as a stamp does; cells lifted out of the terrain (a flip or turn of selected cells) float where
// they are and move only when dragged, by whole cells. A left click (or Enter) pastes it into the current
// terrain as one step (emptying first, in that step, the cells it was lifted from) and selects the cells
// it placed; any other press, like Esc, gives it up (lifted cells get their selection back), and the
// release after that press is the paste's too. It floats only in block mode over a terrain: anywhere else
// the next event drops it and goes on to the other tools.
class FloatingPasteTool {
public:
    // blockMode: the canvas is in block mode and no pixels are being edited.
    FloatingPasteTool(KpDocument& doc, const TerrainSelection& terrains, BlockSelection& blocks,
                      StepScope& steps, Prompts& prompts, std::function<bool()> blockMode,
                      const CanvasToolHost& host)
        : m_doc(doc), m_terrains(terrains), m_blocks(blocks), m_steps(steps), m_prompts(prompts),
          m_blockMode(std::move(blockMode)), m_host(host) {}

    const std::optional<FloatingPaste>& paste() const { return m_paste; }
    // Floats the copy with its top-left cell on cell, and shows it. cancelled runs when the user gives
    // the paste up (Esc, or a press of another button than the left), not when it is placed or dropped.
    void start(CellClip clip, QPoint cell, std::function<void()> cancelled = {});
    // Floats cells lifted out of a terrain (see LiftedCells), and shows them.
    void lift(CellClip clip, QPoint cell, LiftedCells from);
    // Transforms the floating copy, and shows it; false when none floats. Lifted cells keep their box
    // through a flip and turn a quarter about its centre.
    bool transform(CellTransform transform);
    // Enter: places the paste where it floats; false when none floats.
    bool placeWhereItFloats();
    // While lifted cells float, what the status bar says of placing them; empty otherwise.
    QString statusText() const;
    // Drops the paste without showing the canvas again.
    void drop() {
        m_paste.reset();
        m_cancelled = nullptr;
    }
    // Esc: drops the paste and shows the canvas without it (lifted cells get their selection back); false
    // when there was none.
    bool cancel();
    // True when the paste took the event; the other tools must not see it then.
    bool mouse(const CanvasMouseEvent& event);
    // Draws the paste over the composed canvas while it floats.
    void drawOver(QImage& canvas) const;
    // The document as the canvas shows it while lifted cells float: a copy (sharing all but the lifted
    // terrain's two tile layers) with their place emptied, as placing them will empty it. Nothing when
    // no lifted cells float; the document itself is shown then.
    std::optional<KpDocument> shownDocument() const;

private:
    bool floats() const { return m_blockMode() && m_host.terrain(); }
    bool liftedMouse(const CanvasMouseEvent& event, QPoint cell);
    void place(QPoint cell);
    // Gives the paste up: lifted cells are selected again where they were.
    void giveUp();
    void tellCancelled();

    KpDocument& m_doc;
    const TerrainSelection& m_terrains;
    BlockSelection& m_blocks;
    StepScope& m_steps;
    Prompts& m_prompts;
    std::function<bool()> m_blockMode;
    const CanvasToolHost& m_host;
    std::optional<FloatingPaste> m_paste;
    std::function<void()> m_cancelled;
    // Lifted cells being dragged: the cell under the pointer, and whether they moved since the press.
    std::optional<QPoint> m_grab;
    bool m_grabMoved = false;
    QPoint m_centre2; // twice the centre of lifted cells' box, in cells
};

} // namespace kp
