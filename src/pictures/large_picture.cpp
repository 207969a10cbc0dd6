/*
 * Makes 32-bit images whose pixels lie in memory from allocateLarge; freePicture returns it when
 * the last QImage sharing the pixels goes. An empty size or failed allocation gives a null image.
 */
#include "pictures/large_picture.h"

#include "document/large_buffer.h"

#include <new>

namespace kp {

namespace {

struct PictureMemory {
    void* bits;
    std::size_t bytes;
};

void freePicture(void* info) {
    auto* memory = static_cast<PictureMemory*>(info);
    freeLarge(memory->bits, memory->bytes);
    delete memory;
}

} // namespace

QImage largePicture(QSize size) {
    if (size.isEmpty())
        return {};
    // Widened before multiplying, so the product cannot overflow int.
    const qsizetype stride = qsizetype(size.width()) * 4;
    const std::size_t bytes = std::size_t(stride) * std::size_t(size.height());
    void* bits = nullptr;
    try {
        bits = allocateLarge(bytes);
    } catch (const std::bad_alloc&) {
        return {};
    }
    // Without throwing, so that bits can still be freed here.
    auto* memory = new (std::nothrow) PictureMemory{bits, bytes};
    if (!memory) {
        freeLarge(bits, bytes);
        return {};
    }
    return QImage(static_cast<uchar*>(bits), size.width(), size.height(), stride, QImage::Format_RGB32,
                  freePicture, memory);
}

} // namespace kp
