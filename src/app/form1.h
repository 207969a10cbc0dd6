#pragma once

#include "editor_state.h"
#include "list_commands.h"
#include "mouse_dispatch.h"
#include "prompts.h"
#include "sound_player.h"

#include <QImage>
#include <QRandomGenerator>
#include <QWidget>

#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace kp {

class CanvasView;
class PictureCanvas;
class TerrainListView;
struct CanvasMouseEvent;

// The main window: builds the controls, owns the editor's state, and routes every event to the
// operation that handles it followed by the redraws that operation calls for.
class Form1 : public QWidget, private CanvasMouseHandler {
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
    void terrainTypeChosen(int entry);
    void playSound();

    // The commands of the file buttons, the list buttons and a drop of files on the list.
    void onNew();
    void onOpen();
    void onSave();
    void onSaveAs();
    void onListCommand(ListCommand command);
    void onFilesDropped(const QStringList& paths);

    // Picture import and KP merge (form1_import.cpp): cmdAddItem, cmdAppend and pictures dropped on
    // the list. picBuf is the working canvas that shows the picture being cut.
    void onAddItem();
    void onAppend();
    void runImport(const QStringList& droppedPaths);
    void showWorkingCanvas(const QImage& picture, QSize canvas);
    // Redraws the palette grid; the pixel-editing frame hooks its palette picker in here.
    void DrawPal();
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
    QGroupBox* frmEditTerran = nullptr;
    QGroupBox* frmAttr = nullptr;
    QGroupBox* frmBlockEdit = nullptr;
    QWidget* picCtr = nullptr;
    QComboBox* CbTerranType = nullptr;
    QLabel* lblType = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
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
    void splitterMoved(QMouseEvent* event);
    void canvasMouse(const CanvasMouseEvent& event);
    void listPointer(qreal y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void listKey(int key, Qt::KeyboardModifiers modifiers);
    void afterSelectionChange();

    EditorState m_state;
    std::unique_ptr<Prompts> m_prompts;
    SoundPlayer m_sound;
    QRandomGenerator m_random;
    QImage m_attributeIcons;
    QButtonGroup* m_editModes = nullptr;
    bool m_frameFitted = false;
};

} // namespace kp
