// Pictures that must be refused: damaged PNG files, files whose chunks claim more than they hold, and
// paths that are not regular files, through every reader (the streamed import, the whole decode, the
// replace's reader and the reader of pictures held in memory).

#include "import_export/bitmap_import.h"
#include "pictures/picture_loader.h"
#include "support/png_files.h"
#include "support/recording_host.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using kptest::PngDamage;

std::uint32_t safetyColourAt(int x, int y) {
    return std::uint32_t(x * 7 % 256) << 16 | std::uint32_t(y * 5 % 256) << 8 | std::uint32_t((x + y) % 256);
}

// Decodes every picture whole, as the editor does while it shows the picture being cut.
struct SafetyShowingHost final : kp::ImportHost {
    QList<kp::PromptMessage> failures;
    void setCaption(const QString&) override {}
    bool turn() override { return true; }
    void tell(const kp::PromptMessage&) override {}
    bool showsPicture() const override { return true; }
    bool pictureFailed(const QString&, const kp::PromptMessage& message) override {
        failures << message;
        return true;
    }
    void decidePalette(kp::KpDocument& doc, const kp::Picture&) override {
        doc.palette() = kp::LoadBuiltInPalette(kp::BuiltInPalette::Std);
    }
};

class PictureSafety : public ::testing::Test {
protected:
    QString put(const QString& name, const std::vector<std::uint8_t>& bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return path;
    }
    QTemporaryDir m_dir;
};

TEST_F(PictureSafety, ADamagedPngIsRefusedByEveryReaderNeverImportedAsSeeThrough) {
    struct Case {
        const char* name;
        PngDamage damage;
    };
    const Case cases[] = {
        {"whole", PngDamage::None},
        {"wrong checksum of the picture data", PngDamage::ChecksumOfPictureData},
        {"wrong filter byte", PngDamage::FilterByte},
        {"broken compressed data", PngDamage::CompressedData},
        {"one row too few", PngDamage::TooFewRows},
        {"a text chunk claiming 2 GB", PngDamage::TextClaimsTwoGigabytes},
    };
    const QString failed = QStringLiteral("Failed to load the picture file.");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool whole = c.damage == PngDamage::None;
        const std::vector<std::uint8_t> bytes = kptest::rgbPngFile(96, 70, safetyColourAt, c.damage);
        const QString path = put(QStringLiteral("picture.png"), bytes);

        kp::KpDocument streamed;
        kptest::RecordingHost quiet;
        EXPECT_EQ(kp::importPictures(streamed, {path}, quiet), whole ? 1 : 0);
        kp::KpDocument decoded;
        SafetyShowingHost showing;
        EXPECT_EQ(kp::importPictures(decoded, {path}, showing), whole ? 1 : 0);
        for (const QList<kp::PromptMessage>& failures : {quiet.failures, showing.failures}) {
            ASSERT_EQ(failures.size(), whole ? 0 : 1);
            if (!whole) {
                EXPECT_EQ(failures[0].text, failed);
            }
        }
        EXPECT_EQ(streamed.terrainCount(), whole ? 1 : 0);
        EXPECT_EQ(streamed.tileCount(), whole ? 3 * 3 : 0) << "nothing of a refused picture stays";
        if (whole) {
            EXPECT_EQ(streamed.terrains, decoded.terrains);
            EXPECT_TRUE(std::equal(streamed.tiles.begin(), streamed.tiles.end(), decoded.tiles.begin(),
                                   decoded.tiles.end()));
        }

        QImage asIs;
        const std::optional<kp::PromptMessage> replace = kp::loadPictureAsIs(path, asIs);
        EXPECT_EQ(bool(replace), !whole);
        QImage inMemory;
        const std::optional<kp::PromptMessage> pasted = kp::decodePictureBytes(
            QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), inMemory);
        EXPECT_EQ(bool(pasted), !whole);
        if (whole) {
            EXPECT_EQ(asIs.size(), QSize(96, 70));
            EXPECT_EQ(inMemory.pixel(95, 69) & 0xFFFFFFu, safetyColourAt(95, 69));
        } else {
            EXPECT_EQ(replace->text, failed);
            EXPECT_EQ(pasted->text, failed);
        }
    }
}

TEST_F(PictureSafety, APathThatIsNotARegularFileIsRefusedWithoutWaitingOnIt) {
    namespace fs = std::filesystem;
    const fs::path folder = QFile::encodeName(m_dir.path()).toStdString();
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const fs::path good = QFile::encodeName(put(QStringLiteral("good.png"), kptest::rgbPngFile(8, 8, safetyColourAt)))
                              .toStdString();
    struct Case {
        const char* name;
        fs::path pointsTo; // what the picture's name is a link to; empty: the pipe itself
    };
    const Case cases[] = {
        {"pipe.png", {}},
        {"pipe.bmp", {}},
        {"link-to-pipe.png", folder / "pipe"},
        {"zero.png", "/dev/zero"},
        {"zero.bmp", "/dev/zero"},
        {"folder.png", folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / c.name;
        if (c.pointsTo.empty())
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else
            fs::create_symlink(c.pointsTo, path);
        const QString name = QFile::decodeName(path.c_str());
        for (bool stream : {false, true}) {
            kp::Picture picture;
            const std::optional<kp::PromptMessage> refused = kp::loadPicture(name, picture, stream);
            ASSERT_TRUE(refused);
            EXPECT_TRUE(refused->text.contains(QStringLiteral("not a regular file"))) << refused->text.toStdString();
        }
        QImage asIs;
        const std::optional<kp::PromptMessage> refused = kp::loadPictureAsIs(name, asIs);
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->text.contains(QStringLiteral("not a regular file")));
        kp::KpDocument doc;
        kptest::RecordingHost host;
        EXPECT_EQ(kp::importPictures(doc, {name, QFile::decodeName(good.c_str())}, host), 1)
            << "the run goes on with the next picture";
        EXPECT_EQ(host.failures.size(), 1);
    }
}

} // namespace
