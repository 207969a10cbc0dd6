/*
 * Stores window places and view settings under per-window and "view/" keys in a QSettings, and
 * reads them back with checks. Reading treats a missing or malformed value as absent, so callers
 * receive empty optionals instead of invented defaults. A place is applied only after its saved
 * frame has been compared with the current screens. Whether a number is in a sensible range is
 * left to the caller.
 */
#include "editor/window_memory.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace kp {

namespace {

// Empty when the key is missing or its value does not convert to an int; a stored 0 stays distinct
// from both.
std::optional<int> intValue(const QSettings& settings, const QString& key) {
    const QVariant value = settings.value(key);
    bool ok = false;
    const int number = value.toInt(&ok);
    return value.isValid() && ok ? std::optional<int>(number) : std::nullopt;
}

std::optional<bool> boolValue(const QSettings& settings, const QString& key) {
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    // Compared as text because an ini file hands values back as strings, and QVariant's own
    // conversion would turn nearly any other word into true.
    const QString text = value.toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

} // namespace

bool fitsScreens(QRect frame, const QList<QRect>& availableAreas) {
    // An empty or inverted rectangle is refused before the containment test.
    if (!frame.isValid())
        return false;
    for (const QRect& area : availableAreas)
        if (area.contains(frame))
            return true;
    return false;
}

void WindowMemory::rememberPlace(const QString& window, const QWidget& widget) {
    m_settings.setValue(window + QStringLiteral("/geometry"), widget.saveGeometry());
    // The saved geometry is an opaque byte array, so the frame is stored beside it as a rectangle
    // that fitsScreens can test.
    m_settings.setValue(window + QStringLiteral("/frame"), widget.frameGeometry());
}

std::optional<WindowPlace> WindowMemory::place(const QString& window) const {
    const QByteArray geometry = m_settings.value(window + QStringLiteral("/geometry")).toByteArray();
    const QRect frame = m_settings.value(window + QStringLiteral("/frame")).toRect();
    // Both halves are needed: without the frame the fit cannot be checked, and without the
    // geometry there is nothing to restore.
    if (geometry.isEmpty() || !frame.isValid())
        return std::nullopt;
    return WindowPlace{geometry, frame};
}

bool WindowMemory::restorePlace(const QString& window, QWidget& widget) const {
    const std::optional<WindowPlace> saved = place(window);
    if (!saved)
        return false;
    QList<QRect> areas;
    // The available geometry leaves out space reserved for things like taskbars, so a frame
    // reaching under one does not fit.
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    if (!fitsScreens(saved->frame, areas))
        return false;
    // Qt can still reject the bytes, and that false is passed on.
    return widget.restoreGeometry(saved->geometry);
}

void WindowMemory::rememberView(const ViewMemory& view) {
    // An empty optional writes nothing, so the value stored earlier under that key survives.
    const auto put = [this](const char* key, const auto& value) {
        if (value)
            m_settings.setValue(QLatin1String(key), *value);
    };
    put("view/splitter", view.splitterLeft);
    put("view/zoom", view.zoom);
    put("view/penWidth", view.penWidth);
    if (view.layers) {
        m_settings.setValue(QStringLiteral("view/showGround"), view.layers->ground);
        m_settings.setValue(QStringLiteral("view/showTop"), view.layers->top);
        m_settings.setValue(QStringLiteral("view/showAttributes"), view.layers->attributes);
        m_settings.setValue(QStringLiteral("view/showGrid"), view.layers->grid);
    }
}

ViewMemory WindowMemory::view() const {
    ViewMemory view;
    view.splitterLeft = intValue(m_settings, QStringLiteral("view/splitter"));
    view.zoom = intValue(m_settings, QStringLiteral("view/zoom"));
    view.penWidth = intValue(m_settings, QStringLiteral("view/penWidth"));
    const auto ground = boolValue(m_settings, QStringLiteral("view/showGround"));
    const auto top = boolValue(m_settings, QStringLiteral("view/showTop"));
    const auto attributes = boolValue(m_settings, QStringLiteral("view/showAttributes"));
    const auto grid = boolValue(m_settings, QStringLiteral("view/showGrid"));
    // The four toggles count only together: if one is missing or is neither "true" nor "false",
    // the layers stay empty and the other three are ignored.
    if (ground && top && attributes && grid)
        view.layers = LayerToggles{*ground, *top, *attributes, *grid};
    return view;
}

} // namespace kp
