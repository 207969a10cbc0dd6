#include "pictures/picture_heads.h"

#include "document/byte_order.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <string_view>

namespace kp {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
// The first 40 bytes of every info header mean the same; the longer ones GIMP and ImageMagick write by
// default only add colour masks and colour-space fields after them.
constexpr std::uint32_t kInfoHeaderSizes[] = {40, 108, 124};

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Chunks that leave the pixels as they are stored; a picture with any other (a transparent colour,
// significant bits, a palette) is decoded by Qt.
bool harmless(std::string_view type) {
    static constexpr std::array<std::string_view, 12> kTypes = {
        "IDAT", "IEND", "pHYs", "tEXt", "zTXt", "iTXt", "tIME", "sRGB", "gAMA", "cHRM", "iCCP", "bKGD"};
    return std::find(kTypes.begin(), kTypes.end(), type) != kTypes.end();
}

// A colour type and bit depth the format allows: grey, red green blue, a colour table, grey and alpha, red
// green blue and alpha.
bool pngKind(std::uint8_t depth, std::uint8_t colourType) {
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

} // namespace

BmpFault readBmpHead(std::span<const std::uint8_t> head, BmpHead& out) {
    if (head.size() < 2 || head[0] != 'B' || head[1] != 'M')
        return BmpFault::NotBmp;
    const std::uint8_t* p = head.data();
    const std::uint32_t infoBytes = head.size() >= kFileHeaderBytes + 4 ? getLe32(p + kFileHeaderBytes) : 0;
    if (std::find(std::begin(kInfoHeaderSizes), std::end(kInfoHeaderSizes), infoBytes) ==
            std::end(kInfoHeaderSizes) ||
        head.size() < kFileHeaderBytes + infoBytes)
        return BmpFault::UnknownFormat;
    out.tableOffset = std::uint32_t(kFileHeaderBytes) + infoBytes;
    out.pixelOffset = getLe32(p + 10);
    out.width = std::int32_t(getLe32(p + 18));
    out.height = std::int32_t(getLe32(p + 22));
    out.bitCount = getLe16(p + 28);
    out.compression = getLe32(p + 30);
    if (out.width == 0 || out.height == 0)
        return BmpFault::EmptyPicture;
    return BmpFault::None;
}

Palette readBmpPalette(std::span<const std::uint8_t> head, const BmpHead& bmp) {
    Palette palette{};
    if (head.size() < 50 || bmp.tableOffset > head.size())
        return palette;
    const std::uint32_t colourCount = getLe32(head.data() + 46);
    std::uint64_t entries = colourCount == 0 ? 256 : std::min<std::uint32_t>(colourCount, 256);
    if (bmp.pixelOffset > bmp.tableOffset)
        entries = std::min<std::uint64_t>(entries, (bmp.pixelOffset - bmp.tableOffset) / 4);
    entries = std::min<std::uint64_t>(entries, (head.size() - bmp.tableOffset) / 4);
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::uint8_t* e = head.data() + bmp.tableOffset + 4 * i;
        palette[std::size_t(i)] = {e[0], e[1], e[2], e[3]};
    }
    return palette;
}

std::optional<PngSize> probeStreamablePng(ByteSource& in, bool anyKind) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    try {
        if (!in.has(33))
            return std::nullopt;
        const std::span<const std::uint8_t> head = in.take(33);
        const std::uint8_t* p = head.data();
        if (std::memcmp(p, kSignature, 8) != 0 || be32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0)
            return std::nullopt;
        const PngSize size{be32(p + 16), be32(p + 20)};
        // 8 or 16 bits a channel, red green blue (or, when asked for, any kind the format has), no interlace.
        if (size.width == 0 || size.height == 0 || size.width > 0x7FFFFFFF || size.height > 0x7FFFFFFF ||
            !(anyKind ? pngKind(p[24], p[25]) : (p[24] == 8 || p[24] == 16) && p[25] == 2) || p[28] != 0)
            return std::nullopt;
        // Every chunk whole and harmless, up to IEND.
        std::uint64_t at = 33;
        for (;;) {
            if (!in.has(8))
                return std::nullopt;
            const std::span<const std::uint8_t> chunk = in.take(8);
            const std::string_view type(reinterpret_cast<const char*>(chunk.data()) + 4, 4);
            if (!harmless(type) && !(anyKind && (type == "PLTE" || type == "tRNS")))
                return std::nullopt;
            at += 12 + std::uint64_t(be32(chunk.data()));
            if (at > in.size())
                return std::nullopt;
            if (type == "IEND")
                return size;
            in.seek(at);
        }
    } catch (const ShortInput&) {
        return std::nullopt;
    }
}

namespace {

// A damaged file ends the decoding quietly: the caller says what failed, libpng says nothing.
void quietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void quietWarning(png_structp, png_const_charp) {}

void readThrough(png_structp png, png_bytep dst, png_size_t n) {
    const auto* read = static_cast<const PngRead*>(png_get_io_ptr(png));
    if ((*read)(dst, n) != n)
        png_error(png, "the file ends early");
}

} // namespace

bool decodePngRows(const PngRead& read, PngSize size, const std::function<std::uint8_t*(int y)>& row,
                   const std::function<void(int rows)>& rowsDone, bool anyKind) {
    // Kept in memory across a jump back from libpng's error handler.
    volatile bool whole = false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        // libpng reads a text or profile chunk whole into memory, as long as its length field claims
        // (a too-long claim only warns), so four damaged bytes would ask for gigabytes. The rows need
        // none of them: they are skipped as they are read.
        static const png_byte kSkipped[] = "tEXt\0zTXt\0iTXt\0iCCP";
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 4);
        png_set_read_fn(png, const_cast<PngRead*>(&read), readThrough);
        png_read_info(png, info);
        const int height = int(size.height);
        if (png_get_image_width(png, info) == size.width && png_get_image_height(png, info) == size.height &&
            (anyKind || png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB) &&
            png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
            if (anyKind) {
                // A colour table, grey levels below 8 bits and a transparent colour become red, green, blue
                // and alpha, as the colours of a decoded picture.
                png_set_expand(png);
                png_set_gray_to_rgb(png);
            }
            if (png_get_bit_depth(png, info) == 16)
                png_set_scale_16(png);
            png_set_bgr(png);
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER); // only where there is no alpha
            png_read_update_info(png, info);
            if (png_get_rowbytes(png, info) != png_size_t(size.width) * 4)
                png_error(png, "not four bytes a pixel");
            for (int y = 0; y < height; ++y) {
                png_read_row(png, row(y), nullptr);
                rowsDone(y + 1);
            }
            // The rest of the file: the last picture data's checksum among it.
            png_read_end(png, nullptr);
            whole = true;
        }
    }
    if (png)
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return whole;
}

} // namespace kp
