#include "editor/form1.h"

#include "canvas/attr_frame.h"
#include "canvas/block_edit_frame.h"
#include "canvas/canvas_renderer.h"
#include "canvas/canvas_view.h"
#include "canvas/viewport.h"
#include "document/kp_reader.h"
#include "editor/canvas_tools.h"
#include "editor/file_commands.h"
#include "editor/qt_prompts.h"
#include "editor/shell_logic.h"
#include "editor/status_bar.h"
#include "editor/window_layout.h"
#include "editor/window_memory.h"
#include "pixel_edit/edit_terran_frame.h"
#include "recovery/recovery_keeper.h"
#include "terrain_list/terrain_list_view.h"
#include "tile_bank/tiles_window.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>

// The shipped pictures and sounds are compiled into a static library, so they must be registered.
static void registerResources() {
    Q_INIT_RESOURCE(resources);
}

namespace kp {

namespace {
constexpr QSize kInitialWindow(864, 498);

const Terrain* currentTerrain(const EditorState& s) {
    return s.selection.hasCurrent(s.doc) ? &s.doc.terrains[std::size_t(s.selection.current)] : nullptr;
}
} // namespace

Form1::Form1(std::unique_ptr<Prompts> prompts, QWidget* parent)
    : QWidget(parent), m_prompts(std::move(prompts)) {
    if (!m_prompts)
        m_prompts = std::make_unique<QtPrompts>(this);
    m_session.addListener(*this);
    registerResources();
    setObjectName(QStringLiteral("Form1"));
    m_attributeIcons = QImage(QStringLiteral(":/attribute_icons.png")).convertToFormat(QImage::Format_RGB32);
    resize(kInitialWindow);
    buildControls();
    buildCanvasTools();
    connectControls();
    buildShortcuts();
    titleUpdate();
}

Form1::~Form1() {
    // What changed in the last moment is kept too.
    if (m_memory && m_memoryTimer->isActive())
        writeMemory();
}

void Form1::titleUpdate() {
    m_caption.follow(m_state.doc);
}

void Form1::fileStateChecked() {
    titleUpdate();
}

void Form1::connectControls() {
    connect(picList, &TerrainListView::pointer, this, &Form1::listPointer);
    connect(picList, &TerrainListView::keyPressed, this, &Form1::listKey);
    connect(picList, &TerrainListView::resized, this, &Form1::terrainListLayout);
    connect(VS1, &QScrollBar::valueChanged, this, &Form1::terrainListRedraw);
    connect(VS1, &QScrollBar::sliderMoved, this, &Form1::terrainListRedraw);
    // One terrain a notch, as the scroll bar's arrows move it.
    connect(picList, &TerrainListView::wheelTurned, this,
            [this](int notches) { VS1->setValue(VS1->value() - notches * VS1->singleStep()); });

    connect(picEdit, &CanvasView::resized, this, [this] {
        viewportUpdate();
        canvasRedraw();
    });
    connect(picEdit, &CanvasView::mouse, this, &Form1::canvasMouse);
    for (QScrollBar* bar : {picEdit->HSe1(), picEdit->VSe1()}) {
        connect(bar, &QScrollBar::valueChanged, this, &Form1::canvasRedraw);
        connect(bar, &QScrollBar::sliderMoved, this, &Form1::canvasRedraw);
    }
    connect(picEdit->soundButton(), &QPushButton::clicked, this, &Form1::playSound);

    const std::pair<QPushButton*, bool LayerToggles::*> toggles[] = {{ckShowGround, &LayerToggles::ground},
                                                                     {ckShowTop, &LayerToggles::top},
                                                                     {ckShowAttr, &LayerToggles::attributes},
                                                                     {ckShowGrid, &LayerToggles::grid}};
    for (auto [button, flag] : toggles) {
        connect(button, &QPushButton::toggled, this, [this, flag](bool on) {
            m_state.layers.*flag = on;
            canvasRedraw();
            rememberView();
        });
    }
    connect(m_editModes, &QButtonGroup::idClicked, this, [this](int mode) {
        m_state.editMode = EditMode(mode);
        editModeUpdate();
    });
    connect(CbTerranType, &QComboBox::currentIndexChanged, this, &Form1::terrainTypeChosen);
    connectCommands();
    connectBlocks();
    connectPixelEdit();
    connectTiles();
    connectZoom();
}

void Form1::startUp(const QStringList& arguments) {
    m_random.seed(quint32(QDateTime::currentMSecsSinceEpoch()));
    m_state.list = ListGeometry{};
    {
        const QSignalBlocker quiet(CbTerranType);
        CbTerranType->setCurrentIndex(0);
    }
    terrainTypeChosen(0);
    restoreWindowMemory();
    windowLayout();
    frmAttr->paletteLayoutUpdate();
    terrainListRedraw();
    canvasRedraw();
    show();
    // The window takes the keyboard at once, also where no window manager hands it over, and the list
    // takes the keys, so the arrow keys browse terrains and the shortcuts work from the start.
    activateWindow();
    picList->setFocus();
    m_remembering = true;
    // A copy brought back from a crash takes the place of the file named on the command line.
    if (offerRecovery())
        return;
    const QString path = commandLinePath(arguments);
    if (!path.isEmpty())
        OpenKPAction(path);
}

void Form1::OpenKPAction(const QString& path) {
    readKpFile(path, {tr("Failed to open KP file."), tr("打开KP"), PromptIcon::Error, PromptButtons::Ok});
}

// Opening and dropping a file differ only in the message a failed read shows.
void Form1::readKpFile(const QString& path, const PromptMessage& failure) {
    m_caption.setUntitled(false);
    if (kp::readKpFile(toDocumentPath(path), m_state.doc).ok()) {
        m_state.doc.filePath = toDocumentPath(path);
        m_recent.add(path);
    } else {
        m_state.selection.reset();
        m_prompts->ask(failure);
    }
    documentReplaced();
}

// After a document came in: the selector, every view and the palette grid follow it, and it starts
// unmodified with a history of its own.
void Form1::documentReplaced() {
    // Setting the selector settles the word on one of its four entries, even if the entry stays.
    const int entry = terrainTypeEntry(m_state.doc.terrainType);
    {
        const QSignalBlocker quiet(CbTerranType);
        CbTerranType->setCurrentIndex(entry);
    }
    // Not a step of its own: the history starts afresh below, and a step would copy the whole terrain
    // list twice on the way (hundreds of megabytes for a file of millions of tiny terrains).
    terrainTypeUpdate(m_state.doc, entry);
    terrainListLayout();
    viewportUpdate();
    terrainListRedraw();
    canvasRedraw();
    DrawPal();
    m_state.doc.modified = false;
    m_session.startFreshHistory();
    m_session.recoveryCheck();
}

void Form1::terrainTypeChosen(int entry) {
    const DocumentStep step(m_session);
    terrainTypeUpdate(m_state.doc, entry);
}

void Form1::windowLayout() {
    // The status bar takes the bottom strip; the areas above it share what is left.
    const QSize client(width(), std::max(0, height() - StatusBar::kHeight));
    staMain->setGeometry(0, client.height(), width(), StatusBar::kHeight);
    const MainWindowLayout l = layoutMainWindow(client, m_state.splitterLeft);
    if (l.splitterHeight)
        picGang->setGeometry(m_state.splitterLeft, 0, kSplitterWidth, *l.splitterHeight);
    if (l.listWidth)
        picList->setGeometry(0, 0, *l.listWidth, client.height());
    if (l.listScrollHeight)
        VS1->setGeometry(picList->width(), 0, kScrollBarWidth, *l.listScrollHeight);
    if (l.editingWidth)
        picTBar->setGeometry(client.width() - *l.editingWidth, 0, *l.editingWidth, client.height());
}

void Form1::editingAreaLayout() {
    const EditingAreaLayout l = layoutEditingArea(picTBar->size());
    if (l.canvasWidth && l.canvasHeight)
        picEdit->setGeometry(0, kCanvasTop, *l.canvasWidth, *l.canvasHeight);
    if (l.frameWidth) {
        for (QGroupBox* frame : std::initializer_list<QGroupBox*>{frmAttr, frmEditTerran, frmBlockEdit})
            frame->resize(*l.frameWidth, kToolFrameHeight);
    }
    if (l.containerWidth)
        frmAttr->setContainerWidth(*l.containerWidth);
}

void Form1::terrainListLayout() {
    const auto range = layoutTerrainList(m_state.list, picList->size(), m_state.doc.terrainCount());
    if (!range)
        return;
    VS1->setMaximum(range->maximum);
    if (range->pageStep)
        VS1->setPageStep(*range->pageStep);
}

void Form1::terrainListRedraw() {
    picList->update();
}

void Form1::viewportUpdate() {
    picEdit->applyViewport(computeViewport(picEdit->size(), currentTerrain(m_state), m_state.zoom));
}

void Form1::canvasRedraw() {
    // Cells lifted into the floating paste show their place emptied until the paste is placed.
    const std::optional<KpDocument> lifted = m_tools->paste().shownDocument();
    CanvasScene scene{lifted ? *lifted : m_state.doc,
                      m_state.selection.current,
                      picEdit->HSe1()->value(),
                      picEdit->VSe1()->value(),
                      m_state.layers,
                      m_attributeIcons};
    scene.zoom = m_state.zoom;
    scene.cellCache = &m_cellPictures;
    if (m_state.pixelEditing)
        scene.pixelBuffer = &m_state.pixelEdit.buffer.image();
    else if (m_state.editMode == EditMode::Block)
        scene.blockSelection = &fittedSelection();
    renderCanvas(picEdit->image(), scene);
    m_tools->paste().drawOver(picEdit->image());
    m_tools->pixelSelection().showOutline();
    picEdit->updatePicture();
    statusUpdate();
}

void Form1::editModeUpdate() {
    showEditMode(false);
}

void Form1::showEditMode(bool keepSelection) {
    const EditMode mode = m_state.editMode;
    frmEditTerran->setVisible(mode == EditMode::Ground || mode == EditMode::Top);
    frmAttr->setVisible(mode == EditMode::Attribute);
    frmBlockEdit->setVisible(mode == EditMode::Block);
    if (mode == EditMode::Block) {
        if (keepSelection)
            m_state.blocks.fitTo(currentTerrain(m_state));
        else
            m_state.blocks.recreate(currentTerrain(m_state));
    }
    canvasCursorUpdate();
    canvasRedraw();
}

void Form1::chooseEditMode(EditMode mode, bool keepSelection) {
    if (m_state.editMode == mode)
        return;
    if (QAbstractButton* button = m_editModes->button(int(mode)))
        button->setChecked(true);
    m_state.editMode = mode;
    showEditMode(keepSelection);
}

void Form1::canvasCursorUpdate() {
    // Pixel editing shows a cursor of its own (see pixelEditHost).
    if (m_state.pixelEditing)
        return;
    if (m_tools->tilePainting())
        picEdit->setCursor(Qt::CrossCursor);
    else
        picEdit->unsetCursor();
}

void Form1::showTerrainInList(int terrain) {
    if (terrain >= 0 && terrain < m_state.doc.terrainCount())
        VS1->setValue(scrollShowing(VS1->value(), m_state.list.visibleItemCount, terrain));
}

void Form1::showNewTerrains(int first, int count) {
    if (count <= 0)
        return;
    showTerrainInList(first + count - 1);
    showTerrainInList(first);
}

void Form1::listPointer(qreal y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    if (!selectByPointer(m_state.selection, m_state.list, m_state.doc.terrainCount(), VS1->value(), y,
                         buttons, modifiers))
        return;
    editModeUpdate();
    terrainListRedraw();
    viewportUpdate();
    canvasRedraw();
}

void Form1::listKey(int key, Qt::KeyboardModifiers modifiers) {
    // The window's keys are not the list's: Ctrl on its way to Ctrl+S must not touch the selection.
    if (isModifierKey(key) || m_shortcuts.takes(key, modifiers))
        return;
    const ListKeyOutcome outcome = selectByKey(m_state.selection, m_state.list.visibleItemCount,
                                               m_state.doc.terrainCount(), key, modifiers);
    if (outcome.redraw) {
        terrainListRedraw();
        viewportUpdate();
        canvasRedraw();
    }
    if (outcome.editModeUpdate)
        editModeUpdate();
}

void Form1::buildCanvasTools() {
    CanvasToolHost host{.mapping = [this] { return canvasMapping(); },
                        .terrain = [this] { return currentTerrainForEdit(); },
                        .redrawCanvas = [this] { canvasRedraw(); },
                        .redrawList = [this] { terrainListRedraw(); }};
    // Turning the attribute layer on redraws by itself.
    const auto showAttributes = [this] {
        if (!ckShowAttr->isChecked())
            ckShowAttr->setChecked(true);
    };
    const auto tileChoice = [this] { return TileChoice{frmTiles->layer(), frmTiles->chosenTile()}; };
    m_tools = std::make_unique<CanvasTools>(
        m_session, *m_prompts, std::move(host), pixelEditHost(),
        CanvasToolsWindow{.showAttributes = showAttributes,
                          .tilePaintChosen = [this] { return frmTiles && frmTiles->painting(); },
                          .tileChoice = tileChoice});
}

void Form1::canvasMouse(const CanvasMouseEvent& event) {
    m_pointer = event.pos;
    m_tools->route(event);
    statusUpdate();
}

void Form1::playSound() {
    canvasRedraw();
    const int number = soundResourceNumber(m_random.generateDouble());
    QPushButton* button = picEdit->soundButton();
    button->setText(QStringLiteral("*"));
    button->repaint();
    m_sound.play(number);
    button->setText(QString());
}

void Form1::splitterMoved(QMouseEvent* event) {
    const double x = event->position().x();
    if (event->buttons() == Qt::NoButton) {
        m_state.splitterGrabOffset = float(x);
        return;
    }
    m_state.splitterLeft = movedSplitterLeft(m_state.splitterLeft, x, m_state.splitterGrabOffset, width());
    rememberView();
    windowLayout();
    terrainListRedraw();
    canvasRedraw();
}

void Form1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    windowLayout();
    rememberPlaces();
}

void Form1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    rememberPlaces();
}

void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The initial size counts the window's frame; the frame is known only once the window is shown.
    if (m_frameFitted)
        return;
    m_frameFitted = true;
    const QSize frame = frameGeometry().size() - size();
    if (frame.width() > 0 || frame.height() > 0)
        resize(kInitialWindow - frame);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picGang && event->type() == QEvent::MouseMove)
        splitterMoved(static_cast<QMouseEvent*>(event));
    else if (watched == picTBar && event->type() == QEvent::Resize)
        editingAreaLayout();
    else if (watched == frmTiles && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        rememberPlaces();
    return QWidget::eventFilter(watched, event);
}

} // namespace kp
