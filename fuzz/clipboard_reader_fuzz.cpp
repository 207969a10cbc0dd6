// Feeds arbitrary bytes to the reader of copied cells. Whatever it accepts must be well formed and come
// back unchanged through a write and a second read; whatever it refuses must leave nothing behind.

#include "clipboard/cell_clip.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kp::CellClip clip;
    if (!kp::decodeCellClip({data, size}, clip).ok()) {
        if (!(clip == kp::CellClip{}))
            std::abort();
        return 0;
    }
    if (!clip.isWellFormed())
        std::abort();
    const std::vector<std::uint8_t> bytes = kp::encodeCellClip(clip);
    if (bytes.size() != size || !std::equal(bytes.begin(), bytes.end(), data))
        std::abort();
    kp::CellClip back;
    if (!kp::decodeCellClip(bytes, back).ok() || !(back == clip))
        std::abort();
    return 0;
}
