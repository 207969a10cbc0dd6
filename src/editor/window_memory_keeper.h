#pragma once

#include "editor/editor_session.h"
#include "editor/window_memory.h"

#include <QObject>

#include <functional>
#include <memory>

class QPushButton;
class QScrollBar;
class QSettings;
class QTimer;
class QWidget;

namespace kp {

// What the main window keeps across runs: the sizes and places of the main and Tiles windows and the
// view (splitter, zoom, layer toggles, pen width). Changes are written once things have been still for
// a moment, not at every step of a drag, a zoom or a wheel.
class WindowMemoryKeeper final : public QObject {
public:
    struct Window {
        QWidget* main;
        QWidget* tiles;
        QPushButton* layers[4]; // ground, top, attributes, grid
        QScrollBar* penWidth;
        std::function<void(int zoom)> setZoom;
    };

    WindowMemoryKeeper(EditorSession& session, std::unique_ptr<QSettings> settings, Window window);
    ~WindowMemoryKeeper() override;

    // Each value is used only where it still makes sense: a place that fits the screens, a zoom the
    // editor has, a splitter inside the window and a pen width the bar offers. True when the main
    // window's place was restored (it counts the frame already).
    bool restore();
    QSettings* settings() const { return m_settings.get(); }
    // From the end of start-up on: earlier sizes are not the user's.
    void startRemembering() { m_remembering = true; }
    // The Tiles window's place, once, before it first opens; true when it was restored.
    bool restoreTilesPlace();
    void viewChanged();
    void placesChanged();
    // Writes what changed now (closing, or the editor going away).
    void writeNow();

private:
    EditorSession& m_session;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<WindowMemory> m_memory;
    Window m_window;
    QTimer* m_timer;
    bool m_remembering = false;
    bool m_viewChanged = false;
    bool m_mainPlaceChanged = false;
    bool m_tilesPlaceChanged = false;
    bool m_tilesPlaceRestored = false;
};

} // namespace kp
