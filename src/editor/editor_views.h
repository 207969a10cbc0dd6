#pragma once

#include "canvas/canvas_mapping.h"
#include "canvas/cell_picture_cache.h"
#include "editor/editor_session.h"

#include <QImage>
#include <QPointF>

#include <functional>
#include <optional>

class QButtonGroup;
class QComboBox;
class QScrollBar;
class QWidget;

namespace kp {

class AttrFrame;
class BlockEditFrame;
class CanvasTools;
class CanvasView;
class EditTerranFrame;
class StatusBar;
class TerrainListView;
class TilesWindow;
class WindowCaption;

// The views of the editor's state: the terrain list and its layout, the canvas with its cell cache and
// viewport, the palette grid and swatches, the Tiles window, the status bar and the title. They follow
// what the session says changed (documentChanged) and what the view's own controls change (zoom,
// scrolling, layers, the edit mode); no command calls them.
class EditorViews final : public EditorSessionListener {
public:
    struct Widgets {
        QWidget* window;
        TerrainListView* list;
        QScrollBar* listBar; // VS1
        CanvasView* canvas;
        StatusBar* status;
        EditTerranFrame* editTerran;
        AttrFrame* attr;
        BlockEditFrame* blockEdit;
        QComboBox* terrainType;
        TilesWindow* tiles;
        WindowCaption* caption;
    };

    // viewChanged: the zoom changed, for the settings to keep it.
    EditorViews(EditorSession& session, CanvasTools& tools, Widgets widgets, QImage attributeIcons,
                std::function<void()> viewChanged);

    void documentChanged(const DocumentChange& change) override;

    // The canvas: composed from the state, the floating paste and the pixel selection drawn over it.
    void canvasRedraw();
    // The canvas's scroll ranges for the current terrain at the zoom.
    void viewportUpdate();
    void terrainListLayout();
    void terrainListRedraw();
    // The palette grid and the colour swatches (`DrawPal`).
    void DrawPal();
    void titleUpdate();
    // The frames of the edit mode; in block mode the cell selection starts afresh on the current terrain
    // unless keepSelection leaves a fitting one as it was.
    void showEditMode(bool keepSelection);
    void editModeUpdate() { showEditMode(false); }
    // The canvas's pointer shows what a press does; the status bar says what is under it.
    void cursorUpdate();
    void statusUpdate();
    void pointerAt(std::optional<QPointF> pos);

    // The scroll values and zoom that map canvas positions to the terrain, for every tool.
    CanvasMapping canvasMapping() const;
    // Zoom: one of kZoomLevels, keeping the terrain point under anchor (canvas pixels) where it was as
    // closely as whole scroll steps allow; without an anchor, the canvas's centre.
    void setZoom(int zoom, std::optional<QPointF> anchor = std::nullopt);
    void zoomWheel(int steps, QPointF pos);

    // Scrolls the terrain list, where needed, so that the terrain is in view; for new terrains, the run
    // from first on, as much of it as fits, and its first one always.
    void showTerrainInList(int terrain);
    void showNewTerrains(int first, int count);
    // Scrolls the canvas, where needed, so that the cell is in view.
    void showCell(QPoint cell);

private:
    EditorSession& m_session;
    CanvasTools& m_tools;
    Widgets m_w;
    QImage m_attributeIcons;
    std::function<void()> m_viewChanged;
    CellPictureCache m_cellPictures; // the canvas's finished cells, kept between redraws
    std::optional<QPointF> m_pointer; // over the canvas, for the status bar
};

} // namespace kp
