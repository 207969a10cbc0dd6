/*
 * Carries window places and view settings between the live window and the stored settings. Change
 * notices only set flags and restart a timer; writeNow then saves the flagged parts when the timer
 * runs out, when called directly, or from the destructor if a write is still pending. Notices are
 * ignored until startRemembering is called, so the changes restore makes during start-up are not
 * written back.
 */
#include "editor/window_memory_keeper.h"

#include "canvas/canvas_mapping.h"
#include "editor/window_layout.h"

#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QWidget>

namespace kp {

namespace {
const QString kMainWindow = QStringLiteral("window");
const QString kTilesWindow = QStringLiteral("tiles");
} // namespace

WindowMemoryKeeper::WindowMemoryKeeper(EditorSession& session, std::unique_ptr<QSettings> settings, Window window)
    : m_session(session), m_settings(std::move(settings)), m_window(window), m_timer(new QTimer(this)) {
    // WindowMemory holds a reference to these settings. m_settings is declared before m_memory, so
    // it is destroyed after it.
    m_memory = std::make_unique<WindowMemory>(*m_settings);
    m_timer->setSingleShot(true);
    // Each start on a running timer begins the 500 ms again, so a drag is written once, half a
    // second after its last step.
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &WindowMemoryKeeper::writeNow);
}

WindowMemoryKeeper::~WindowMemoryKeeper() {
    // What changed in the last moment is kept too.
    if (m_timer->isActive())
        writeNow();
}

bool WindowMemoryKeeper::restore() {
    // The place comes first because the splitter check below uses the main window's width, which
    // this may change.
    const bool placed = m_memory->restorePlace(kMainWindow, *m_window.main);
    const ViewMemory view = m_memory->view();
    if (view.layers) {
        // The order must match Window::layers, since the buttons are set by index.
        const bool on[] = {view.layers->ground, view.layers->top, view.layers->attributes, view.layers->grid};
        for (int i = 0; i < 4; ++i)
            m_window.layers[i]->setChecked(on[i]);
    }
    if (view.zoom && isZoomLevel(*view.zoom))
        m_window.setZoom(*view.zoom);
    QScrollBar* pen = m_window.penWidth;
    if (view.penWidth && *view.penWidth >= pen->minimum() && *view.penWidth <= pen->maximum())
        pen->setValue(*view.penWidth);
    // In a window 800 wide, positions 30 to 770 are accepted; others leave the session's splitter
    // as it is.
    if (view.splitterLeft && *view.splitterLeft >= kSplitterMargin &&
        *view.splitterLeft <= m_window.main->width() - kSplitterMargin)
        m_session.work().splitterLeft = *view.splitterLeft;
    return placed;
}

void WindowMemoryKeeper::viewChanged() {
    if (!m_remembering)
        return;
    m_viewChanged = true;
    m_timer->start();
}

void WindowMemoryKeeper::placesChanged() {
    if (!m_remembering)
        return;
    // Which windows moved is taken now: the Tiles window may be hidden by the time it is written.
    m_mainPlaceChanged |= m_window.main->isVisible();
    // The flag is only ever added to here, so a later notice with the window hidden does not
    // cancel an earlier move.
    m_tilesPlaceChanged |= m_window.tiles && m_window.tiles->isVisible();
    m_timer->start();
}

void WindowMemoryKeeper::writeNow() {
    // Stopped so that a direct call leaves no pending write for the timer or the destructor to
    // repeat.
    m_timer->stop();
    if (m_mainPlaceChanged)
        m_memory->rememberPlace(kMainWindow, *m_window.main);
    if (m_tilesPlaceChanged && m_window.tiles)
        m_memory->rememberPlace(kTilesWindow, *m_window.tiles);
    if (m_viewChanged) {
        // The view is read at the time of writing, so several changes in a row are saved as their
        // final state.
        const EditorState& s = m_session.state();
        m_memory->rememberView({s.splitterLeft, s.zoom, s.layers, s.pixelEdit.colours.penWidth});
    }
    m_viewChanged = m_mainPlaceChanged = m_tilesPlaceChanged = false;
}

bool WindowMemoryKeeper::restoreTilesPlace() {
    if (m_tilesPlaceRestored)
        return false;
    // Set before the attempt, so a place that does not fit is not tried again on a later opening.
    m_tilesPlaceRestored = true;
    return m_memory->restorePlace(kTilesWindow, *m_window.tiles);
}

} // namespace kp
