#pragma once

// Runs the built kptool as a user would, in a temporary folder of its own, for the tests of its
// commands.

#include "support/file_contents.h"
#include "support/kp_bytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace kptest {

class KptoolProcess : public ::testing::Test {
public:
    struct Run {
        int status;
        std::string err;
    };

    // kptool with the words of args (split by the shell); its standard output is dropped.
    Run run(const std::string& args) {
        const std::string command =
            std::string(KPTOOL_PATH) + " " + args + " >/dev/null 2>'" + path("err") + "'";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(path("err"))};
    }
    std::string path(const std::string& name) const {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path(name);
    }
    // A failure: exit 1 and one line on stderr that names the file.
    void expectOneLineNaming(const Run& r, const std::string& file) {
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }

    QTemporaryDir m_dir;
};

} // namespace kptest
