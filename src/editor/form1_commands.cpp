// The main window's wiring: the commands and tools with what they reach of the window, and every control
// and key handed to them.

#include "canvas/attr_frame.h"
#include "canvas/block_edit_frame.h"
#include "canvas/canvas_view.h"
#include "canvas/viewport.h"
#include "editor/canvas_tools.h"
#include "editor/document_files.h"
#include "editor/editor_views.h"
#include "editor/form1.h"
#include "editor/editor_session.h"
#include "editor/recent_files.h"
#include "editor/sound_player.h"
#include "editor/window_caption.h"
#include "editor/window_shortcuts.h"
#include "editor/menu_push_button.h"
#include "editor/shell_logic.h"
#include "editor/status_bar.h"
#include "editor/window_memory_keeper.h"
#include "import_export/import_commands.h"
#include "import_export/picture_canvas.h"
#include "pixel_edit/colour_selection.h"
#include "pixel_edit/colour_swatch.h"
#include "pixel_edit/edit_terran_frame.h"
#include "pixel_edit/palette_grid.h"
#include "pixel_edit/pen_width_sample.h"
#include "prompts/apply_first_guard.h"
#include "terrain_list/terrain_list_commands.h"
#include "terrain_list/terrain_list_view.h"
#include "tile_bank/tile_commands.h"
#include "tile_bank/tiles_window.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QShortcut>

namespace kp {

// Builds the objects behind the controls, each after those it takes by reference: m_tools first,
// then m_views, then the commands that use m_tools->blocks(). The session, prompts, recent files,
// caption and widgets must exist already. The callbacks capture this and look members up when
// called, so they may name objects made further down, but must not be called before those are
// made.
void Form1::buildCommands() {
    // Gives the pointer in canvas coordinates, or nothing when it is outside the canvas, so
    // callers need no range check of their own.
    const auto pointer = [this]() -> std::optional<QPointF> {
        const QPoint at = picEdit->mapFromGlobal(QCursor::pos());
        return picEdit->rect().contains(at) ? std::optional<QPointF>(at) : std::nullopt;
    };
    // Asked at each call, so the tools and the import both go by the frame's present setting.
    const auto clipBorder = [this] { return frmBlockEdit->clipBorder(); };
    // m_views is still null here. That does no harm, since the lambdas read the member only when
    // they run.
    CanvasToolHost host{.mapping = [this] { return m_views->canvasMapping(); },
                        .terrain = [this] { return m_tools->blocks().current(); },
                        .redrawCanvas = [this] { m_views->canvasRedraw(); }};
    m_tools = std::make_unique<CanvasTools>(
        *m_session, *m_prompts, std::move(host), pixelEditHost(),
        CanvasToolsWindow{
            // Turning the attribute layer on redraws by itself.
            .showAttributes = [this] { ckShowAttr->setChecked(true); },
            .tilePaintChosen = [this] { return frmTiles->painting(); },
            .tileChoice = [this] { return frmTiles->paintChoice(); },
            .clipBorder = clipBorder,
            .chooseEditMode = [this](EditMode mode, bool keep) { chooseEditMode(mode, keep); },
            .pointerCell = [this, pointer]() -> std::optional<QPoint> {
                const std::optional<QPointF> at = pointer();
                // Empty outside the canvas, not the nearest cell, so a tool can tell that the
                // pointer points at nothing.
                return at ? std::optional<QPoint>(m_views->canvasMapping().cellAt(*at)) : std::nullopt;
            }});
    m_views = std::make_unique<EditorViews>(
        *m_session, *m_tools,
        EditorViews::Widgets{this, picList, VS1, picEdit, staMain, frmEditTerran, frmAttr, frmBlockEdit, CbTerranType,
                             frmTiles, m_caption.get()},
        QImage(QStringLiteral(":/attribute_icons.png")).convertToFormat(QImage::Format_RGB32),
        [this] {
            // m_memory may be null, so it is tested here and wherever else a change of view is
            // reported.
            if (m_memory)
                m_memory->viewChanged();
        });
    m_session->addListener(*m_views);
    m_import = std::make_unique<ImportCommands>(
        m_session->work().doc, m_session->work().selection, m_tools->blocks(), *m_session, *m_prompts,
        ImportCommands::Window{.pixelEditing = [this] { return m_session->state().pixelEditing; },
                               .caption = [this] { return windowTitle(); },
                               .setCaption = [this](const QString& text) { setWindowTitle(text); },
                               .turn =
                                   [this] {
                                       // Lets waiting events run in the middle of a long job so
                                       // that the window keeps painting. The user may close the
                                       // window during them; isVisible() then returns false, which
                                       // tells the job to stop.
                                       QCoreApplication::processEvents();
                                       return isVisible();
                                   },
                               .showPicture =
                                   [this](const QImage& picture, QSize canvas) {
                                       // picBuf and picEdit share the parent picTBar, so the
                                       // canvas's position can be used as it is. The size comes
                                       // from the caller and may differ from the canvas's.
                                       picBuf->setGeometry(picEdit->x(), picEdit->y(), canvas.width(),
                                                           canvas.height());
                                       picBuf->setImage(picture);
                                       picBuf->show();
                                       // buildControls raised the canvas above its siblings, so
                                       // without this the picture would lie hidden beneath it.
                                       picBuf->raise();
                                   },
                               .setEnabled =
                                   [this](bool on) {
                                       // When the job ends the preview is taken away, its image is
                                       // released, and the caption that setCaption may have
                                       // replaced is set again. This comes before the window
                                       // accepts input.
                                       if (on) {
                                           picBuf->hide();
                                           picBuf->setImage(QImage());
                                           m_views->titleUpdate();
                                       }
                                       // Disabling the window disables its child widgets too, so
                                       // no control can start another command while the events in
                                       // turn are processed.
                                       setEnabled(on);
                                   },
                               .open = [this] { m_files->open(); },
                               .clipBorder = clipBorder});
    // DocumentFiles and ImportCommands need each other: the import opens files through m_files,
    // and m_files hands over pictures. Both go through a lambda that reads the member at call
    // time, which is why m_import can be built first.
    m_files = std::make_unique<DocumentFiles>(*m_session, *m_prompts, *m_recent, *m_caption,
                                              [this](const QStringList& paths) { m_import->importPictures(paths); });
    m_list = std::make_unique<TerrainListCommands>(
        m_session->work().doc, m_session->work().selection, m_session->state().list, *m_session, *m_prompts,
        TerrainListCommands::Window{.pixelEditing = [this] { return m_session->state().pixelEditing; },
                                    .scrollValue = [this] { return VS1->value(); },
                                    .pageStep = [this] { return VS1->pageStep(); },
                                    .setScrollValue = [this](int value) { VS1->setValue(value); },
                                    .select = [this](TerrainSelection s) { m_session->selectTerrains(s); },
                                    .editModeUpdate = [this] { m_views->editModeUpdate(); }});
    m_tileCommands = std::make_unique<TileCommands>(
        m_session->work().doc, m_tools->blocks(), *m_session, *m_prompts,
        TileCommands::Window{.pixelEditing = [this] { return m_session->state().pixelEditing; },
                             .editMode = [this] { return m_session->state().editMode; },
                             .choice = [this] { return TileChoice{frmTiles->layer(), frmTiles->chosenTile()}; },
                             .chooseBlockMode = [this] { chooseEditMode(EditMode::Block, false); },
                             .editModeUpdate = [this] { m_views->editModeUpdate(); },
                             .showTerrain =
                                 [this](int terrain) {
                                     // Scrolls only if the terrain is out of view. With the bar at
                                     // 10 and 4 items visible, 10 to 13 count as shown: 13 leaves
                                     // the bar alone, 14 moves it to 14. A visible count of 0 is
                                     // taken as 1, so the terrain at the bar's own value still
                                     // counts as shown.
                                     const int shown = std::max(1, m_session->state().list.visibleItemCount);
                                     if (terrain < VS1->value() || terrain >= VS1->value() + shown)
                                         VS1->setValue(terrain);
                                     m_session->selectTerrains({terrain, 0});
                                 },
                             .showCell = [this](QPoint cell) { m_views->showCell(cell); }});
}

// Called twice, for the tools and again in connectPixelEdit. The callbacks keep no state besides
// this, so both sets act alike. The first call comes before m_views exists, so nothing here may
// use m_views outside a lambda.
PixelEditHost Form1::pixelEditHost() {
    // While pixels are edited the list and the four mode buttons are disabled, so neither can
    // change the terrain or the mode under a drawing that is not applied yet.
    const auto showEditing = [this](bool on) {
        frmEditTerran->showEditing(on);
        picList->setEnabled(!on);
        for (QPushButton* mode : {OpEditGround, OpEditTop, OpEditAttr, OpEditBlock})
            mode->setEnabled(!on);
        m_views->cursorUpdate();
    };
    const auto turn = [this] {
        QCoreApplication::processEvents();
        return isVisible();
    };
    // Makes one handler for either colour. The inner lambda takes draw by value because it is used
    // long after this call has returned.
    const auto chooseColour = [this](bool draw) {
        return [this, draw](int entry) {
            // The state is written before the repaint is asked for: the swatches hold no colour
            // but read the index from the state through the sources set in connectPixelEdit.
            PixelEditState& p = m_session->work().pixelEdit;
            (draw ? p.colours.drawIndex : p.colours.secondaryIndex) = entry;
            if (draw)
                frmEditTerran->picPal->markDrawEntry(entry);
            else
                frmEditTerran->picPal->markSecondaryEntry(entry);
            (draw ? frmEditTerran->picCol : frmEditTerran->picFCol)->update();
        };
    };
    // figures and canvasPicture spell out their return type because a plain lambda would return a
    // copy, and drawing into it would never reach the canvas. A caller that changes either must
    // ask for the repaint itself. fillEnded sends the slider's present width through
    // penWidthChanged, so the handler in connectPixelEdit sets the thickness of ShpDraw again.
    return {.showEditing = showEditing,
            .uncheckEdit = [this] { frmEditTerran->ChEdit->setChecked(false); },
            .chooseDrawColour = chooseColour(true),
            .chooseSecondaryColour = chooseColour(false),
            .figures = [this]() -> CanvasFigures& { return picEdit->figures(); },
            .canvasPicture = [this]() -> QImage& { return picEdit->image(); },
            .repaint = [this] { picEdit->updatePicture(); },
            .repaintArea = [this](const QRect& area) { picEdit->update(area); },
            .canvasInput = [this](bool accept) { picEdit->setEnabled(accept); },
            .turn = turn,
            .fillEnded = [this] { emit frmEditTerran->penWidthChanged(frmEditTerran->HSPenWidth->value()); }};
}

// Needs both the controls and the commands built, because connectCommands and connectPixelEdit
// take references out of m_tools at once and not at the first click.
void Form1::connectControls() {
    connect(picList, &TerrainListView::pointer, this,
            [this](qreal y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
                m_list->pointer(y, buttons, modifiers);
            });
    connect(picList, &TerrainListView::keyPressed, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        // The window's keys are not the list's: Ctrl on its way to Ctrl+S must not touch the selection.
        if (!isModifierKey(key) && !m_shortcuts->takes(key, modifiers))
            m_list->key(key, modifiers);
    });
    connect(picList, &TerrainListView::resized, this, [this] { m_views->terrainListLayout(); });
    // valueChanged covers the arrows, the wheel and values set by code; sliderMoved follows a drag
    // even if the bar is set not to report values until release.
    connect(VS1, &QScrollBar::valueChanged, this, [this] { m_views->terrainListRedraw(); });
    connect(VS1, &QScrollBar::sliderMoved, this, [this] { m_views->terrainListRedraw(); });
    // One terrain a notch, as the scroll bar's arrows move it.
    connect(picList, &TerrainListView::wheelTurned, this,
            [this](int notches) { VS1->setValue(VS1->value() - notches * VS1->singleStep()); });
    connect(picList, &TerrainListView::filesDropped, this, [this](const QStringList& paths) { m_files->drop(paths); });

    connect(picEdit, &CanvasView::resized, this, [this] {
        m_views->viewportUpdate();
        m_views->canvasRedraw();
    });
    // The tool acts first, so whatever the views show for this position is read after the tool's
    // change.
    connect(picEdit, &CanvasView::mouse, this, [this](const CanvasMouseEvent& event) {
        m_tools->route(event);
        m_views->pointerAt(event.pos);
    });
    // An empty position stands for a pointer that has left the canvas.
    connect(picEdit, &CanvasView::pointerLeft, this, [this] { m_views->pointerAt(std::nullopt); });
    connect(picEdit, &CanvasView::zoomWheel, this, [this](int steps, QPointF pos) { m_views->zoomWheel(steps, pos); });
    connect(staMain, &StatusBar::zoomChosen, this, [this](int zoom) { m_views->setZoom(zoom); });
    staMain->showZoom(m_session->state().zoom);
    for (QScrollBar* bar : {picEdit->HSe1(), picEdit->VSe1()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] { m_views->canvasRedraw(); });
        connect(bar, &QScrollBar::sliderMoved, this, [this] { m_views->canvasRedraw(); });
    }
    connect(picEdit->soundButton(), &QPushButton::clicked, this, &Form1::playSound);

    // Pointers to the flags let one handler serve all four buttons. The lambda keeps its own copy
    // of the pointer, since the table is local.
    const std::pair<QPushButton*, bool LayerToggles::*> toggles[] = {{ckShowGround, &LayerToggles::ground},
                                                                     {ckShowTop, &LayerToggles::top},
                                                                     {ckShowAttr, &LayerToggles::attributes},
                                                                     {ckShowGrid, &LayerToggles::grid}};
    for (auto [button, flag] : toggles) {
        connect(button, &QPushButton::toggled, this, [this, flag](bool on) {
            // buildToolButtons sets the first checks before this connection exists, so starting up
            // does not come through here. Later calls of setChecked do, such as showAttributes in
            // buildCommands, and they emit nothing if the button is on already.
            m_session->work().layers.*flag = on;
            m_views->canvasRedraw();
            if (m_memory)
                m_memory->viewChanged();
        });
    }
    // idClicked comes from a click by the user and not from setChecked, so chooseEditMode can
    // check a button without ending up here.
    connect(m_editModes, &QButtonGroup::idClicked, this, [this](int mode) {
        // The cast holds because buildToolButtons registers each button under the number of its
        // EditMode.
        m_session->work().editMode = EditMode(mode);
        m_views->editModeUpdate();
    });
    connect(CbTerranType, &QComboBox::currentIndexChanged, this, [this](int entry) {
        // A document that was never read or written takes the word without counting as changed.
        if (!m_session->state().doc.loaded) {
            m_session->work().doc.terrainType = terrainTypeWord(entry);
            return;
        }
        // Opened before the change and kept until the handler returns, so the new type falls
        // within the step.
        const DocumentStep step(*m_session);
        terrainTypeUpdate(m_session->work().doc, entry);
    });
    connectCommands();
    connectPixelEdit();
}

void Form1::connectCommands() {
    connect(cmdNew, &QPushButton::clicked, this, [this] { m_files->newDocument(); });
    connect(cmdOpen, &QPushButton::clicked, this, [this] { m_files->open(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { m_files->save(false); });
    connect(cmdSaveAs, &QPushButton::clicked, this, [this] { m_files->save(true); });
    const std::pair<QPushButton*, ListCommand> listButtons[] = {
        {cmdTop, ListCommand::Top},       {cmdUpper, ListCommand::Up},  {cmdLower, ListCommand::Down},
        {cmdBottom, ListCommand::Bottom}, {cmdCopy, ListCommand::Copy}, {cmdDel, ListCommand::Delete}};
    // The command is copied by an init-capture, as the table ends with this method while the
    // connections stay.
    for (auto [button, command] : listButtons)
        connect(button, &QPushButton::clicked, this, [this, command = command] { m_list->run(command); });
    connect(cmdAddItem, &QPushButton::clicked, this, [this] { m_import->importPictures(); });
    connect(cmdAppend, &QPushButton::clicked, this, [this] { m_import->merge(); });

    recentMenu = new QMenu(this);
    recentMenu->setObjectName(QStringLiteral("recentMenu"));
    recentMenu->setToolTipsVisible(true);
    // The menu is filled anew each time it opens, so whether a file exists is asked at that moment
    // and not when the window was built.
    connect(recentMenu, &QMenu::aboutToShow, this, [this] {
        // Clearing deletes the actions the menu owns, and their connections go with them, so
        // repeated openings do not add up handlers.
        recentMenu->clear();
        const QList<RecentFiles::Entry> entries = m_recent->entries();
        for (const RecentFiles::Entry& entry : entries) {
            QAction* action = recentMenu->addAction(entry.name);
            action->setToolTip(entry.folder);
            action->setData(entry.path);
            // A file gone from the disk stays in the list, greyed out, until it comes back or falls off.
            action->setEnabled(entry.exists);
            // The path is captured by value: the action outlives both the entry and the list,
            // which end with this handler.
            connect(action, &QAction::triggered, this, [this, path = entry.path] { m_files->openRecent(path); });
        }
        if (!entries.isEmpty())
            recentMenu->addSeparator();
        // Clear is there even with no recent files, but greyed out and without the separator.
        QAction* clear = recentMenu->addAction(RecentFiles::clearText());
        clear->setEnabled(!entries.isEmpty());
        connect(clear, &QAction::triggered, this, [this] { m_recent->clear(); });
    });
    // The member is declared as a plain QPushButton, so the cast finds out whether it can carry a
    // menu. If not, the button simply goes on opening the dialog.
    if (auto* button = qobject_cast<MenuPushButton*>(cmdOpen))
        button->setPopup(recentMenu);

    // The lambdas below go on using this reference after the method has ended, so the object in
    // m_tools must not be replaced while the connections stand.
    BlockCommands& blocks = m_tools->blocks();
    connect(frmBlockEdit, &BlockEditFrame::toolChosen, this,
            [this](SelectionTool tool) { m_session->work().blocks.setTool(tool); });
    connect(frmBlockEdit, &BlockEditFrame::deselectClicked, this, [&blocks] { blocks.deselect(); });
    connect(frmBlockEdit, &BlockEditFrame::deleteClicked, this, [&blocks] { blocks.deleteCells(); });
    connect(frmBlockEdit, &BlockEditFrame::exchangeClicked, this, [&blocks] { blocks.exchangeLayers(); });
    connect(frmBlockEdit, &BlockEditFrame::newTerrainClicked, this, [&blocks] { blocks.newTerrainFromSelection(); });
    connect(frmBlockEdit, &BlockEditFrame::shareTilesClicked, this, [this, &blocks] {
        // An unapplied drawing folds back into this bank, so it has to be applied first.
        if (applyFirstGuard(m_session->state().pixelEditing, *m_prompts))
            blocks.shareTiles();
    });
    // In the export and replace calls false means the ground layer and true the top layer.
    connect(frmBlockEdit, &BlockEditFrame::groundExportClicked, this, [this] { m_import->exportLayer(false); });
    connect(frmBlockEdit, &BlockEditFrame::topExportClicked, this, [this] { m_import->exportLayer(true); });
    connect(frmBlockEdit, &BlockEditFrame::groundReplaceClicked, this, [this] { m_import->replaceLayer(false); });
    connect(frmBlockEdit, &BlockEditFrame::topReplaceClicked, this, [this] { m_import->replaceLayer(true); });
    // The button goes through canvasKey like a key press, so both ways of transforming share one
    // path.
    connect(frmBlockEdit, &BlockEditFrame::transformClicked, this,
            [this](CellTransform t) { canvasKey({CanvasKey::Transform, t, std::nullopt}); });
    connect(frmBlockEdit, &BlockEditFrame::terrainSizeClicked, this, [this] { m_list->terrainSize(); });
    connect(frmAttr, &AttrFrame::oddAttributesToggled, this, [this] { m_views->canvasRedraw(); });
    connect(frmAttr, &AttrFrame::attributeChosen, this, [this](int value) {
        m_session->work().attribute = value;
        frmAttr->showChosen(value);
    });

    connect(frmBlockEdit, &BlockEditFrame::tilesClicked, this, [this] { toggleTiles(); });
    connect(frmTiles, &TilesWindow::fillClicked, this, [this] { m_tileCommands->fill(); });
    connect(frmTiles, &TilesWindow::selectUsesClicked, this, [this](bool add) { m_tileCommands->selectUses(add); });
    connect(frmTiles, &TilesWindow::tileActivated, this, [this](int tile) { m_tileCommands->activate(tile); });
    connect(frmTiles, &TilesWindow::replaceUsesRequested, this,
            [this](int from, int to) { m_tileCommands->replaceUses(from, to); });
    connect(frmTiles, &TilesWindow::mergeRequested, this, [this](int from, int to) { m_tileCommands->merge(from, to); });
    // Painting changes what a click on the canvas does, so cursor and status are both updated. A
    // new choice of tile, connected below, needs the status alone.
    connect(frmTiles, &TilesWindow::paintingChanged, this, [this] {
        m_views->cursorUpdate();
        m_views->statusUpdate();
    });
    connect(frmTiles, &TilesWindow::choiceChanged, this, [this] { m_views->statusUpdate(); });
}

void Form1::toggleTiles() {
    if (frmTiles->isVisible()) {
        frmTiles->hide();
        return;
    }
    // Brought up to date with the document before it is shown.
    frmTiles->followDocument();
    // keepPlace is called only when a remembered place was really restored, and before open, so
    // that opening does not move the window elsewhere. Without m_memory, or with nothing to
    // restore, it is left to open.
    if (m_memory && m_memory->restoreTilesPlace())
        frmTiles->keepPlace();
    frmTiles->open(*this);
}

void Form1::connectPixelEdit() {
    EditTerranFrame* frame = frmEditTerran;
    PixelEditMode& mode = m_tools->pixelMode();
    // Only ground mode edits the ground layer. The other three modes, attribute and block
    // included, lead to the top layer.
    connect(frame, &EditTerranFrame::editClicked, this, [this, &mode](bool checked) {
        mode.editClicked(checked, m_session->state().editMode == EditMode::Ground ? EditedLayer::Ground
                                                                                 : EditedLayer::Top);
    });
    connect(frame, &EditTerranFrame::applyClicked, this, [&mode] { mode.apply(); });
    connect(frame, &EditTerranFrame::cancelClicked, this, [&mode] { mode.cancel(); });
    connect(frame, &EditTerranFrame::toolChosen, this,
            [this](ToolKind kind) { m_session->work().pixelEdit.tool = kind; });
    connect(frame, &EditTerranFrame::fillShapesToggled, this,
            [this](bool on) { m_session->work().pixelEdit.fillShapes = on; });
    // A local copy, which the lambda below copies again, so it does not depend on this method's
    // lifetime.
    const PixelEditHost colours = pixelEditHost();
    // The buttons decide which colour is meant and the position which entry. With None nothing is
    // changed.
    connect(frame, &EditTerranFrame::paletteMouse, this, [colours](int buttons, QPointF pos) {
        switch (pickTarget(buttons)) {
        case PickTarget::Draw:
            colours.chooseDrawColour(paletteGridEntry(pos));
            break;
        case PickTarget::Secondary:
            colours.chooseSecondaryColour(paletteGridEntry(pos));
            break;
        case PickTarget::None:
            break;
        }
    });
    // The width is kept in three places, the state, the sample line and ShpDraw, and this handler
    // keeps them equal. It also runs when fillEnded repeats an unchanged width, so it has to bear
    // being called again with the same value.
    connect(frame, &EditTerranFrame::penWidthChanged, this, [this](int width) {
        m_session->work().pixelEdit.colours.penWidth = width;
        frmEditTerran->lnDW->setThickness(width);
        picEdit->figures().ShpDraw.borderThickness = width;
        // A hidden figure takes the new width too, but needs no repaint until it is shown.
        if (picEdit->figures().ShpDraw.visible)
            picEdit->updatePicture();
        if (m_memory)
            m_memory->viewChanged();
    });
    // This address is taken once, so it holds only while the session's document keeps its palette
    // in the same place. The two swatches below instead look palette and index up at each call.
    const Palette* palette = &m_session->state().doc.palette();
    frame->picPal->setPaletteSource(palette);
    frame->picCol->setSource([this] {
        const EditorState& s = m_session->state();
        return paletteColour(s.doc.palette(), s.pixelEdit.colours.drawIndex);
    });
    frame->picFCol->setSource([this] {
        const EditorState& s = m_session->state();
        return paletteColour(s.doc.palette(), s.pixelEdit.colours.secondaryIndex);
    });
}

// For mode changes made by code. A click on a mode button runs the handler in connectControls
// instead, which always does the full editModeUpdate; here the caller says whether the selection
// is kept. Asking for the mode already on does nothing, so callers need not check first.
void Form1::chooseEditMode(EditMode mode, bool keepSelection) {
    if (m_session->state().editMode == mode)
        return;
    // setChecked does not emit idClicked, so the state has to be written here as well. The group
    // returns null for a number it has no button for.
    if (QAbstractButton* button = m_editModes->button(int(mode)))
        button->setChecked(true);
    m_session->work().editMode = mode;
    m_views->showEditMode(keepSelection);
}

void Form1::playSound() {
    m_views->canvasRedraw();
    // The random number is at least 0 and below 1.
    const int number = soundResourceNumber(QRandomGenerator::global()->generateDouble());
    QPushButton* button = picEdit->soundButton();
    button->setText(QStringLiteral("*"));
    // repaint() draws the star at once. update() would wait for the event loop, which is not
    // reached before the text is cleared again.
    button->repaint();
    m_sound->play(number);
    button->setText(QString());
}

} // namespace kp
