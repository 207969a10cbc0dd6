#pragma once

#include <QImage>
#include <QSize>

namespace kp {

// A true-colour picture (Format_RGB32) of tens of megabytes in memory of its own on huge pages (see
// allocateLarge): filling it the first time costs a few page faults instead of one for every 4 KiB,
// which on a virtual machine takes longer than the drawing itself. The memory goes back to the system
// with the picture's last copy. A null picture when there is no memory for it.
QImage largePicture(QSize size);

} // namespace kp
