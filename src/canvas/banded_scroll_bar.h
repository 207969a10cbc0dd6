#pragma once

class QScrollBar;

namespace kp {

// Makes a long scroll bar paint itself in bands of a few dozen pixels along its length, each clipped,
// with its usual style: the same pixels, but Qt's raster engine then fills every band on the painting
// thread, where one fill along a bar's whole length hands its spans to a pool of threads and waits for
// them. On a machine with few cores that wait costs several times the painting, at every scroll step.
void paintInBands(QScrollBar* bar);

} // namespace kp
