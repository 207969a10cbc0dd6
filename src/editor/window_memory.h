#pragma once

#include "canvas/view_state.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class QSettings;
class QWidget;

namespace kp {

// How the user left the editor's windows, read back at the next start: the view's settings that are
// the window's and not the document's.
struct ViewMemory {
    std::optional<int> splitterLeft;
    std::optional<int> zoom;
    std::optional<LayerToggles> layers;
    std::optional<int> penWidth;
};

// A window's size and place (QWidget::saveGeometry) with the frame it had, so a place that no longer
// fits the screens can be told before it is used.
struct WindowPlace {
    QByteArray geometry;
    QRect frame;
};

// True when the frame lies wholly inside the available area of one of the screens.
bool fitsScreens(QRect frame, const QList<QRect>& availableAreas);

// The settings where the windows' sizes and places and the view are kept. Nothing is read that was
// never written: a first start finds nothing and looks as it always did.
class WindowMemory {
public:
    explicit WindowMemory(QSettings& settings) : m_settings(settings) {}

    void rememberPlace(const QString& window, const QWidget& widget);
    std::optional<WindowPlace> place(const QString& window) const;
    // Puts the window where it was when that still fits the current screens; false, leaving it as it is,
    // otherwise.
    bool restorePlace(const QString& window, QWidget& widget) const;

    void rememberView(const ViewMemory& view);
    ViewMemory view() const;

private:
    QSettings& m_settings;
};

} // namespace kp
