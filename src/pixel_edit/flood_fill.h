#pragma once

#include "pixel_edit/raster.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

#include <chrono>
#include <functional>

namespace kp {

// Called about every interval while a fill runs, with the part of the picture changed since the last
// call, so the caller can show the fill spreading and let the event loop run. Returning false ends the
// fill at once; the picture is not touched again.
using FillYield = std::function<bool(const QRect& changed)>;

struct FillOutcome {
    bool started = false;  // false: the point is outside the picture or already has the colour
    bool finished = false; // the whole area was filled (not ended by the yield)
};

// Fills the 4-connected area of exactly the colour at start with colour, across the whole picture
// (Format_RGB32), one horizontal run at a time. The observer, if any, is told of each run before it
// is painted.
FillOutcome fillPix(QImage& image, QPoint start, QRgb colour, const FillYield& yield = {},
                    std::chrono::milliseconds interval = std::chrono::milliseconds(15),
                    raster::WriteObserver* observer = nullptr);

} // namespace kp
