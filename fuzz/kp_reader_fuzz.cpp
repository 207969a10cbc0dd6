// Feeds arbitrary bytes to the KP reader and to the text form. Whatever the reader accepts must survive a
// write and a second read unchanged; whatever it refuses must leave the empty document. The text form
// must accept exactly the files the reader accepts and give their bytes back; the same bytes read as a
// text must be built or refused without harm, and a text that builds must dump and build again the same.

#include "document/kp_document.h"
#include "document/kp_reader.h"
#include "document/kp_text.h"
#include "document/kp_writer.h"
#include "document/tileset_diff.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

bool dump(std::span<const std::uint8_t> bytes, std::string& text) {
    text.clear();
    return kp::dumpKpText(bytes,
                          [&text](std::string_view piece) {
                              text.append(piece);
                              return true;
                          })
        .ok();
}

void checkTextForm(std::span<const std::uint8_t> bytes, bool readable) {
    std::string text;
    if (dump(bytes, text) != readable)
        std::abort();
    if (readable) {
        kp::ByteBuffer back;
        if (!kp::buildKpText(text, back).ok() ||
            !std::equal(back.begin(), back.end(), bytes.begin(), bytes.end()))
            std::abort();
    }
    kp::ByteBuffer built;
    if (!kp::buildKpText({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, built).ok())
        return;
    std::string again;
    kp::ByteBuffer twice;
    if (!dump(built, again) || !kp::buildKpText(again, twice).ok() || twice != built)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kp::KpDocument doc;
    const bool readable = kp::readKp({data, size}, doc).ok();
    checkTextForm({data, size}, readable);
    if (!readable) {
        if (doc.tileCount() != 0 || doc.terrainCount() != 0 || doc.loaded)
            std::abort();
        return 0;
    }
    if (!kp::diffTilesets(doc, doc).same())
        std::abort();
    doc.terrainType = kp::normalisedTerrainType(doc.terrainType);
    std::vector<std::uint8_t> bytes;
    if (!kp::encodeKp(doc, bytes).ok())
        std::abort();
    kp::KpDocument back;
    if (!kp::readKp(bytes, back).ok())
        std::abort();
    if (back.terrainType != doc.terrainType || !(back.bitmapInfo == doc.bitmapInfo) ||
        back.tiles != doc.tiles || back.terrains != doc.terrains)
        std::abort();
    return 0;
}
