#pragma once

#include "canvas/attr_frame.h"
#include "canvas/block_edit_frame.h"
#include "canvas/canvas_mapping.h"
#include "canvas/cell_picture_cache.h"
#include "clipboard/cell_paste.h"
#include "clipboard/floating_paste.h"
#include "editor/editor_session.h"
#include "editor/recent_files.h"
#include "editor/sound_player.h"
#include "editor/window_caption.h"
#include "editor/window_shortcuts.h"
#include "prompts/prompts.h"
#include "terrain_list/list_commands.h"

#include <QImage>
#include <QKeySequence>
#include <QRandomGenerator>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSettings;
class QTimer;
class QScrollBar;

namespace kp {

class CanvasTools;
class CanvasView;
class EditTerranFrame;
class PictureCanvas;
class RecoveryKeeper;
class StatusBar;
class TerrainListView;
class TilesWindow;
class WindowMemory;
struct CanvasMouseEvent;
struct PixelEditHost;

// The main window: builds the controls, connects them, and routes every event to the operation or tool
// that handles it followed by the redraws it calls for. The state, the history and the document steps
// are the session's; the canvas's pointer belongs to the tools of the feature rooms (CanvasTools).
class Form1 : public QWidget, private EditorSessionListener {
    Q_OBJECT

public:
    // Without prompts, the real dialogs are used.
    explicit Form1(std::unique_ptr<Prompts> prompts = nullptr, QWidget* parent = nullptr);
    ~Form1() override;

    // Runs once: fills the selector, lays out, draws, shows the window, and opens the file named on the
    // command line (the program's arguments, the program's own name first).
    void startUp(const QStringList& arguments);
    // Reads a KP file into the editor and sets up every view for it.
    void OpenKPAction(const QString& path);
    // Keeps recovery copies of unsaved work in folder, and offers other editors' left-behind copies at
    // start-up (form1_recovery.cpp). Call before startUp; without it nothing is kept.
    void keepRecoveryCopies(const QString& folder) { m_session.keepRecoveryCopies(folder); }
    RecoveryKeeper* recovery() { return m_session.recovery(); }
    // Keeps the recent files, the windows' sizes and places and the view (splitter, zoom, layer toggles,
    // pen width) in settings across runs (form1_memory.cpp). Call before startUp; without it nothing
    // outlives the run, and start-up looks the same every time.
    void rememberIn(std::unique_ptr<QSettings> settings);
    const RecentFiles& recentFiles() const { return m_recent; }

    EditorState& state() { return m_state; }
    const EditorState& state() const { return m_state; }
    Prompts& prompts() { return *m_prompts; }

    void windowLayout();
    void editingAreaLayout();
    void terrainListLayout();
    void terrainListRedraw();
    void viewportUpdate();
    void canvasRedraw();
    void editModeUpdate();
    // The title follows the document's file and modified flag (see WindowCaption).
    void titleUpdate();
    // The scroll values and zoom that map canvas positions to the terrain, for every tool.
    CanvasMapping canvasMapping() const;
    void terrainTypeChosen(int entry);
    void playSound();

    // The commands of the file buttons, the list buttons and a drop of files on the list.
    void onNew();
    void onOpen();
    void onSave();
    void onSaveAs();
    void onListCommand(ListCommand command);
    void onFilesDropped(const QStringList& paths);
    // A file chosen in the Open button's menu of recent files: opened as Open opens the one chosen.
    void onOpenRecent(const QString& path);
    QMenu* recentMenu = nullptr; // cmdOpen's drop-down, filled each time it opens

    // Picture import and KP merge (form1_import.cpp): cmdAddItem, cmdAppend and pictures dropped on
    // the list. picBuf is the working canvas that shows the picture being cut.
    void onAddItem();
    void onAppend();
    void runImport(const QStringList& droppedPaths);
    void showWorkingCanvas(const QImage& picture, QSize canvas);
    PictureCanvas* picBuf = nullptr;

    // The controls, named as their objectName.
    TerrainListView* picList = nullptr;
    QScrollBar* VS1 = nullptr;
    QWidget* picGang = nullptr;
    QWidget* picTBar = nullptr;
    CanvasView* picEdit = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdSaveAs = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdAppend = nullptr;
    QPushButton* cmdAddItem = nullptr;
    QPushButton* cmdTop = nullptr;
    QPushButton* cmdUpper = nullptr;
    QPushButton* cmdLower = nullptr;
    QPushButton* cmdBottom = nullptr;
    QPushButton* ckShowGround = nullptr;
    QPushButton* ckShowTop = nullptr;
    QPushButton* ckShowAttr = nullptr;
    QPushButton* ckShowGrid = nullptr;
    QPushButton* OpEditGround = nullptr;
    QPushButton* OpEditTop = nullptr;
    QPushButton* OpEditAttr = nullptr;
    QPushButton* OpEditBlock = nullptr;
    EditTerranFrame* frmEditTerran = nullptr;
    AttrFrame* frmAttr = nullptr;
    BlockEditFrame* frmBlockEdit = nullptr;
    QWidget* picCtr = nullptr;         // frmAttr's
    QComboBox* CbTerranType = nullptr; // frmBlockEdit's
    QLabel* lblType = nullptr;         // frmBlockEdit's
    StatusBar* staMain = nullptr;      // along the bottom, below the list and the editing area

    // Block mode and attribute mode (form1_blocks.cpp): the frames' commands and the rule that keeps the
    // selection inside the current terrain.
    void onDeselect();
    void onDeleteCells();
    void onExchangeLayers();
    void onNewTerrainFromSelection();
    void onExportLayer(bool top);
    // Replaces one layer of the selected cells from a picture, as one step (form1_replace.cpp).
    void onReplaceLayer(bool top);
    // Shares equal tiles across the whole document and says how many tiles that removed.
    void onShareTiles();
    void onAttributeChosen(int value);

    // The Tiles window `frmTiles` (form1_tiles.cpp): F3 and cmdTiles open and close it; its commands
    // fill the selected cells with the chosen tile, select the cells that use it, and (double click on a
    // tile) select them in the first terrain that uses it.
    TilesWindow* frmTiles = nullptr;
    void toggleTilesWindow();
    void onFillCells();
    void onSelectUses(bool add);
    TileRef chosenTileToUse();
    void onTileActivated(int tile);

    // Pixel editing (form1_pixel_edit.cpp): the "Edit terran" frame's commands, the palette grid and the
    // flood fill at buffer point (x, y) (see PixelEditTool::fill).
    void DrawPal();
    void FillPix(int x, int y, QRgb colour);
    void onEditClicked(bool checked);
    void onApply();
    void onCancel();
    // Undo and redo of the strokes drawn since pixel editing was entered (see PixelEditMode).
    bool undoStroke();
    bool redoStroke();

    // Undo and redo (form1_history.cpp): of strokes while pixels are being edited, else of the document.
    void onUndo();
    void onRedo();
    const EditHistory& history() const { return m_session.history(); }
    const WindowShortcuts& windowShortcuts() const { return m_shortcuts; }

    // Zoom (form1_zoom.cpp): one of kZoomLevels, keeping the terrain point under anchor (canvas pixels)
    // where it was as closely as whole scroll steps allow; without an anchor, the canvas's centre.
    void setZoom(int zoom, std::optional<QPointF> anchor = std::nullopt);
    void zoomIn() { setZoom(zoomedIn(m_state.zoom)); }
    void zoomOut() { setZoom(zoomedOut(m_state.zoom)); }

    // Copy, cut and paste of cells through the system clipboard (form1_clipboard.cpp). Paste shows the
    // copy floating under the pointer until a left click places it. While pixels are edited, copy, cut,
    // paste, select all, Delete and Esc act on the pixel selection.
    void onCopyCells();
    void onCutCells();
    void onPasteCells();
    void onPasteAsNewTerrain();
    void onSelectAllCells();
    void onDeleteKey();
    void onEscapeKey();
    const std::optional<FloatingPaste>& floatingPaste() const;

    // Flips and turns in block mode (X, Y, Z, Shift+Z and the frame's buttons), of the pixel selection
    // while pixels are edited, and "Terrain size..." (Ctrl+R) (form1_transform.cpp).
    void onTransformCells(CellTransform transform);
    void onTerrainSize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Offers to save a modified document, and stays open when that is cancelled or fails.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildToolButtons();
    void buildToolFrames();
    void connectControls();
    void connectCommands();
    void buildImportControls();
    void connectImport();
    void readKpFile(const QString& path, const PromptMessage& failure);
    void documentReplaced();
    void splitterMoved(QMouseEvent* event);
    void canvasMouse(const CanvasMouseEvent& event);
    void listPointer(qreal y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void listKey(int key, Qt::KeyboardModifiers modifiers);
    // The canvas tools and what they reach of the window (form1.cpp and form1_pixel_edit.cpp).
    void buildCanvasTools();
    PixelEditHost pixelEditHost();

    void buildShortcuts();
    // Every window shortcut goes through here, so the views know which keys are the window's.
    void addWindowShortcut(const QKeySequence& keys, const std::function<void()>& command);
    // The session's news: the Tiles window follows every change, every view an undo or redo.
    void documentChanged() override;
    void documentRestored() override;
    void fileStateChecked() override;

    // Recovery copies left behind by other editors, offered at start-up (form1_recovery.cpp).
    bool offerRecovery();

    // Recent files and what the windows remember (form1_memory.cpp).
    void buildRecentMenu();
    void fillRecentMenu();
    void restoreWindowMemory();
    // Note that the view or the windows' places changed; the settings are written once things have
    // been still for a moment (writeMemory), not at every step of a drag, a zoom or a wheel.
    void rememberView();
    void rememberPlaces();
    void writeMemory();
    void restoreTilesPlace();

    // Block mode and attribute mode (form1_blocks.cpp).
    void connectBlocks();
    BlockSelection& fittedSelection();
    // The selection a layer export or replace works on; null, after telling the user, when there is none.
    const SelectionMask* layerSelection();
    Terrain* currentTerrainForEdit();
    // Chooses block mode when another mode is chosen.
    void chooseBlockMode();
    // Chooses a mode as its button would; keepSelection leaves a block selection that still fits the
    // current terrain as it was instead of starting afresh.
    void chooseEditMode(EditMode mode, bool keepSelection);
    void showEditMode(bool keepSelection);
    // The canvas's pointer shows what a press does: paint with a tile, or the usual arrow.
    void canvasCursorUpdate();
    // Scrolls the terrain list, where needed, so that the terrain is in view; for new terrains, the run
    // from first on, as much of it as fits, and its first one always.
    void showTerrainInList(int terrain);
    void showNewTerrains(int first, int count);

    // The Tiles window (form1_tiles.cpp).
    void connectTiles();
    void tilesFollowDocument();
    // Scrolls the canvas, where needed, so that the cell is in view.
    void showCell(QPoint cell);
    // The clipboard (form1_clipboard.cpp).
    void buildClipboardShortcuts();
    std::optional<CellClip> clipFromClipboard();
    void showPastedTerrain(const PasteResult& result);

    void buildTransformShortcuts();

    // Zoom (form1_zoom.cpp).
    void buildZoomShortcuts();
    void connectZoom();
    void zoomWheel(int steps, QPointF pos);
    // Says what is under the pointer; never redraws the canvas.
    void statusUpdate();

    // Pixel editing (form1_pixel_edit.cpp).
    void connectPixelEdit();
    void lockForPixelEdit(bool on);
    void paletteMouse(int buttons, QPointF pos);
    void setDrawColourIndex(int entry);
    void setSecondaryColourIndex(int entry);
    void penWidthRefresh(int width);

    EditorSession m_session;
    EditorState& m_state = m_session.state(); // what every handler works on
    std::unique_ptr<Prompts> m_prompts;
    SoundPlayer m_sound;
    QRandomGenerator m_random;
    QImage m_attributeIcons;
    CellPictureCache m_cellPictures; // the canvas's finished cells, kept between redraws
    QButtonGroup* m_editModes = nullptr;
    bool m_frameFitted = false;
    WindowShortcuts m_shortcuts;
    std::optional<QPointF> m_pointer; // over the canvas, for the status bar
    std::unique_ptr<CanvasTools> m_tools;
    WindowCaption m_caption{*this};
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<WindowMemory> m_memory;
    RecentFiles m_recent;
    bool m_remembering = false; // from the end of start-up: earlier sizes are not the user's
    QTimer* m_memoryTimer = nullptr;
    bool m_viewChanged = false;
    bool m_mainPlaceChanged = false;
    bool m_tilesPlaceChanged = false;
    bool m_tilesPlaceRestored = false;
};

} // namespace kp
