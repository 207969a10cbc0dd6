// The recovery copy's file layout, read back with the same care as a KP file.

#include "support/app_fixture.h"
#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "recovery/recovery_copy.h"

#include <gtest/gtest.h>

namespace {

kp::KpDocument sampleDocument(const char* path) {
    kp::KpDocument doc;
    const std::vector<std::uint8_t> file = kptest::brixFile(kptest::fixtureSpec(1));
    // EXPECT, not ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns one.
    EXPECT_TRUE(kp::readKp(file, doc).ok());
    doc.filePath = path;
    doc.modified = true;
    return doc;
}

// Encoding both documents and comparing the bytes stands in for a field-by-field comparison.
std::vector<std::uint8_t> kpBytes(const kp::KpDocument& doc) {
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(kp::encodeKp(doc, out).ok());
    return out;
}

TEST(RecoveryCopy, GivesBackTheSavedBytesThePathAndTheTime) {
    // The empty path is a document never saved: it must come back empty, not turned into the
    // current folder.
    for (const char* path : {"/some/where/tiles.kp", ""}) {
        const kp::KpDocument doc = sampleDocument(path);
        std::vector<std::uint8_t> copy;
        ASSERT_TRUE(kp::encodeRecoveryCopy(doc, 1'700'000'000'123, copy).ok());

        kp::RecoveryHeader header;
        kp::KpDocument back;
        const kp::Status s = kp::decodeRecoveryCopy(copy, header, back);
        ASSERT_TRUE(s.ok()) << s.error();
        EXPECT_EQ(header.documentPath, path);
        // The time needs more than 32 bits, so a field cut to 32 would show here.
        EXPECT_EQ(header.takenAtMs, 1'700'000'000'123);
        EXPECT_EQ(back.filePath, std::filesystem::path(path));
        EXPECT_TRUE(back.modified);
        EXPECT_TRUE(back.loaded);
        EXPECT_EQ(kpBytes(back), kpBytes(doc));
    }
}

// The editor that reads the copy back may start in another folder.
TEST(RecoveryCopy, KeepsARelativePathAsAnAbsoluteOne) {
    std::vector<std::uint8_t> copy;
    ASSERT_TRUE(kp::encodeRecoveryCopy(sampleDocument("here/tiles.kp"), 1, copy).ok());
    kp::RecoveryHeader header;
    kp::KpDocument back;
    ASSERT_TRUE(kp::decodeRecoveryCopy(copy, header, back).ok());
    // The file need not exist; the path is only joined to the folder the test runs in.
    EXPECT_EQ(back.filePath, std::filesystem::current_path() / "here/tiles.kp");
    EXPECT_EQ(header.documentPath, back.filePath.native());
}

TEST(RecoveryCopy, RefusesEveryDamagedCopyAndSaysWhy) {
    std::vector<std::uint8_t> good;
    ASSERT_TRUE(kp::encodeRecoveryCopy(sampleDocument("/a.kp"), 42, good).ok());
    // Magic, time, path length, the 5 bytes of "/a.kp" and the tileset length, 33 bytes in all. So
    // the time is at 8 to 15, the path length at 16 to 19, the path at 20 to 24 and the tileset
    // length at 25 to 32. A sample path of another length would shift the offsets used below.
    const std::size_t kpStart = 8 + 8 + 4 + 5 + 8;
    const auto with = [&](auto change) {
        // Each case damages its own copy of the good bytes, so no change carries over to the next.
        std::vector<std::uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* says;
    } cases[] = {
        {"empty", {}, "not a recovery copy"},
        {"wrong magic", with([](auto& b) { b[7] = '2'; }), "not a recovery copy"},
        {"cut inside the time", with([](auto& b) { b.resize(12); }), "ends inside its header"},
        {"path longer than the file", with([](auto& b) {
             // The length becomes at least 65535 in either byte order.
             b[16] = 0xff;
             b[17] = 0xff;
         }),
         "file name is cut off"},
        {"cut inside the path", with([](auto& b) { b.resize(22); }), "file name is cut off"},
        {"cut inside the KP length", with([](auto& b) { b.resize(kpStart - 3); }), "ends inside its header"},
        {"tileset cut short", with([](auto& b) { b.resize(b.size() - 100); }), "bytes of tileset where"},
        {"bytes after the tileset", with([](auto& b) { b.push_back(0); }), "bytes of tileset where"},
        {"tileset not a KP file", with([=](auto& b) { b[kpStart] = 'X'; }), "its tileset cannot be read"},
    };
    for (const auto& c : cases) {
        kp::RecoveryHeader header;
        // Starts out filled, so the checks below prove that a refused copy empties the document
        // rather than leaving the old content. That includes the last case, where the path was
        // intact and only the tileset fails.
        kp::KpDocument doc = sampleDocument("/keep.kp");
        const kp::Status s = kp::decodeRecoveryCopy(c.bytes, header, doc);
        ASSERT_FALSE(s.ok()) << c.name;
        // Matches a part of the message, so each case must fail for its own reason and not at some
        // earlier check.
        EXPECT_NE(s.error().find(c.says), std::string::npos) << c.name << ": " << s.error();
        EXPECT_EQ(doc.terrainCount(), 0) << c.name;
        EXPECT_TRUE(doc.filePath.empty()) << c.name;
        EXPECT_FALSE(doc.modified) << c.name;
    }
}

} // namespace
