// Feeds arbitrary bytes to the PNG probe and to the row decoder the streamed import and the pixel paste
// use. The decoder is given the size the file's head claims (kept small here), and asked for any kind of
// PNG when the head claims one other than red, green and blue, so damaged and unusual files reach it too;
// it must never write past the rows it is given, and a file the probe accepts and that decodes whole must
// have given every row. The probe of any kind takes every file the other one does.

#include "pictures/picture_heads.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::uint32_t fuzzBe32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kp::SpanSource probeSource({data, size}), anySource({data, size});
    const std::optional<kp::PngSize> probed = kp::probeStreamablePng(probeSource);
    const std::optional<kp::PngSize> probedAny = kp::probeStreamablePng(anySource, true);
    if (probed && !probedAny)
        std::abort();
    if (size < 24)
        return 0;
    const kp::PngSize claimed{fuzzBe32(data + 16), fuzzBe32(data + 20)};
    for (const std::optional<kp::PngSize>& p : {probed, probedAny})
        if (p && (p->width != claimed.width || p->height != claimed.height))
            std::abort();
    const bool anyKind = size > 25 && data[25] != 2;
    if (claimed.width == 0 || claimed.height == 0 || claimed.width > 512 || claimed.height > 512)
        return 0;
    std::vector<std::uint8_t> pixels(std::size_t(claimed.width) * claimed.height * 4);
    std::size_t at = 0;
    const kp::PngRead read = [&](std::uint8_t* dst, std::size_t n) {
        const std::size_t take = std::min(n, size - at);
        std::memcpy(dst, data + at, take);
        at += take;
        return take;
    };
    int rows = 0;
    const bool whole = kp::decodePngRows(
        read, claimed,
        [&](int y) {
            if (y < 0 || std::uint32_t(y) >= claimed.height)
                std::abort();
            return pixels.data() + std::size_t(y) * claimed.width * 4;
        },
        [&](int done) { rows = done; }, anyKind);
    if (whole && std::uint32_t(rows) != claimed.height)
        std::abort();
    return 0;
}
