/*
 * Saves a fixed run of seven bytes through several writer functions and looks at what stands at
 * the path afterwards. A fixture makes a fresh pair of folders, game and mods, so that a link and
 * its target can lie apart. Files reached through links are replaced behind the link, pipes and
 * devices are written in place, and folders and link loops are refused. Counting folder entries
 * after a save shows whether a temporary file was left.
 */
#include "document/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Returns the content byte for byte. A file that cannot be opened gives an empty vector, just like
// an empty file; for a pipe the read ends when the writing side is closed.
std::vector<std::uint8_t> fioBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the caller goes on.
void fioPut(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

// Counts the names directly in dir, including links that lead nowhere.
std::size_t fioEntries(const fs::path& dir) {
    return std::size_t(std::distance(fs::directory_iterator(dir), {}));
}

class FileIoTarget : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("kp_file_io_test_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The process id and test name keep tests that run side by side apart, but an earlier run
        // with the same id may have left files.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "game");
        fs::create_directories(m_dir / "mods");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
};

const std::vector<std::uint8_t> kFioNew = {'K', 'T', 'P', '0', 9, 8, 7};

// The three ways a save is asked for: bytes in memory, runs of them, and bytes made while written.
using FioWrite = std::function<kp::Status(const fs::path&)>;
const std::vector<std::pair<const char*, FioWrite>>& fioWriters() {
    static const std::vector<std::pair<const char*, FioWrite>> writers = {
        {"pieces",
         [](const fs::path& p) {
             const kp::ByteSpan pieces[] = {kp::ByteSpan(kFioNew).first(3), kp::ByteSpan(kFioNew).subspan(3)};
             return kp::writeFileAtomically(p, pieces, kp::Flush::ToDisk);
         }},
        {"file pieces",
         [](const fs::path& p) {
             const kp::FilePiece pieces[] = {kp::ByteSpan(kFioNew)};
             return kp::writeFileAtomically(p, pieces, kp::Flush::BySystem);
         }},
        {"produced",
         [](const fs::path& p) {
             // The producer passes on what write() returns, so that a failed write can reach the
             // caller's status.
             return kp::writeFileAtomically(p, [](const kp::ByteWriter& write) { return write(kFioNew); });
         }},
    };
    return writers;
}

TEST_F(FileIoTarget, ALinkIsWrittenThroughToItsTargetBesideIt) {
    struct Case {
        const char* name;
        bool targetExists;
        bool relative;
        bool chain; // a link to a link to the file
    };
    const Case cases[] = {
        {"absolute link", true, false, false},
        {"relative link", true, true, false},
        {"dangling link", false, false, false},
        {"dangling relative link", false, true, false},
        {"chain of links", true, true, true},
    };
    for (const auto& [writerName, write] : fioWriters()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(writerName) + ": " + c.name);
            const fs::path target = m_dir / "game" / "tiles.kp";
            const fs::path link = m_dir / "mods" / "tiles.kp";
            // The folders serve every round, and create_symlink() throws for a name that exists.
            // remove() takes away a link itself, not its target, and accepts a missing name.
            fs::remove(target);
            fs::remove(link);
            fs::remove(m_dir / "mods" / "middle.kp");
            if (c.targetExists) {
                fioPut(target, {1, 2, 3});
                fs::permissions(target, fs::perms(0640));
            }
            // A relative link is resolved from the folder it lies in, here mods, whatever the
            // current folder of the process is.
            const fs::path pointsTo = c.relative ? fs::path("../game/tiles.kp") : target;
            if (c.chain) {
                fs::create_symlink(pointsTo, m_dir / "mods" / "middle.kp");
                fs::create_symlink("middle.kp", link);
            } else {
                fs::create_symlink(pointsTo, link);
            }

            ASSERT_TRUE(write(link).ok());

            EXPECT_TRUE(fs::is_symlink(link));
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
            EXPECT_EQ(fioBytes(target), kFioNew);
            if (c.targetExists) {
                // The mask leaves the nine access bits. A target that did not exist has no mode to
                // keep, so none is checked for it.
                EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640));
            }
            // Nothing left behind in either folder.
            EXPECT_EQ(fioEntries(m_dir / "game"), 1u);
            EXPECT_EQ(fioEntries(m_dir / "mods"), c.chain ? 2u : 1u);
        }
    }
}

// A chain of links that never reaches a file names none: the save fails and every link stays a link,
// pointing where it did (before, the last link of the loop was replaced by a regular file).
TEST_F(FileIoTarget, ALinkLoopIsRefusedAndTheLinksStay) {
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links; // name -> what it points to
    } cases[] = {
        {"two links naming each other", {{"l1.kp", "l2.kp"}, {"l2.kp", "l1.kp"}}},
        {"a link to itself", {{"l1.kp", "l1.kp"}}},
        {"a loop through another folder", {{"l1.kp", "../game/l2.kp"}, {"../game/l2.kp", "../mods/l1.kp"}}},
    };
    std::vector<std::pair<const char*, FioWrite>> writers = fioWriters();
    writers.emplace_back("in batches", [](const fs::path& p) {
        return kp::writeFileAtomicallyInBatches(p, [](const kp::PieceWriter& write) {
            const kp::FilePiece piece = kp::ByteSpan(kFioNew);
            return write(std::span<const kp::FilePiece>(&piece, 1));
        });
    });
    for (const auto& [writerName, write] : writers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(writerName) + ": " + c.name);
            for (const auto& [name, to] : c.links) {
                fs::remove(m_dir / "mods" / name);
                fs::create_symlink(to, m_dir / "mods" / name);
            }

            const kp::Status s = write(m_dir / "mods" / "l1.kp");

            EXPECT_FALSE(s.ok());
            // Comparing the exact text keeps a failure for another reason, such as a missing
            // folder, from passing as a refused loop.
            EXPECT_EQ(s.error(), "too many levels of symbolic links");
            for (const auto& [name, to] : c.links) {
                EXPECT_TRUE(fs::is_symlink(fs::symlink_status(m_dir / "mods" / name))) << name;
                EXPECT_EQ(fs::read_symlink(m_dir / "mods" / name), fs::path(to)) << name;
            }
            // Both folders are added up because the third case keeps one of its links in game.
            EXPECT_EQ(fioEntries(m_dir / "mods") + fioEntries(m_dir / "game"), c.links.size())
                << "no temporary file left";
            for (const auto& [name, to] : c.links)
                fs::remove(m_dir / "mods" / name);
        }
    }
}

TEST_F(FileIoTarget, APipeIsWrittenStraightThroughAndStaysAPipe) {
    for (const auto& [writerName, write] : fioWriters()) {
        SCOPED_TRACE(writerName);
        const fs::path pipe = m_dir / "game" / "pipe";
        fs::remove(pipe);
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        std::vector<std::uint8_t> received;
        // Opening a named pipe for writing waits until somebody opens it for reading, so the
        // reader needs its own thread. No ASSERT may stand between here and join(): leaving with
        // the thread unjoined would end the process through std::terminate.
        std::thread reader([&] { received = fioBytes(pipe); });

        const kp::Status s = write(pipe);
        reader.join();

        EXPECT_TRUE(s.ok()) << s.error();
        EXPECT_EQ(received, kFioNew);
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
        EXPECT_EQ(fioEntries(m_dir / "game"), 1u);
    }
}

// /dev/stdout and /proc/self/fd/N lead to a pipe that has no name of its own.
TEST_F(FileIoTarget, AnOpenPipeReachedThroughProcIsWrittenStraightThrough) {
    for (const auto& [writerName, write] : fioWriters()) {
        SCOPED_TRACE(writerName);
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        const fs::path named = "/proc/self/fd/" + std::to_string(ends[1]);
        // No reader thread is needed here: the read end is already open and seven bytes fit into
        // the pipe's buffer, so the write does not wait.
        const kp::Status s = write(named);
        ::close(ends[1]);
        std::vector<std::uint8_t> received(64);
        // With the write end closed, a pipe that got nothing returns 0 instead of waiting. One
        // call takes all the bytes, even if they were written in several pieces.
        const ssize_t n = ::read(ends[0], received.data(), received.size());
        ::close(ends[0]);
        EXPECT_TRUE(s.ok()) << s.error();
        // read() gives -1 on failure, which must not turn into a huge size.
        received.resize(std::size_t(std::max<ssize_t>(n, 0)));
        EXPECT_EQ(received, kFioNew);
    }
}

TEST_F(FileIoTarget, ADeviceIsWrittenStraightThroughAndAFailingOneSaysSo) {
    struct Case {
        const char* name;
        unsigned minor; // of the memory devices: 3 is null, 7 is full
        bool link;      // reached through a symbolic link
        bool succeeds;
    };
    const Case cases[] = {
        {"null", 3, false, true},
        {"null through a link", 3, true, true},
        {"full", 7, false, false},
    };
    for (const auto& [writerName, write] : fioWriters()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(writerName) + ": " + c.name);
            const fs::path device = m_dir / "game" / "device";
            const fs::path link = m_dir / "mods" / "device";
            fs::remove(device);
            fs::remove(link);
            // Making device nodes needs a privilege that a test run may lack. GTEST_SKIP leaves
            // the whole test, not just this case.
            if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, c.minor)) != 0)
                GTEST_SKIP() << "device nodes cannot be made here";
            if (c.link)
                fs::create_symlink(device, link);

            const kp::Status s = write(c.link ? link : device);

            // The null device accepts everything, while the full device refuses writes for lack of
            // space, so its failure appears only once bytes are written.
            EXPECT_EQ(s.ok(), c.succeeds) << s.error();
            if (!c.succeeds) {
                EXPECT_NE(s.error().find("special file"), std::string::npos) << s.error();
            }
            EXPECT_TRUE(fs::is_character_file(fs::symlink_status(device)));
            EXPECT_EQ(fioEntries(m_dir / "game"), 1u);
        }
    }
}

TEST_F(FileIoTarget, AFolderIsNeverReplaced) {
    const fs::path folder = m_dir / "game" / "folder.kp";
    fs::create_directories(folder);
    // The file inside shows whether the folder was emptied or replaced. The folder is not made
    // anew between writers, since each refusal must leave it as it was.
    fioPut(folder / "inside", {1});
    for (const auto& [writerName, write] : fioWriters()) {
        SCOPED_TRACE(writerName);
        EXPECT_FALSE(write(folder).ok());
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_EQ(fioBytes(folder / "inside"), std::vector<std::uint8_t>{1});
        EXPECT_EQ(fioEntries(m_dir / "game"), 1u);
    }
}

} // namespace
