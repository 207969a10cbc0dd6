// kptool: the editor's file core on the command line.

#include "kp_document.h"
#include "kp_reader.h"
#include "kp_writer.h"
#include "kptool_export.h"
#include "kptool_merge.h"
#include "tile_sharing.h"

#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

// Help prints this to standard output, while a wrong command line gets it on the error stream
// through usageError, so both show the same text. A command added to main needs its lines here
// too.
constexpr const char* kUsage =
    "usage: kptool info FILE\n"
    "       kptool convert IN OUT\n"
    "       kptool dedupe IN OUT\n"
    "       kptool export -o OUT.bmp|OUT.png [--layer ground|top] FILE TERRAIN\n"
    "       kptool import -o OUT [--into BASE] [--palette std|highland|urban|desert|picture]\n"
    "                     [--dither nearest|ordered] PICTURE...\n"
    "       kptool merge -o OUT BASE OTHER...\n"
    "       kptool replace -o OUT [--layer ground|top] [--at COL,ROW] FILE TERRAIN PICTURE\n"
    "       kptool render -o OUT.png [--scale N] [--layers LIST] FILE TERRAIN\n"
    "       kptool render -o DIR --all [--scale N] [--layers LIST] FILE\n"
    "\n"
    "  info     print the layout, terrain type, tile count (after unused tiles are\n"
    "           dropped) and the size of every terrain of a KP file\n"
    "  convert  read IN (either layout) and write it to OUT in the Brix 2.0 layout,\n"
    "           exactly as opening IN in the editor and saving it would\n"
    "  dedupe   read IN, share equal tiles (every cell names the lowest-numbered\n"
    "           tile equal to its own), drop the tiles left unused, write OUT in the\n"
    "           Brix 2.0 layout and print how many tiles were removed\n"
    "  export   write one layer (ground unless told) of terrain TERRAIN (counted\n"
    "           from 0) as the 8-bit BMP the editor saves with every cell selected, or\n"
    "           as an 8-bit indexed PNG of the same indices when OUT ends in .png\n"
    "  import   build one terrain from each picture, in order, as the editor's import\n"
    "           does; into a new file with the chosen palette (default std; picture\n"
    "           takes the first picture's own), or into BASE with BASE's palette\n"
    "  merge    write BASE with the terrains of each OTHER appended, equal tiles\n"
    "           shared, as the editor's merge does\n"
    "  replace  replace one layer (ground unless told) of the cells of terrain TERRAIN\n"
    "           under PICTURE, placed with its top-left corner at cell COL,ROW (0,0\n"
    "           unless told), as the editor's replace from a picture does\n"
    "  render   write terrain TERRAIN, or every terrain as DIR/terrain-000.png ...,\n"
    "           as the canvas shows it at zoom N (1, 2, 4, 8 or 16) with the layers\n"
    "           of LIST on (ground, top, attributes, grid; default ground,top)\n";

// Status 2 means the command line was wrong; fileError and runPictureCommand return 1, so a script
// can tell the two apart.
int usageError() {
    std::cerr << kUsage;
    return 2;
}

int fileError(const std::string& path, const kp::Status& s) {
    std::cerr << "kptool: " << path << ": " << s.error() << '\n';
    return 1;
}

int info(const std::string& path) {
    kp::KpDocument doc;
    kp::KpVariant variant{};
    const kp::Status s = kp::readKpFile(path, doc, &variant);
    if (!s.ok())
        return fileError(path, s);
    // The type is printed as readKpFile left it. rewrite passes it through normalisedTerrainType
    // instead, so a file and its converted copy can show different numbers here.
    std::cout << "variant: " << (variant == kp::KpVariant::Brix ? "brix" : "official") << '\n'
              << "terrain-type: " << std::uint32_t(doc.terrainType) << '\n'
              << "tiles: " << doc.tileCount() << '\n'
              << "terrains: " << doc.terrainCount() << '\n';
    for (int i = 0; i < doc.terrainCount(); ++i) {
        const kp::Terrain& t = doc.terrains[std::size_t(i)];
        std::cout << "terrain " << i << ": " << int(t.width) << 'x' << int(t.height) << '\n';
    }
    return 0;
}

// Reads IN as the editor opens it, lets change work on it, and writes OUT as the editor saves it.
template <typename Change> int rewrite(const std::string& in, const std::string& out, Change change) {
    kp::KpDocument doc;
    kp::Status s = kp::readKpFile(in, doc);
    // An unreadable IN returns before writeKpFile is reached, so OUT is left untouched.
    if (!s.ok())
        return fileError(in, s);
    // Opening a file in the editor settles the terrain type on one of its four entries.
    doc.terrainType = kp::normalisedTerrainType(doc.terrainType);
    // change sees the document after its type is settled and just before it is written. Its result
    // is ignored, so it has no way to stop the write.
    change(doc);
    // IN stays where it is, so the output need not be forced to disk before it replaces OUT.
    s = kp::writeKpFile(out, doc, kp::Flush::BySystem);
    if (!s.ok())
        return fileError(out, s);
    return 0;
}

int convert(const std::string& in, const std::string& out) {
    // The empty change still leaves the reader, the settled terrain type and the writer at work,
    // and these make up the whole conversion.
    return rewrite(in, out, [](kp::KpDocument&) {});
}

int dedupe(const std::string& in, const std::string& out) {
    // rewrite calls the lambda before it returns, so the captured reference is still alive and the
    // count is final once status is known.
    std::int32_t removed = 0;
    const int status =
        rewrite(in, out, [&removed](kp::KpDocument& doc) { removed = kp::shareEqualTiles(doc); });
    // The count is held back until the write has succeeded; a failed save shows just its error. A
    // count of 1 gives "1 tile removed", while 0 and 2 take the plural.
    if (status == 0)
        std::cout << removed << (removed == 1 ? " tile removed\n" : " tiles removed\n");
    return status;
}

// Import, replace and render need Qt, which takes longer to load than a whole convert, so they live in a
// module beside this program that is loaded only for them.
int runPictureCommand(const char* command, int argc, char** argv) {
    // With an error code passed in, a failed read_symlink reports through ec instead of throwing.
    std::error_code ec;
    // The link names the running binary, so the module is found whatever the working directory or
    // PATH: /usr/bin/kptool leads to /usr/bin/kptool_pictures.so.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path module = self.parent_path() / "kptool_pictures.so";
    // After a failed link read, module is a bare file name, which dlopen would look up in the
    // system's library folders, so the load is skipped. RTLD_NOW resolves the functions at once,
    // which makes an unresolved one fail here with a message rather than in the middle of a
    // command.
    void* handle = ec ? nullptr : ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // ec is asked first because dlopen was not called in that case; dlerror would then have
        // nothing to report and could return null, which std::string must not be given.
        std::cerr << "kptool: cannot load " << module.string() << ": "
                  << (ec ? ec.message() : std::string(::dlerror())) << '\n';
        return 1;
    }
    using Command = int (*)(int, char**);
    // The lookup uses the plain name, so the module has to export its commands as extern "C". The
    // cast is not checked against the real function: each command must take (int, char**) and
    // return int.
    const auto run = reinterpret_cast<Command>(::dlsym(handle, command));
    if (!run) {
        std::cerr << "kptool: " << module.string() << " has no " << command << '\n';
        return 1;
    }
    return run(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    // Help that was asked for is a success: it goes to standard output with status 0.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << kUsage;
        return 0;
    }
    // Commands with a fixed number of words match on the exact count, so "kptool info" without a
    // file falls through every test to usageError at the end.
    if (argc == 3 && std::strcmp(argv[1], "info") == 0)
        return info(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "convert") == 0)
        return convert(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "dedupe") == 0)
        return dedupe(argv[2], argv[3]);
    // The commands with options get any number of words and check them on their own. For "kptool
    // export -o a.bmp f.kp 3", argc is 6 and the command receives 4 words, starting at "-o".
    if (argc >= 2 && std::strcmp(argv[1], "export") == 0)
        return kptoolExport(argc - 2, argv + 2);
    // The string is the exported symbol to look up in the module, not the word the user typed.
    if (argc >= 2 && std::strcmp(argv[1], "import") == 0)
        return runPictureCommand("kptoolImport", argc - 2, argv + 2);
    // merge is called directly, so it runs without loading the module.
    if (argc >= 2 && std::strcmp(argv[1], "merge") == 0)
        return kptoolMerge(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "replace") == 0)
        return runPictureCommand("kptoolReplace", argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "render") == 0)
        return runPictureCommand("kptoolRender", argc - 2, argv + 2);
    return usageError();
}
