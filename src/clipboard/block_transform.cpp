/*
 * Picks what a flip or turn applies to and carries it out: the floating paste, the selected cells,
 * or the whole terrain. Selected cells are lifted into a paste first and then turned by the same
 * paste.transform as a paste that was already floating; the terrain goes through transformTerrain
 * inside a document step.
 */
#include "clipboard/block_transform.h"

#include "clipboard/cell_paste.h"
#include "clipboard/clip_transform.h"

#include <QCoreApplication>

namespace kp {

BlockTransformResult transformInBlockMode(CellTransform transform, FloatingPasteTool& paste, KpDocument& doc,
                                          const TerrainSelection& terrains, BlockSelection& blocks,
                                          StepScope& steps, Prompts& prompts) {
    if (paste.transform(transform))
        return BlockTransformResult::PasteTransformed;
    // A paste placed or dropped by a press whose release has not come yet: the keys wait for it.
    if (paste.paste())
        return BlockTransformResult::Nothing;
    if (!terrains.hasCurrent(doc))
        return BlockTransformResult::Nothing;
    const Terrain& terrain = doc.terrains[std::size_t(terrains.current)];
    // Fits the selection to the terrain's size first, since copyCells gives nothing for a mask of
    // another size.
    blocks.fitTo(&terrain);
    if (const auto& mask = blocks.mask(); mask && mask->boundingRect()) {
        const CellRect rect = *mask->boundingRect();
        if (std::optional<CellClip> clip = copyCells(doc, terrain, *mask)) {
            // Gathered before deselect, which clears the selection the mask comes from.
            LiftedCells from{terrains.current, *mask, terrain.ground.block()};
            blocks.deselect();
            // The cells float where they were, then turn there (see FloatingPasteTool::transform).
            paste.lift(std::move(*clip), QPoint(rect.left, rect.top), std::move(from));
            paste.transform(transform);
            return BlockTransformResult::SelectionLifted;
        }
    }
    TransformResult result;
    {
        // The inner braces end the step before the prompt below can open.
        const DocumentStep step(steps);
        result = transformTerrain(doc, terrains.current, transform);
    }
    if (result.status == TransformStatus::TooManyTiles) {
        prompts.tell(QCoreApplication::translate("BlockTransform",
                                                 "This would need %1 tiles, but a KP file holds at most %2.")
                         .arg(result.tilesNeeded)
                         .arg(kMaxTileCount),
                     QCoreApplication::translate("BlockTransform", "Flip and rotate"), PromptIcon::Warning);
        return BlockTransformResult::Refused;
    }
    // A quarter turn swaps width and height, so the selection is fitted again, to the terrain
    // looked up afresh.
    blocks.fitTo(&doc.terrains[std::size_t(terrains.current)]);
    return BlockTransformResult::TerrainTransformed;
}

} // namespace kp
