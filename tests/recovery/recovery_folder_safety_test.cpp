// What the recovery folder may hold besides copies an editor wrote: links (to a device, a pipe, a copy
// elsewhere, nowhere), pipes and copies too large to be a tileset. Each is refused without being read,
// said in the "Recover" message and put aside under "damaged/" as the entry it is.

#include "editor/recovery_offer.h"
#include "document/kp_reader.h"
#include "recovery/recovery_copy.h"
#include "recovery/recovery_store.h"
#include "support/app_fixture.h"
#include "support/scripted_prompts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

TEST(RecoveryFolderSafety, OnlyRegularFilesAreReadAndOthersArePutAside) {
    QTemporaryDir dir;
    const fs::path root = QFile::encodeName(dir.path()).toStdString();
    const fs::path folder = root / "recovery";
    fs::create_directories(folder);
    // A copy that would be read back well, outside the folder.
    kp::KpDocument doc;
    ASSERT_TRUE(kp::readKp(kptest::brixFile(kptest::fixtureSpec(1)), doc).ok());
    std::vector<std::uint8_t> good;
    ASSERT_TRUE(kp::encodeRecoveryCopy(doc, 5, good).ok());
    const fs::path outside = root / "elsewhere.kprecovery";
    std::ofstream(outside, std::ios::binary).write(reinterpret_cast<const char*>(good.data()), long(good.size()));
    ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);

    enum class Make { Link, Pipe, Sparse };
    struct Case {
        const char* name;
        Make make;
        fs::path pointsTo;
        const char* why;
        fs::file_type kept; // what damaged/ then holds under the copy's name
    };
    const Case cases[] = {
        {"link to /dev/zero", Make::Link, "/dev/zero", "not a regular file", fs::file_type::symlink},
        {"link to a pipe", Make::Link, root / "pipe", "not a regular file", fs::file_type::symlink},
        {"link to a copy outside the folder", Make::Link, outside, "not a regular file", fs::file_type::symlink},
        {"dangling link", Make::Link, root / "gone", "not a regular file", fs::file_type::symlink},
        {"pipe", Make::Pipe, {}, "not a regular file", fs::file_type::fifo},
        {"sparse 3 GB", Make::Sparse, {}, "larger than any tileset", fs::file_type::regular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "0000-" + std::to_string(&c - cases) + ".kprecovery";
        const fs::path copy = folder / name;
        switch (c.make) {
        case Make::Link:
            fs::create_symlink(c.pointsTo, copy);
            break;
        case Make::Pipe:
            ASSERT_EQ(::mkfifo(copy.c_str(), 0600), 0);
            break;
        case Make::Sparse:
            std::ofstream(copy, std::ios::binary).write(reinterpret_cast<const char*>(good.data()), long(good.size()));
            fs::resize_file(copy, std::uintmax_t(3) << 30);
            break;
        }

        kp::RecoveryStore store(QFile::decodeName(folder.c_str()));
        ASSERT_TRUE(store.open());
        kptest::ScriptedPrompts prompts;
        EXPECT_FALSE(kp::offerAbandonedCopies(store, prompts));
        ASSERT_EQ(prompts.shown.size(), 1);
        const kp::PromptMessage& told = prompts.shown[0].message;
        EXPECT_EQ(told.title, QStringLiteral("Recover"));
        EXPECT_TRUE(told.text.contains(QLatin1String(c.why))) << told.text.toStdString();
        EXPECT_FALSE(fs::exists(fs::symlink_status(copy))) << "never offered again";
        EXPECT_EQ(fs::symlink_status(folder / "damaged" / name).type(), c.kept);
        store.close();
    }
    // Nothing outside the folder was touched.
    EXPECT_EQ(kptest::fileBytes(QFile::decodeName(outside.c_str())), good);
    EXPECT_TRUE(fs::is_fifo(root / "pipe"));
}

} // namespace
