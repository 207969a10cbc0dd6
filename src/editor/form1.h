#pragma once

// The constructor takes the prompts, so their type must be whole here.
#include "prompts/prompts.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QComboBox;
class QMenu;
class QPushButton;
class QScrollBar;
class QSettings;

namespace kp {

class AttrFrame;
class EditHistory;
class EditorSession;
class RecentFiles;
class SoundPlayer;
class WindowCaption;
class WindowShortcuts;
struct EditorState;
class BlockEditFrame;
class CanvasTools;
class CanvasView;
class DocumentFiles;
class EditTerranFrame;
class EditorViews;
class ImportCommands;
class PictureCanvas;
class RecoveryKeeper;
class StatusBar;
class TerrainListCommands;
class TerrainListView;
class TileCommands;
class TilesWindow;
class WindowMemoryKeeper;
struct CanvasKeyEvent;
struct PixelEditHost;
enum class EditMode;

// The main window (`Form1`): builds the controls, hands every control and key to the command or tool that
// does the work, and hands the session's news to the views (EditorViews). It changes nothing itself.
class Form1 : public QWidget {
    Q_OBJECT

public:
    // Without prompts, the real dialogs are used.
    explicit Form1(std::unique_ptr<Prompts> prompts = nullptr, QWidget* parent = nullptr);
    ~Form1() override;

    // Runs once: fills the selector, lays out, draws, shows the window, and opens the file named on the
    // command line (the program's arguments, the program's own name first).
    void startUp(const QStringList& arguments);
    // Reads a KP file into the editor; every view follows it.
    void OpenKPAction(const QString& path);
    // Keeps recovery copies of unsaved work in folder, and offers other editors' left-behind copies at
    // start-up. Call before startUp; without it nothing is kept.
    void keepRecoveryCopies(const QString& folder);
    RecoveryKeeper* recovery();
    // Keeps the recent files, the windows' places and the view in settings across runs. Call before
    // startUp; without it nothing outlives the run, and start-up looks the same every time.
    void rememberIn(std::unique_ptr<QSettings> settings);
    const RecentFiles& recentFiles() const { return *m_recent; }

    // The editor's state, read-only; the session changes it.
    const EditorState& state() const;
    EditorSession& session() { return *m_session; }
    const EditHistory& history() const;
    const WindowShortcuts& windowShortcuts() const { return *m_shortcuts; }
    // Ctrl+Z and Ctrl+Y: the strokes while pixels are edited, else the document's steps.
    void undo(bool redo = false);
    CanvasTools& tools() { return *m_tools; }
    TerrainListCommands& listCommands() { return *m_list; }
    EditorViews& views() { return *m_views; }
    const EditorViews& views() const { return *m_views; }
    DocumentFiles& files() { return *m_files; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Offers to save unsaved work, and stays open when that is cancelled or fails.
    void closeEvent(QCloseEvent* event) override;

private:
    // Building the window (form1_controls.cpp).
    void buildControls();
    void buildToolButtons();
    void buildToolFrames();
    // The commands and tools, and what of the window they reach (form1_commands.cpp).
    void buildCommands();
    PixelEditHost pixelEditHost();
    // Every control and key to its command (form1_commands.cpp, form1_keys.cpp).
    void connectControls();
    void connectCommands();
    void connectPixelEdit();
    void buildShortcuts();
    // Every window shortcut goes through here, so the views know which keys are the window's.
    void addWindowShortcut(const QKeySequence& keys, const std::function<void()>& command);
    // A key for the canvas's tool; the window's own command runs when no tool takes it.
    void canvasKey(CanvasKeyEvent event, const std::function<void()>& otherwise = {});
    // Chooses a mode as its button would; keepSelection leaves a fitting cell selection as it was.
    void chooseEditMode(EditMode mode, bool keepSelection);
    void playSound();
    void toggleTiles();
    void layoutWindow();
    void splitterMoved(QMouseEvent* event);

    std::unique_ptr<EditorSession> m_session;
    std::unique_ptr<Prompts> m_prompts;
    std::unique_ptr<WindowShortcuts> m_shortcuts;
    std::unique_ptr<WindowCaption> m_caption;
    std::unique_ptr<RecentFiles> m_recent;
    std::unique_ptr<SoundPlayer> m_sound;
    std::unique_ptr<CanvasTools> m_tools;
    std::unique_ptr<EditorViews> m_views;
    std::unique_ptr<DocumentFiles> m_files;
    std::unique_ptr<TerrainListCommands> m_list;
    std::unique_ptr<TileCommands> m_tileCommands;
    std::unique_ptr<ImportCommands> m_import;
    std::unique_ptr<WindowMemoryKeeper> m_memory;
    bool m_frameFitted = false;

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
    QButtonGroup* m_editModes = nullptr;
    EditTerranFrame* frmEditTerran = nullptr;
    AttrFrame* frmAttr = nullptr;
    BlockEditFrame* frmBlockEdit = nullptr;
    QComboBox* CbTerranType = nullptr; // frmBlockEdit's
    StatusBar* staMain = nullptr;      // along the bottom, below the list and the editing area
    PictureCanvas* picBuf = nullptr;   // the import's working canvas
    TilesWindow* frmTiles = nullptr;
    QMenu* recentMenu = nullptr; // cmdOpen's drop-down, filled each time it opens
};

} // namespace kp
