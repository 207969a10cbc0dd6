// kptool diff, dump, build and merge3 run as users and git run them, and git itself with the lines the
// README gives.

#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "kptool_process.h"
#include "support/kp_bytes.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

namespace kptool_history_test {

namespace fs = std::filesystem;
using kp::kNoTile;
using kptest::patternTile;
using kptest::terrain;

kptest::FileSpec historyContents() {
    kptest::FileSpec s;
    s.tiles = {patternTile(1), patternTile(2), patternTile(3), patternTile(2)}; // tile 3 repeats tile 1
    s.terrains = {terrain(3, 2, {0, 1, 2, 3, kNoTile, 0}, {kNoTile, 2, kNoTile, kNoTile, 1, kNoTile},
                          {1, 2, 3, 4, 5, 6}),
                  terrain(2, 1, {2, 2}, {0, kNoTile}, {7, 8})};
    return s;
}

class KptoolHistory : public kptest::KptoolProcess {
public:
    struct Output {
        int status;
        std::string out, err;
    };
    // A shell command line, with kptool first on the PATH, run in the test's folder.
    Output shell(const std::string& line) {
        const std::string kptoolDir = fs::path(KPTOOL_PATH).parent_path().string();
        const std::string command = "cd '" + path("") + "' && PATH='" + kptoolDir + "':\"$PATH\" " +
                                    "HOME='" + path("") + "' GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=t " +
                                    "GIT_AUTHOR_EMAIL=t@t GIT_COMMITTER_NAME=t GIT_COMMITTER_EMAIL=t@t " +
                                    "sh -c '" + line + "' >'" + path("out") + "' 2>'" + path("err") + "'";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, kptest::slurp(path("out")),
                kptest::slurp(path("err"))};
    }
    Output kptool(const std::string& args) { return shell("kptool " + args); }

    // The file of historyContents() with one change made to its document.
    std::string putEdited(const std::string& name, const std::function<void(kp::KpDocument&)>& edit) {
        kp::KpDocument doc;
        EXPECT_TRUE(kp::readKp(kptest::brixFile(historyContents()), doc).ok());
        edit(doc);
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(kp::encodeKp(doc, bytes).ok());
        return put(name, bytes);
    }
    kp::KpDocument read(const std::string& name) {
        kp::KpDocument doc;
        EXPECT_TRUE(kp::readKpFile(path(name), doc).ok()) << name;
        return doc;
    }
};

TEST_F(KptoolHistory, DiffExitsAsDiffDoes) {
    put("a.kp", kptest::officialFile(historyContents(), 3));
    put("b.kp", kptest::brixFile(historyContents()));
    put("damaged.kp", {'K', 'T', 'P', '0', 1});
    ASSERT_EQ(kptool("convert a.kp converted.kp").status, 0);
    ASSERT_EQ(kptool("dedupe a.kp deduped.kp").status, 0);
    putEdited("attr.kp", [](kp::KpDocument& d) { d.terrains[1].attributes[1] = 9; });
    struct Case {
        const char* args;
        int status;
        const char* out;
        int errLines = 0; // trouble is one line; a usage error its reason and the usage
    } cases[] = {
        {"diff a.kp converted.kp", 0, ""},
        {"diff deduped.kp a.kp", 0, ""},
        {"diff --json a.kp deduped.kp", 0,
         "{\"same\": true, \"palette\": [], \"terrain_type\": null, \"terrains\": []}\n"},
        {"diff b.kp attr.kp", 1, "terrain 1: attribute differs in 1 cell: 1,0\n"},
        {"diff --json b.kp attr.kp", 1,
         "{\"same\": false, \"palette\": [], \"terrain_type\": null, \"terrains\": [{\"old\": 1, \"new\": 1, "
         "\"ground\": [], \"top\": [], \"attr\": [[1, 0]]}]}\n"},
        {"diff a.kp missing.kp", 2, "", 1},
        {"diff damaged.kp a.kp", 2, "", 1},
        {"diff a.kp", 2, "", 2},
        {"diff --colour a.kp a.kp", 2, "", 2},
        {"diff --json --json a.kp a.kp", 2, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Output r = kptool(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.errLines) << r.err;
    }
    EXPECT_NE(kptool("diff damaged.kp a.kp").err.find("damaged.kp"), std::string::npos);
}

TEST_F(KptoolHistory, DiffDrawsEachChangedTerrainOldBesideNew) {
    put("a.kp", kptest::brixFile(historyContents()));
    putEdited("b.kp", [](kp::KpDocument& d) {
        d.terrains[0].ground[4] = 1;
        d.terrains.push_back(terrain(1, 1, {2}, {kNoTile}, {0}));
    });
    const Output r = kptool("diff --png pictures a.kp b.kp");
    ASSERT_EQ(r.status, 1) << r.err;
    const QImage changed(QString::fromStdString(path("pictures/terrain-0.png")));
    const QImage added(QString::fromStdString(path("pictures/terrain-2.png")));
    ASSERT_FALSE(changed.isNull());
    EXPECT_EQ(changed.size(), QSize(3 * 32 + 16 + 3 * 32, 2 * 32));
    EXPECT_EQ(added.size(), QSize(32, 32));
    EXPECT_FALSE(fs::exists(path("pictures/terrain-1.png"))); // unchanged
    // Cell 1,1 is outlined on both sides; cell 0,0 is not.
    const QRgb outline = qRgb(255, 0, 255);
    EXPECT_EQ(changed.pixel(32, 32), outline);
    EXPECT_EQ(changed.pixel(3 * 32 + 16 + 32 + 31, 63), outline);
    EXPECT_NE(changed.pixel(0, 0), outline);
}

TEST_F(KptoolHistory, DumpAndBuildGiveBackTheBytesAndAMistakeNamesItsLine) {
    const std::vector<std::uint8_t> official = kptest::officialFile(historyContents(), 3);
    put("a.kp", official);
    ASSERT_EQ(kptool("dump a.kp > a.txt").status, 0);
    ASSERT_EQ(kptool("build -o b.kp a.txt").status, 0);
    EXPECT_EQ(kptest::slurp(path("b.kp")), std::string(official.begin(), official.end()));
    ASSERT_EQ(kptool("build -o c.kp - < a.txt").status, 0);
    EXPECT_EQ(kptest::slurp(path("c.kp")), kptest::slurp(path("b.kp")));
    // Into a pipe, which cannot be written over, the counts are found before the file is written.
    ASSERT_EQ(kptool("build -o /dev/stdout a.txt | cat > piped.kp").status, 0);
    EXPECT_EQ(kptest::slurp(path("piped.kp")), kptest::slurp(path("b.kp")));

    ASSERT_EQ(shell("sed \"s/^colour 3 .*/colour 3 12345/\" a.txt > bad.txt").status, 0);
    const Output r = kptool("build -o b.kp bad.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kptool: bad.txt: line 9: expected \"colour 3 RRGGBB RESERVED\" (hexadecimal)\n");
    EXPECT_EQ(kptest::slurp(path("b.kp")), std::string(official.begin(), official.end()));
    EXPECT_EQ(kptool("dump missing.kp").status, 1);
    EXPECT_EQ(kptool("build a.txt").status, 2);

    // Files of many megabytes are read in two halves side by side: an 8.5 MB file and its 18 MB text.
    kptest::FileSpec big = historyContents();
    big.tiles.clear();
    for (int i = 0; i < 8300; ++i) {
        big.tiles.push_back(patternTile(i));
        big.tiles.back()[std::size_t(i) % 1024] = std::uint8_t(i >> 8); // no two alike
    }
    big.terrains.push_back(terrain(2, 1, {8299, 17}, {kNoTile, 4150}, {9, 10}));
    const std::vector<std::uint8_t> bigBytes = kptest::brixFile(big);
    put("big.kp", bigBytes);
    ASSERT_EQ(kptool("dump big.kp > big.txt").status, 0);
    ASSERT_GT(fs::file_size(path("big.txt")), std::uintmax_t(16) << 20);
    ASSERT_EQ(kptool("build -o big-again.kp big.txt").status, 0);
    EXPECT_EQ(kptest::slurp(path("big-again.kp")), std::string(bigBytes.begin(), bigBytes.end()));
}

TEST_F(KptoolHistory, Merge3ListsEachConflictAndKeepsOurs) {
    put("base.kp", kptest::brixFile(historyContents()));
    putEdited("ours.kp", [](kp::KpDocument& d) {
        d.terrains[0].attributes[0] = 50;
        d.terrains[1].ground[0] = 0;
    });
    putEdited("theirs.kp", [](kp::KpDocument& d) {
        d.terrains[0].attributes[0] = 60;
        d.terrains[0].top[0] = 1;
    });
    const Output r = kptool("merge3 -o out.kp base.kp ours.kp theirs.kp");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "conflict: terrain 0 cell 0,0 attribute\n");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    const kp::KpDocument out = read("out.kp");
    EXPECT_EQ(out.terrains[0].attributes[0], 50);
    EXPECT_EQ(out.terrains[1].ground[0], out.terrains[0].ground[0]);           // ours, tile 1's picture
    EXPECT_EQ(out.tiles[std::size_t(out.terrains[0].top[0])], patternTile(2)); // theirs

    EXPECT_EQ(kptool("merge3 -o out2.kp base.kp base.kp theirs.kp").status, 0);
    EXPECT_EQ(kptool("merge3 -o out3.kp base.kp missing.kp theirs.kp").status, 2);
    EXPECT_FALSE(fs::exists(path("out3.kp")));
    EXPECT_EQ(kptool("merge3 -o out3.kp base.kp theirs.kp").status, 2);
}

TEST_F(KptoolHistory, GitDiffsAndMergesTilesetsWithTheReadmeLines) {
    ASSERT_EQ(shell("git --version").status, 0) << "git is not installed";
    put("tiles.kp", kptest::brixFile(historyContents()));
    ASSERT_EQ(shell("git init -q -b main . && echo \"*.kp diff=kp merge=kp\" > .gitattributes && "
                    "git config diff.kp.textconv \"kptool dump\" && "
                    "git config merge.kp.driver \"kptool merge3 -o %A %O %A %B\" && "
                    "git add . && git commit -qm base")
                  .status,
              0)
        << kptest::slurp(path("err"));

    // An attribute edit is one line of the diff.
    putEdited("tiles.kp", [](kp::KpDocument& d) { d.terrains[0].attributes[2] = 99; });
    const Output diff = shell("git diff --no-color");
    ASSERT_EQ(diff.status, 0) << diff.err;
    std::vector<std::string> changed;
    std::istringstream lines(diff.out);
    for (std::string l; std::getline(lines, l);)
        if ((l[0] == '+' || l[0] == '-') && !l.starts_with("+++") && !l.starts_with("---"))
            changed.push_back(l);
    ASSERT_EQ(changed.size(), 2u) << diff.out;
    EXPECT_TRUE(changed[0].starts_with("-cell 2 0 ")) << changed[0];
    EXPECT_TRUE(changed[1].ends_with(" 99")) << changed[1];
    ASSERT_EQ(shell("git commit -qam attribute").status, 0);

    // Edits apart merge cleanly.
    putEdited("tiles.kp", [](kp::KpDocument& d) {
        d.terrains[0].attributes[2] = 99;
        d.terrains[1].ground[1] = 1;
    });
    ASSERT_EQ(shell("git checkout -qb theirs && git commit -qam theirs && git checkout -q main").status, 0);
    putEdited("tiles.kp", [](kp::KpDocument& d) {
        d.terrains[0].attributes[2] = 99;
        d.terrains[0].top[5] = 0;
    });
    ASSERT_EQ(shell("git commit -qam ours").status, 0);
    const Output clean = shell("git merge -q --no-edit theirs");
    ASSERT_EQ(clean.status, 0) << clean.out << clean.err;
    const kp::KpDocument merged = read("tiles.kp");
    EXPECT_EQ(merged.tiles[std::size_t(merged.terrains[1].ground[1])], patternTile(2));
    EXPECT_EQ(merged.tiles[std::size_t(merged.terrains[0].top[5])], patternTile(1));
    EXPECT_EQ(merged.terrains[0].attributes[2], 99);

    // Edits that meet stop the merge with the cell listed.
    ASSERT_EQ(shell("git checkout -qb other && kptool dump tiles.kp | sed \"s/^cell 1 0 \\(.*\\) 2$/cell 1 0 "
                    "\\1 3/\" | "
                    "kptool build -o tiles.kp - && git commit -qam other && git checkout -q main")
                  .status,
              0)
        << kptest::slurp(path("err"));
    ASSERT_EQ(shell("kptool dump tiles.kp | sed \"s/^cell 1 0 \\(.*\\) 2$/cell 1 0 \\1 4/\" | "
                    "kptool build -o tiles.kp - && git commit -qam mine")
                  .status,
              0);
    const Output conflict = shell("git merge --no-edit other");
    EXPECT_NE(conflict.status, 0);
    EXPECT_NE((conflict.out + conflict.err).find("conflict: terrain 0 cell 1,0 attribute"), std::string::npos)
        << conflict.out << conflict.err;
    EXPECT_EQ(read("tiles.kp").terrains[0].attributes[1], 4);
}

} // namespace kptool_history_test
