// kptool against hostile targets and inputs: links, pipes and devices as OUT, pipes and damaged pictures
// as input. A special file is never replaced; a refused input leaves OUT untouched with one line on stderr.

#include "kptool_process.h"
#include "support/png_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

using kptest::slurp;

class KptoolSafety : public kptest::KptoolProcess {
public:
    std::string kpFile() {
        kptest::FileSpec s;
        s.tiles = {kptest::patternTile(1), kptest::patternTile(2)};
        s.terrains = {kptest::terrain(2, 1, {0, 1}, {kp::kNoTile, 0}, {3, 4})};
        return put("in.kp", kptest::brixFile(s));
    }
    // kptool as run() runs it, but stopped after a minute: a reader that waits on a pipe must not hang the
    // test.
    Run runBounded(const std::string& args) {
        const std::string command =
            "timeout 60 " + std::string(KPTOOL_PATH) + " " + args + " >/dev/null 2>'" + path("err") + "'";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(path("err"))};
    }
};

TEST_F(KptoolSafety, ConvertWritesThroughLinksAndIntoPipesAndDevicesWithoutReplacingThem) {
    const std::string in = kpFile();
    ASSERT_EQ(run("convert " + in + " " + path("expected.kp")).status, 0);
    const std::string expected = slurp(path("expected.kp"));
    fs::create_directories(path("game"));

    // A link into another folder, and one that dangles: the file it names gets the bytes, the link stays.
    for (bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "link" : "dangling link");
        const fs::path target = path("game/tiles.kp"), link = path("tiles.kp");
        fs::remove(target);
        fs::remove(link);
        if (exists)
            put("game/tiles.kp", {'o', 'l', 'd'});
        fs::create_symlink("game/tiles.kp", link);
        const Run r = run("convert " + in + " " + link.string());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(slurp(target), expected);
        EXPECT_EQ(std::distance(fs::directory_iterator(path("game")), {}), 1) << "no temporary file left";
    }

    // A pipe: read by another process, and still a pipe afterwards.
    const fs::path pipe = path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = slurp(pipe); });
    const Run piped = run("convert " + in + " " + pipe.string());
    reader.join();
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(received, expected);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));

    // Standard output, a file or a pipe to another program.
    for (const char* into : {" > ", " | cat > "}) {
        SCOPED_TRACE(into);
        fs::remove(path("stdout.kp"));
        const std::string toStdout = "set -o pipefail; " + std::string(KPTOOL_PATH) + " convert " + in +
                                     " /dev/stdout" + into + "'" + path("stdout.kp") + "'";
        EXPECT_EQ(std::system(("bash -c \"" + toStdout + "\"").c_str()), 0);
        EXPECT_EQ(slurp(path("stdout.kp")), expected);
    }

    // Devices of their own here, since the system's /dev/null must not be put at risk: null takes the
    // bytes, full fails and says so; both stay devices.
    const fs::path null = path("null"), full = path("full");
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "device nodes cannot be made here";
    EXPECT_EQ(run("convert " + in + " " + null.string()).status, 0);
    const Run failed = run("convert " + in + " " + full.string());
    expectOneLineNaming(failed, full.string());
    EXPECT_NE(failed.err.find("special file"), std::string::npos) << failed.err;
    for (const fs::path& device : {null, full})
        EXPECT_TRUE(fs::is_character_file(fs::symlink_status(device))) << device;
}

TEST_F(KptoolSafety, APictureThatIsAPipeOrDamagedIsRefusedInOneLineAndOutStaysAlone) {
    const std::string in = kpFile();
    ASSERT_EQ(::mkfifo(path("pipe.png").c_str(), 0600), 0);
    const auto plain = [](int x, int y) { return std::uint32_t(x * 3) << 16 | std::uint32_t(y * 3); };
    struct Case {
        const char* name;
        std::string picture;
        const char* why;
    };
    const Case cases[] = {
        {"pipe", path("pipe.png"), "not a regular file"},
        {"wrong checksum",
         put("crc.png", kptest::rgbPngFile(64, 32, plain, kptest::PngDamage::ChecksumOfPictureData)),
         "Failed to load the picture file."},
        {"wrong filter byte",
         put("filter.png", kptest::rgbPngFile(64, 32, plain, kptest::PngDamage::FilterByte)),
         "Failed to load the picture file."},
        {"broken compressed data",
         put("zlib.png", kptest::rgbPngFile(64, 32, plain, kptest::PngDamage::CompressedData)),
         "Failed to load the picture file."},
        {"too few rows", put("rows.png", kptest::rgbPngFile(64, 32, plain, kptest::PngDamage::TooFewRows)),
         "Failed to load the picture file."},
        {"text chunk claiming 2 GB",
         put("claim.png", kptest::rgbPngFile(64, 32, plain, kptest::PngDamage::TextClaimsTwoGigabytes)),
         "Failed to load the picture file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& args : {"import -o " + path("out.kp") + " " + c.picture,
                                        "replace -o " + path("out.kp") + " " + in + " 0 " + c.picture}) {
            SCOPED_TRACE(args);
            put("out.kp", {'o', 'l', 'd'});
            const Run r = runBounded(args);
            expectOneLineNaming(r, c.picture);
            EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
            EXPECT_EQ(slurp(path("out.kp")), "old");
        }
    }
}

TEST_F(KptoolSafety, InfoWithAnOptionAndNoFileIsAUsageError) {
    for (const char* args : {"info --json", "info --jsn", "info -"}) {
        const Run r = run(args);
        if (std::string(args) == "info -") {
            EXPECT_EQ(r.status, 1) << "a file named -";
            continue;
        }
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("usage: kptool info"), std::string::npos) << r.err;
    }
}

} // namespace

namespace {

// A palette file that is a pipe, a folder or an endless device is refused at once, as every other reader
// refuses one, rather than waited on (a pipe) or measured as 0 or 2^63 bytes long.
TEST_F(KptoolSafety, APaletteThatIsNotARegularFileIsRefusedAtOnce) {
    const std::string in = kpFile();
    ASSERT_EQ(::mkfifo(path("f.gpl").c_str(), 0600), 0);
    fs::create_directories(path("folder.gpl"));
    for (const std::string& palette :
         {path("f.gpl"), path("folder.gpl"), std::string("/dev/zero"), std::string("/dev/urandom")}) {
        SCOPED_TRACE(palette);
        put("x.kp", {'o', 'l', 'd'});
        const Run r = runBounded("palette --set " + palette + " -o " + path("x.kp") + " " + in);
        expectOneLineNaming(r, palette);
        EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
        EXPECT_EQ(slurp(path("x.kp")), "old");
    }
}

// A picture that holds little but claims much is refused in time and memory bound by what it holds:
// zeros past a PNG header (a sparse file of 2 GB, read twelve bytes a chunk before), and a header whose
// size alone rules the picture out, refused before its damaged pixels are even looked at.
TEST_F(KptoolSafety, APictureIsRefusedForWhatItHoldsNotWhatItClaims) {
    const std::string in = kpFile();
    std::vector<std::uint8_t> head = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto header = [&head](std::uint32_t side, std::uint8_t colourType) {
        std::vector<std::uint8_t> png = head, ihdr;
        kptest::pngPut32(ihdr, side);
        kptest::pngPut32(ihdr, side);
        ihdr.insert(ihdr.end(), {8, colourType, 0, 0, 0});
        kptest::pngChunk(png, "IHDR", ihdr);
        return png;
    };
    put("sparse.png", header(32, 2)); // one cell: it fits, so its pixels are looked for
    fs::resize_file(path("sparse.png"), std::uintmax_t(2) << 30);
    // 8160 x 8160 with see-through: decoded by Qt, 65025 cells, far past the 2 x 1 terrain.
    std::vector<std::uint8_t> claim = header(8160, 6);
    kptest::pngChunk(claim, "IDAT", {0x78, 0x9C, 0xFF, 0xFF});
    kptest::pngChunk(claim, "IEND", {});
    put("claim.png", claim);
    const struct {
        std::string args;
        std::string picture;
        const char* why;
    } cases[] = {
        {"import -o " + path("out.kp") + " " + path("sparse.png"), path("sparse.png"),
         "Failed to load the picture file."},
        {"replace -o " + path("out.kp") + " " + in + " 0 " + path("sparse.png"), path("sparse.png"),
         "Failed to load the picture file."},
        {"import -o " + path("out.kp") + " " + path("claim.png"), path("claim.png"), "needs 65025 tiles"},
        {"replace -o " + path("out.kp") + " " + in + " 0 " + path("claim.png"), path("claim.png"),
         "reach past terrain 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        put("out.kp", {'o', 'l', 'd'});
        const Run r = runBounded(c.args);
        expectOneLineNaming(r, c.picture);
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        EXPECT_EQ(slurp(path("out.kp")), "old");
    }
}

// OUT a loop of links: refused, the links kept, as for every command that writes.
TEST_F(KptoolSafety, AnOutputThatIsALoopOfLinksIsRefusedAndTheLinksStay) {
    const std::string in = kpFile();
    ASSERT_EQ(run("palette -o " + path("p.gpl") + " " + in).status, 0);
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;
    } loops[] = {{"two links", {{"l1", "l2"}, {"l2", "l1"}}}, {"a link to itself", {{"l1", "l1"}}}};
    // Each command with OUT, whose name ends in the extension given.
    const std::pair<const char*, std::string> commands[] = {
        {".kp", "convert " + in + " OUT"},      {".kp", "palette --set " + path("p.gpl") + " -o OUT " + in},
        {".bmp", "export -o OUT " + in + " 0"}, {".kp", "merge -o OUT " + in + " " + in},
        {".gpl", "palette -o OUT " + in},
    };
    for (const auto& loop : loops) {
        for (const auto& [ext, command] : commands) {
            for (const auto& [name, to] : loop.links) {
                fs::remove(path(name + ext));
                fs::create_symlink(to + ext, path(name + ext));
            }
            const std::string out = path(std::string("l1") + ext);
            std::string line = command;
            line.replace(line.find("OUT"), 3, out);
            SCOPED_TRACE(std::string(loop.name) + ": " + line);
            const Run r = run(line);
            expectOneLineNaming(r, out);
            EXPECT_NE(r.err.find("too many levels of symbolic links"), std::string::npos) << r.err;
            for (const auto& [name, to] : loop.links)
                EXPECT_EQ(fs::read_symlink(path(name + ext)), fs::path(to + ext));
        }
    }
}

} // namespace
