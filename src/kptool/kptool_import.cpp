// kptool import: the editor's picture import, run without a window.

#include "kptool/kptool_import.h"

#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "import_export/bitmap_import.h"
#include "palettes/builtin_palettes.h"
#include "kptool/kptool_file_error.h"
#include "palettes/builtin_palettes.h"

#include <QCoreApplication>

#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Reads BASE as the editor opens it: the terrain type settles on one of the selector's four entries.
bool readBase(const std::string& path, kp::KpDocument& doc) {
    const kp::Status s = kp::readKpFile(path, doc);
    if (!s.ok()) {
        kptool::fileError(path, s.error());
        return false;
    }
    doc.terrainType = kp::normalisedTerrainType(doc.terrainType);
    return true;
}

// The inputs stay where they are, so OUT need not be forced to disk before it is replaced.
int write(const std::string& out, kp::KpDocument& doc) {
    const kp::Status s = kp::writeKpFile(out, doc, kp::Flush::BySystem);
    return s.ok() ? 0 : kptool::fileError(out, s.error());
}

// The first failure is printed and ends the run, so a run prints one line at most; nothing is asked.
class ToolHost final : public kp::ImportHost {
public:
    ToolHost(std::optional<kp::BuiltInPalette> builtIn, std::string firstPicture)
        : m_builtIn(builtIn), m_firstPicture(std::move(firstPicture)) {}

    bool pictureFailed(const QString& path, const kp::PromptMessage& message) override {
        if (!failed)
            kptool::fileError(path.toStdString(), message.text.toStdString());
        failed = true;
        return false;
    }
    // A palette refused ends the picture being cut at once.
    bool turn() override { return !failed; }
    void decidePalette(kp::KpDocument& doc, const kp::Picture& picture) override {
        if (keepPalette) // --into a file with no terrain yet: the palette is still BASE's
            return;
        if (m_builtIn) {
            doc.palette() = kp::LoadBuiltInPalette(*m_builtIn);
        } else if (picture.eightBit) {
            doc.palette() = kp::pictureDocumentPalette(picture.palette);
        } else {
            kptool::fileError(m_firstPicture, "a true-colour picture has no palette of its own");
            failed = true;
        }
    }

    bool failed = false;
    bool keepPalette = false;

private:
    std::optional<kp::BuiltInPalette> m_builtIn;
    std::string m_firstPicture;
};

} // namespace

int kptoolImport(const kptool::Args& args) {
    const std::string out = args.value("-o"), into = args.value("--into"), palette = args.value("--palette");
    const std::string dither = args.value("--dither", "nearest");
    QStringList pictures;
    for (const std::string& picture : args.positionals())
        pictures.push_back(QString::fromLocal8Bit(picture.c_str()));
    if (args.has("--into") && args.has("--palette"))
        return kptool::usageError(args.command(),
                                  "--palette cannot be used with --into: the palette is BASE's");
    std::optional<kp::BuiltInPalette> builtIn = kp::BuiltInPalette::Std;
    if (palette == "highland")
        builtIn = kp::BuiltInPalette::Highland;
    else if (palette == "urban")
        builtIn = kp::BuiltInPalette::Urban;
    else if (palette == "desert")
        builtIn = kp::BuiltInPalette::Desert;
    else if (palette == "picture")
        builtIn = std::nullopt;

    // Picture decoders for JPEG, GIF and icons are plug-ins, which want an application object.
    int appArgc = 1;
    char name[] = "kptool";
    char* appArgv[] = {name, nullptr};
    QCoreApplication app(appArgc, appArgv);

    kp::KpDocument doc;
    if (args.has("--into") && !readBase(into, doc))
        return 1;
    ToolHost host(builtIn, pictures.constFirst().toStdString());
    host.keepPalette = args.has("--into");
    kp::importPictures(doc, pictures, host,
                       dither == "ordered" ? kp::DitherMode::Ordered : kp::DitherMode::Nearest);
    if (host.failed)
        return 1;
    return write(out, doc);
}
