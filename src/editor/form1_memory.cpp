// What the main window keeps across runs: the recent files of the Open button's menu, and the sizes and
// places of the windows with the view's splitter, zoom, layer toggles and pen width. The lists and the
// settings are RecentFiles' and WindowMemory's; this routes the window's events to them.

#include "canvas/canvas_view.h"
#include "editor/file_commands.h"
#include "editor/form1.h"
#include "editor/menu_push_button.h"
#include "editor/window_layout.h"
#include "editor/window_memory.h"
#include "pixel_edit/edit_terran_frame.h"
#include "tile_bank/tiles_window.h"

#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>

namespace kp {

namespace {
const QString kMainWindow = QStringLiteral("window");
const QString kTilesWindow = QStringLiteral("tiles");
} // namespace

void Form1::rememberIn(std::unique_ptr<QSettings> settings) {
    m_settings = std::move(settings);
    if (!m_memoryTimer) {
        m_memoryTimer = new QTimer(this);
        m_memoryTimer->setSingleShot(true);
        m_memoryTimer->setInterval(500);
        connect(m_memoryTimer, &QTimer::timeout, this, &Form1::writeMemory);
    }
    m_memory = m_settings ? std::make_unique<WindowMemory>(*m_settings) : nullptr;
    m_recent.useSettings(m_settings.get());
}

void Form1::buildRecentMenu() {
    recentMenu = new QMenu(this);
    recentMenu->setObjectName(QStringLiteral("recentMenu"));
    recentMenu->setToolTipsVisible(true);
    connect(recentMenu, &QMenu::aboutToShow, this, &Form1::fillRecentMenu);
    if (auto* button = qobject_cast<MenuPushButton*>(cmdOpen))
        button->setPopup(recentMenu);
}

void Form1::fillRecentMenu() {
    recentMenu->clear();
    const QList<RecentFiles::Entry> entries = m_recent.entries();
    for (const RecentFiles::Entry& entry : entries) {
        QAction* action = recentMenu->addAction(entry.name);
        action->setToolTip(entry.folder);
        action->setData(entry.path);
        // A file gone from the disk stays in the list, greyed out, until it comes back or falls off.
        action->setEnabled(entry.exists);
        connect(action, &QAction::triggered, this, [this, path = entry.path] { onOpenRecent(path); });
    }
    if (!entries.isEmpty())
        recentMenu->addSeparator();
    QAction* clear = recentMenu->addAction(RecentFiles::clearText());
    clear->setEnabled(!entries.isEmpty());
    connect(clear, &QAction::triggered, this, [this] { m_recent.clear(); });
}

void Form1::onOpenRecent(const QString& path) {
    if (!applyFirstGuard(m_state.pixelEditing, *m_prompts) ||
        !offerToSaveChanges(m_state.doc, m_state.pixelEditing, *m_prompts, tr("Open an existing KP file")))
        return;
    OpenKPAction(path);
}

// Each value is used only where it still makes sense: a place that fits the screens, a zoom the editor
// has, a splitter inside the window and a pen width the bar offers.
void Form1::restoreWindowMemory() {
    if (!m_memory)
        return;
    if (m_memory->restorePlace(kMainWindow, *this))
        m_frameFitted = true; // the place remembered already counts the frame
    const ViewMemory view = m_memory->view();
    if (view.layers) {
        ckShowGround->setChecked(view.layers->ground);
        ckShowTop->setChecked(view.layers->top);
        ckShowAttr->setChecked(view.layers->attributes);
        ckShowGrid->setChecked(view.layers->grid);
    }
    if (view.zoom && isZoomLevel(*view.zoom))
        setZoom(*view.zoom);
    QScrollBar* pen = frmEditTerran->HSPenWidth;
    if (view.penWidth && *view.penWidth >= pen->minimum() && *view.penWidth <= pen->maximum())
        pen->setValue(*view.penWidth);
    if (view.splitterLeft && *view.splitterLeft >= kSplitterMargin &&
        *view.splitterLeft <= width() - kSplitterMargin)
        m_state.splitterLeft = *view.splitterLeft;
}

void Form1::rememberView() {
    if (!m_memory || !m_remembering)
        return;
    m_viewChanged = true;
    m_memoryTimer->start();
}

void Form1::rememberPlaces() {
    if (!m_memory || !m_remembering)
        return;
    // Which windows moved is taken now: the Tiles window may be hidden by the time it is written.
    m_mainPlaceChanged |= isVisible();
    m_tilesPlaceChanged |= frmTiles && frmTiles->isVisible();
    m_memoryTimer->start();
}

void Form1::writeMemory() {
    m_memoryTimer->stop();
    if (!m_memory)
        return;
    if (m_mainPlaceChanged)
        m_memory->rememberPlace(kMainWindow, *this);
    if (m_tilesPlaceChanged && frmTiles)
        m_memory->rememberPlace(kTilesWindow, *frmTiles);
    if (m_viewChanged)
        m_memory->rememberView(
            {m_state.splitterLeft, m_state.zoom, m_state.layers, m_state.pixelEdit.colours.penWidth});
    m_viewChanged = m_mainPlaceChanged = m_tilesPlaceChanged = false;
}

void Form1::restoreTilesPlace() {
    if (m_tilesPlaceRestored)
        return;
    m_tilesPlaceRestored = true;
    if (m_memory && m_memory->restorePlace(kTilesWindow, *frmTiles))
        frmTiles->keepPlace();
}

} // namespace kp
