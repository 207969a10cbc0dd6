// Feeds arbitrary bytes to the reader of copied pixels. Whatever it accepts must come back unchanged
// through a write and a second read; whatever it refuses must leave nothing behind and say why.

#include "pixel_edit/pixel_clip.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kp::PixelClip clip;
    const kp::Status read = kp::decodePixelClipBytes({data, size}, clip);
    if (!read.ok()) {
        if (!(clip == kp::PixelClip{}) || read.error().empty())
            std::abort();
        return 0;
    }
    if (clip.width < 1 || clip.height < 1 || clip.indices.size() != std::size_t(clip.width) * clip.height)
        std::abort();
    const std::vector<std::uint8_t> bytes = kp::encodePixelClipBytes(clip);
    if (bytes.size() != size || !std::equal(bytes.begin(), bytes.end(), data))
        std::abort();
    kp::PixelClip back;
    if (!kp::decodePixelClipBytes(bytes, back).ok() || !(back == clip))
        std::abort();
    return 0;
}
