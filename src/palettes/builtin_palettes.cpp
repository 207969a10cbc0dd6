/*
 * Turns a palette choice into a resource path, such as ":/palettes/STD.pal", and copies that
 * file's raw bytes over a Palette. A resource that cannot be opened or is not exactly 1024 bytes
 * long yields an all-zero palette, with no error reported.
 */
#include "palettes/builtin_palettes.h"

#include <QFile>

#include <cstring>

// The palettes live in a static library, so their resource must be registered before the first read.
static void registerPaletteResources() {
    // Qt's macro must be used outside any namespace, so this function stands before kp opens.
    Q_INIT_RESOURCE(palettes);
}

namespace kp {

const char* builtInPaletteName(BuiltInPalette which) {
    switch (which) {
    case BuiltInPalette::Std:
        return "STD";
    case BuiltInPalette::Highland:
        return "HIGHLAND";
    case BuiltInPalette::Urban:
        return "URBAN";
    case BuiltInPalette::Desert:
        return "DESERT";
    }
    return "STD";
}

Palette LoadBuiltInPalette(BuiltInPalette which) {
    static const bool registered = (registerPaletteResources(), true);
    (void)registered;
    Palette palette{};
    QFile file(QStringLiteral(":/palettes/%1.pal").arg(QLatin1String(builtInPaletteName(which))));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        static_assert(sizeof(Palette) == 1024);
        if (bytes.size() == qsizetype(sizeof(Palette)))
            std::memcpy(palette.data(), bytes.constData(), sizeof(Palette));
    }
    return palette;
}

} // namespace kp
