/*
 * Runs the main window: construction, start-up, geometry and closing. Control and command building
 * is called from the constructor, while this code lays out the areas and passes events on to the
 * views, the files object and the window memory. The splitter position lives in the session's
 * state, and layoutWindow derives the geometry from it and the window's size. The window memory is
 * optional, so its pointer is tested before each use.
 */
#include "editor/form1.h"

#include "canvas/attr_frame.h"
#include "canvas/block_edit_frame.h"
#include "canvas/canvas_view.h"
#include "editor/canvas_tools.h"
#include "editor/document_files.h"
#include "editor/editor_session.h"
#include "editor/editor_views.h"
#include "editor/qt_prompts.h"
#include "editor/recent_files.h"
#include "editor/shell_logic.h"
#include "editor/sound_player.h"
#include "editor/status_bar.h"
#include "editor/window_caption.h"
#include "editor/window_layout.h"
#include "editor/window_memory_keeper.h"
#include "editor/window_shortcuts.h"
#include "import_export/import_commands.h"
#include "pixel_edit/edit_terran_frame.h"
#include "terrain_list/terrain_list_commands.h"
#include "terrain_list/terrain_list_view.h"
#include "tile_bank/tile_commands.h"
#include "tile_bank/tiles_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>

// The shipped pictures and sounds are compiled into a static library, so they must be registered.
static void registerResources() {
    // The macro declares a function of its own and does not work inside a namespace, which is why
    // this wrapper stands outside kp.
    Q_INIT_RESOURCE(resources);
}

namespace kp {

namespace {
// The outer size, frame included; showEvent takes the frame off once it is known.
constexpr QSize kInitialWindow(864, 498);
} // namespace

// The building steps depend on their order: controls must exist before they are connected to
// commands. m_views is not made by the initialisers, so the title update has to come after those
// steps.
Form1::Form1(std::unique_ptr<Prompts> prompts, QWidget* parent)
    : QWidget(parent), m_session(std::make_unique<EditorSession>()), m_prompts(std::move(prompts)),
      m_shortcuts(std::make_unique<WindowShortcuts>()), m_caption(std::make_unique<WindowCaption>(*this)),
      m_recent(std::make_unique<RecentFiles>()), m_sound(std::make_unique<SoundPlayer>()) {
    if (!m_prompts)
        m_prompts = std::make_unique<QtPrompts>(this);
    registerResources();
    setObjectName(QStringLiteral("Form1"));
    resize(kInitialWindow);
    buildControls();
    buildCommands();
    connectControls();
    buildShortcuts();
    m_views->titleUpdate();
}

// Defined here, where the types held by unique_ptr are complete; the header only declares them.
Form1::~Form1() = default;

void Form1::keepRecoveryCopies(const QString& folder) {
    m_session->keepRecoveryCopies(folder);
}

RecoveryKeeper* Form1::recovery() {
    return m_session->recovery();
}

const EditorState& Form1::state() const {
    return m_session->state();
}

const EditHistory& Form1::history() const {
    return m_session->history();
}

// Null settings drop the memory and detach the recent files. The settings are moved into the
// keeper, so the recent files must get their pointer from it and not from the parameter, which is
// empty by then.
void Form1::rememberIn(std::unique_ptr<QSettings> settings) {
    m_memory = settings ? std::make_unique<WindowMemoryKeeper>(
                              *m_session, std::move(settings),
                              WindowMemoryKeeper::Window{this,
                                                         frmTiles,
                                                         {ckShowGround, ckShowTop, ckShowAttr, ckShowGrid},
                                                         frmEditTerran->HSPenWidth,
                                                         [this](int zoom) { m_views->setZoom(zoom); }})
                        : nullptr;
    m_recent->useSettings(m_memory ? m_memory->settings() : nullptr);
}

void Form1::startUp(const QStringList& arguments) {
    m_session->work().list = ListGeometry{};
    {
        const QSignalBlocker quiet(CbTerranType);
        CbTerranType->setCurrentIndex(0);
    }
    // The combo box was set with its signals blocked, so the matching word is written to the
    // document by hand.
    m_session->work().doc.terrainType = terrainTypeWord(0);
    if (m_memory && m_memory->restore())
        m_frameFitted = true; // the place remembered already counts the frame
    layoutWindow();
    frmAttr->paletteLayoutUpdate();
    m_views->terrainListRedraw();
    m_views->canvasRedraw();
    show();
    // The window takes the keyboard at once, also where no window manager hands it over, and the list
    // takes the keys, so the arrow keys browse terrains and the shortcuts work from the start.
    activateWindow();
    picList->setFocus();
    // Started only after the first layout and show, so the geometry changes of opening the window
    // come before it.
    if (m_memory)
        m_memory->startRemembering();
    // A copy brought back from a crash takes the place of the file named on the command line.
    if (m_files->offerRecovery())
        return;
    const QString path = commandLinePath(arguments);
    if (!path.isEmpty())
        OpenKPAction(path);
}

void Form1::OpenKPAction(const QString& path) {
    m_files->openPath(path);
}

// Moves without a button record where on the bar the pointer is, and the next drag uses that
// offset. The bar therefore has to report moves while no button is held. The position is relative
// to the bar, which itself shifts with each drag.
void Form1::splitterMoved(QMouseEvent* event) {
    EditorState& s = m_session->work();
    const double x = event->position().x();
    if (event->buttons() == Qt::NoButton) {
        s.splitterGrabOffset = float(x);
        return;
    }
    s.splitterLeft = movedSplitterLeft(s.splitterLeft, x, s.splitterGrabOffset, width());
    if (m_memory)
        m_memory->viewChanged();
    layoutWindow();
    m_views->terrainListRedraw();
    m_views->canvasRedraw();
}

void Form1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutWindow();
    if (m_memory)
        m_memory->placesChanged();
}

// The status bar takes the bottom strip; the areas above it share what is left.
void Form1::layoutWindow() {
    // A window lower than the status bar gives a height of 0, never a negative one.
    const QSize client(width(), std::max(0, height() - StatusBar::kHeight));
    staMain->setGeometry(0, client.height(), width(), StatusBar::kHeight);
    const int splitter = m_session->state().splitterLeft;
    const MainWindowLayout l = layoutMainWindow(client, splitter);
    // Each part of the layout is optional; a control whose part is absent keeps its present
    // geometry.
    if (l.splitterHeight)
        picGang->setGeometry(splitter, 0, kSplitterWidth, *l.splitterHeight);
    if (l.listWidth)
        picList->setGeometry(0, 0, *l.listWidth, client.height());
    // Reads the list's width, so the list must have been placed first.
    if (l.listScrollHeight)
        VS1->setGeometry(picList->width(), 0, kScrollBarWidth, *l.listScrollHeight);
    if (l.editingWidth)
        picTBar->setGeometry(client.width() - *l.editingWidth, 0, *l.editingWidth, client.height());
}

void Form1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (m_memory)
        m_memory->placesChanged();
}

void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The initial size counts the window's frame; the frame is known only once the window is shown.
    if (m_frameFitted)
        return;
    // Makes the fitting happen once, so hiding and showing the window later keeps the size the
    // user gave it.
    m_frameFitted = true;
    // Outer size minus inner size: a frame of 16 by 39 leaves 848 by 459 for the contents.
    const QSize frame = frameGeometry().size() - size();
    if (frame.width() > 0 || frame.height() > 0)
        resize(kInitialWindow - frame);
}

// Reacts to events of the splitter, the editing area and the Tiles window, then hands them to the
// base class, so none is swallowed here.
bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picGang && event->type() == QEvent::MouseMove) {
        // The cast holds because the event type was checked just before.
        splitterMoved(static_cast<QMouseEvent*>(event));
    } else if (watched == picTBar && event->type() == QEvent::Resize) {
        // The editing area: the canvas below the buttons, the frames beside them.
        const EditingAreaLayout l = layoutEditingArea(picTBar->size());
        if (l.canvasWidth && l.canvasHeight)
            picEdit->setGeometry(0, kCanvasTop, *l.canvasWidth, *l.canvasHeight);
        // The three frames get the same size whether visible or not, so a change of edit mode
        // needs no new layout.
        if (l.frameWidth)
            for (QGroupBox* frame : std::initializer_list<QGroupBox*>{frmAttr, frmEditTerran, frmBlockEdit})
                frame->resize(*l.frameWidth, kToolFrameHeight);
        if (l.containerWidth)
            frmAttr->setContainerWidth(*l.containerWidth);
    } else if (watched == frmTiles && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        if (m_memory)
            m_memory->placesChanged();
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::closeEvent(QCloseEvent* event) {
    const bool mayClose = m_files->close();
    // An event that is not accepted keeps the window open.
    event->setAccepted(mayClose);
    if (mayClose && m_memory) {
        // Places and view are both reported before the write, so that it covers the state at
        // closing.
        m_memory->placesChanged();
        m_memory->viewChanged();
        m_memory->writeNow();
    }
}

} // namespace kp
