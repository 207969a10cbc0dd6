/*
 * Paints the terrain list through a kept image and turns input events into signals. The pointers
 * given to setSource are read afresh by each paint, so a changed selection or scroll value appears
 * with the next paint, which the owner has to request. Painting also writes the visible item count
 * into the shared geometry, which key selection later uses as its page size.
 */
#include "terrain_list/terrain_list_view.h"

#include "terrain_list/terrain_list_painter.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace kp {

namespace {

// Used for both drag enter and drop, so the two agree on what is accepted. In a mixed drop the
// links that are not local files are left out and the rest go through.
QStringList localFiles(const QMimeData* data) {
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile());
    }
    return paths;
}

} // namespace

TerrainListView::TerrainListView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picList"));
    setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
    // Every paint covers the whole surface.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
}

// The view does not own these objects and they must outlive its painting. A null firstIndex counts
// as scroll value 0; any other null gives a plain background.
void TerrainListView::setSource(const KpDocument* document, const TerrainSelection* selection,
                                ListGeometry* geometry, const QScrollBar* firstIndex) {
    m_document = document;
    m_selection = selection;
    m_geometry = geometry;
    m_firstIndex = firstIndex;
}

void TerrainListView::paintEvent(QPaintEvent*) {
    if (size().isEmpty())
        return;
    if (m_frame.size() != size())
        m_frame = QImage(size(), QImage::Format_RGB32);
    // The list keeps its colours while it is disabled; it only stops taking input then.
    const QColor background = palette().color(QPalette::Active, QPalette::Base);
    if (m_document && m_selection && m_geometry) {
        const TerrainListLook look{background, palette().color(QPalette::Active, QPalette::Text), font()};
        const int first = m_firstIndex ? m_firstIndex->value() : 0;
        paintTerrainList(m_frame, *m_document, *m_selection, *m_geometry, first, look);
    } else {
        m_frame.fill(background);
    }
    QPainter(this).drawImage(0, 0, m_frame);
}

void TerrainListView::mousePressEvent(QMouseEvent* event) {
    // selectByPointer ignores events with no button held, so the pressed button is added to make
    // sure a press counts.
    emit pointer(event->position().y(), event->buttons() | event->button(), event->modifiers());
}

void TerrainListView::mouseMoveEvent(QMouseEvent* event) {
    emit pointer(event->position().y(), event->buttons(), event->modifiers());
}

void TerrainListView::wheelEvent(QWheelEvent* event) {
    // Touchpads turn in small steps; they add up to notches of 120 eighths of a degree.
    constexpr int kNotch = 120;
    m_wheelRest += event->angleDelta().y();
    // Division rounds towards zero, so the rest keeps its sign: 150 gives one notch and leaves 30,
    // -150 gives -1 and leaves -30.
    const int notches = m_wheelRest / kNotch;
    m_wheelRest -= notches * kNotch;
    event->accept();
    if (notches != 0)
        emit wheelTurned(notches);
}

void TerrainListView::keyPressEvent(QKeyEvent* event) {
    // The base class is not called, so the event stays accepted and the key does not go on to the
    // parent widget.
    emit keyPressed(event->key(), event->modifiers());
}

void TerrainListView::resizeEvent(QResizeEvent*) {
    emit resized();
}

void TerrainListView::dragEnterEvent(QDragEnterEvent* event) {
    if (!localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TerrainListView::dropEvent(QDropEvent* event) {
    const QStringList paths = localFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    emit filesDropped(paths);
}

} // namespace kp
