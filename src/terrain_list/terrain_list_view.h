#pragma once

#include "document/kp_document.h"
#include "terrain_list/list_geometry.h"

#include <QImage>
#include <QWidget>

class QScrollBar;

namespace kp {

// The terrain list surface `picList`. It paints what the list painter composes and reports the pointer,
// the keys and its resizing; the main window owns the state and acts on the signals.
class TerrainListView : public QWidget {
    Q_OBJECT
public:
    explicit TerrainListView(QWidget* parent = nullptr);

    // What the list shows; firstIndex is the list's scroll bar, whose value is the terrain in the top
    // slot. Painting refreshes the geometry's visible item count. Until this is called only the
    // background is painted.
    void setSource(const KpDocument* document, const TerrainSelection* selection, ListGeometry* geometry,
                   const QScrollBar* firstIndex);

signals:
    // A press (buttons include the pressed one) or a move, at the pointer's vertical position.
    void pointer(qreal y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    // The wheel turned over the list by whole notches; positive away from the user (towards the top).
    void wheelTurned(int notches);
    void resized();
    // Files dropped from the desktop, as local paths in the order they came; other data is refused.
    void filesDropped(const QStringList& paths);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    const KpDocument* m_document = nullptr;
    const TerrainSelection* m_selection = nullptr;
    ListGeometry* m_geometry = nullptr;
    const QScrollBar* m_firstIndex = nullptr;
    QImage m_frame; // reused between paints; holds nothing the next paint needs
    int m_wheelRest = 0; // eighths of a degree turned short of a whole notch
};

} // namespace kp
