// kptool's command lines: every command refuses the same faults the same way, through its one parser.

#include "kptool_process.h"
#include "support/kp_bytes.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

using kptest::slurp;

class KptoolArgs : public kptest::KptoolProcess {
public:
    void SetUp() override {
        kptest::FileSpec s;
        s.tiles = {kptest::patternTile(1)};
        s.terrains = {kptest::terrain(1, 1, {0}, {kp::kNoTile}, {0})};
        m_in = put("in.kp", kptest::brixFile(s));
        QImage cell(32, 32, QImage::Format_RGB32);
        cell.fill(qRgb(10, 20, 30));
        m_picture = path("cell.png");
        ASSERT_TRUE(cell.save(QString::fromStdString(m_picture)));
        m_gpl = path("p.gpl");
        ASSERT_EQ(run("palette -o " + m_gpl + " " + m_in).status, 0);
    }

    // The line of a case with the words IN, PIC, GPL, OUT (a file holding "old") and TWO put in.
    std::string words(const std::string& line) {
        const std::pair<std::string, std::string> names[] = {
            {"IN", m_in}, {"PIC", m_picture}, {"GPL", m_gpl}, {"OUT", m_out}, {"TWO", path("two.kp")}};
        std::istringstream in(line);
        std::string out, word;
        while (in >> word) {
            for (const auto& [name, value] : names)
                if (word == name)
                    word = value;
            out += (out.empty() ? "" : " ") + word;
        }
        return out;
    }

    std::string m_in, m_picture, m_gpl, m_out;
};

// A word that is not a number, a repeated or unknown option, a missing value or a wrong choice: a usage
// error (exit 2) with the command's usage line, whichever command it is; OUT stays as it was.
TEST_F(KptoolArgs, EveryCommandRefusesAMalformedLineAsAUsageError) {
    m_out = put("out", {'o', 'l', 'd'});
    const char* cases[] = {
        // not a number
        "export -o OUT IN abc",
        "export -o OUT IN 1x",
        "transform -o OUT IN abc flip-h",
        "transform -o OUT IN 1x flip-h",
        "resize -o OUT IN abc 3 3",
        "resize -o OUT IN 0 1x 3",
        "resize -o OUT IN 0 3 abc",
        "replace -o OUT IN abc PIC",
        "replace -o OUT --at 1x,0 IN 0 PIC",
        "replace -o OUT --at 0 IN 0 PIC",
        "render -o OUT IN 1x",
        "render -o OUT --scale abc IN 0",
        "replace-tile -o OUT IN 0 abc",
        "similar --max 1x IN",
        "dedupe --near abc -o OUT IN",
        // a repeated option that takes a value: which of the two names was meant is not known
        "export -o OUT -o TWO IN 0",
        "export -o OUT --layer top --layer ground IN 0",
        "import -o OUT -o TWO PIC",
        "import -o OUT --dither nearest --dither ordered PIC",
        "merge -o OUT -o TWO IN IN",
        "palette -o OUT -o TWO IN",
        "palette --set GPL --set GPL -o OUT IN",
        "transform -o OUT -o TWO IN 0 flip-h",
        "resize -o OUT -o TWO IN 0 3 3",
        "resize -o OUT --anchor c --anchor n IN 0 3 3",
        "replace -o OUT -o TWO IN 0 PIC",
        "replace -o OUT --at 0,0 --at 0,0 IN 0 PIC",
        "render -o OUT -o TWO IN 0",
        "render -o OUT --scale 2 --scale 2 IN 0",
        "info --json --json IN",
        "replace-tile -o OUT -o TWO IN 0 0",
        "similar --max 3 --max 4 IN",
        "dedupe --near 1 --near 2 -o OUT IN",
        // an unknown option, a missing value, a value not among those allowed, a word too many or few
        "convert -o OUT IN",
        "dedupe --fast IN OUT",
        "merge IN IN -o",
        "import -o OUT --palette grey PIC",
        "render -o OUT --layers ground,sky IN 0",
        "render -o OUT --layers ground, IN 0",
        "transform -o OUT IN 0 spin",
        "convert IN OUT TWO",
        "merge -o OUT IN",
    };
    for (const char* c : cases) {
        const std::string line = words(c);
        SCOPED_TRACE(line);
        const Run r = run(line);
        EXPECT_EQ(r.status, 2);
        const std::string command = std::string(c).substr(0, std::string(c).find(' '));
        EXPECT_NE(r.err.find("usage: kptool " + command), std::string::npos) << r.err;
        EXPECT_EQ(slurp(m_out), "old");
        EXPECT_FALSE(std::filesystem::exists(path("two.kp")));
    }
}

// A number out of range is a failure in one line, the same one in every command: exit 1, OUT untouched.
TEST_F(KptoolArgs, ANumberOutOfRangeIsOneLineInEveryCommand) {
    m_out = put("out", {'o', 'l', 'd'});
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"export -o OUT IN -1", "no terrain -1"},
        {"export -o OUT IN 99999999999", "no terrain 99999999999"},
        {"transform -o OUT IN -1 flip-h", "no terrain -1"},
        {"transform -o OUT IN 99999999999 flip-h", "no terrain 99999999999"},
        {"resize -o OUT IN -1 3 3", "no terrain -1"},
        {"resize -o OUT IN 99999999999 3 3", "no terrain 99999999999"},
        {"replace -o OUT IN -1 PIC", "no terrain -1"},
        {"replace -o OUT IN 99999999999 PIC", "no terrain 99999999999"},
        {"render -o OUT IN -1", "no terrain -1"},
        {"render -o OUT IN 99999999999", "no terrain 99999999999"},
        {"resize -o OUT IN 0 0 3", "a terrain is 1 to 255 cells each way"},
        {"resize -o OUT IN 0 -1 3", "a terrain is 1 to 255 cells each way"},
        {"resize -o OUT IN 0 3 256", "a terrain is 1 to 255 cells each way"},
        {"resize -o OUT IN 0 3 99999999999", "a terrain is 1 to 255 cells each way"},
        {"resize -o OUT IN 0 99999999999999999999999 3", "a terrain is 1 to 255 cells each way"},
        {"replace -o OUT --at -1,0 IN 0 PIC", "reach past terrain 0"},
        {"replace -o OUT --at 0,99999999999 IN 0 PIC", "reach past terrain 0"},
        {"replace-tile -o OUT IN -1 0", "no tile -1"},
        {"replace-tile -o OUT IN 0 99999999999", "no tile 99999999999"},
        {"similar --max -1 IN", "--max is 0 to 1024 pixels"},
        {"similar --max 99999999999 IN", "--max is 0 to 1024 pixels"},
        {"dedupe --near 1025 -o OUT IN", "--near is 0 to 1024 pixels"},
        {"dedupe --near -1 IN OUT", "--near is 0 to 1024 pixels"},
    };
    for (const auto& c : cases) {
        const std::string line = words(c.line);
        SCOPED_TRACE(line);
        const Run r = run(line);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(slurp(m_out), "old");
    }
}

// What the parser lets through still runs: options in any place, a file named "-" is a file.
TEST_F(KptoolArgs, OptionsGoAnywhereAndALoneDashIsAFile) {
    m_out = path("out.kp");
    for (const char* c : {"resize IN 0 2 2 -o OUT --anchor c", "transform IN -o OUT 0 rotate-cw",
                          "render IN --scale 2 0 -o OUT --layers ground,grid"}) {
        const std::string line = words(c);
        SCOPED_TRACE(line);
        const Run r = run(line);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(std::filesystem::exists(m_out));
        std::filesystem::remove(m_out);
    }
    const Run dash = run("info -");
    EXPECT_EQ(dash.status, 1);
    EXPECT_NE(dash.err.find("kptool: -: "), std::string::npos) << dash.err;
}

} // namespace
