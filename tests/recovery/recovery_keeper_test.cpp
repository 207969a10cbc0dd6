// When the keeper takes its copies: within its delay of the first unsaved change, not pushed back by
// later ones, and not in the middle of a change.

#include "support/app_fixture.h"
#include "document/kp_reader.h"
#include "recovery/recovery_keeper.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(RecoveryKeeper, CopiesWithinItsDelayOfTheFirstChangeAndDropsTheCopyWhenSaved) {
    QTemporaryDir dir;
    kp::KpDocument doc;
    ASSERT_TRUE(kp::readKp(kptest::brixFile(kptest::fixtureSpec()), doc).ok());
    bool changing = false;
    kp::RecoveryKeeper keeper(dir.filePath(QStringLiteral("recovery")),
                              [&]() -> std::optional<kp::KpDocument> {
                                  if (changing)
                                      return std::nullopt;
                                  return doc;
                              });
    ASSERT_TRUE(keeper.isActive());
    const QString copy = keeper.store().ownCopyPath();

    keeper.documentChanged(doc);
    EXPECT_FALSE(keeper.copyDue()) << "nothing to keep while the document is unmodified";

    doc.modified = true;
    keeper.documentChanged(doc);
    ASSERT_TRUE(keeper.copyDue());
    const int first = keeper.msUntilCopy();
    EXPECT_LE(first, kp::RecoveryKeeper::kDelayMs);
    QTest::qWait(30);
    keeper.documentChanged(doc);
    EXPECT_LT(keeper.msUntilCopy(), first) << "a later change must not push the copy back";
    keeper.waitForWorker();
    EXPECT_FALSE(QFile::exists(copy)) << "the copy waits for its time";

    // Due while a change is still under way: it comes once the change is over.
    changing = true;
    QTest::qWait(keeper.msUntilCopy() + 50);
    keeper.waitForWorker();
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(keeper.copyDue());
    changing = false;
    QTRY_VERIFY_WITH_TIMEOUT(!keeper.copyDue(), 5000);
    keeper.waitForWorker();
    EXPECT_TRUE(QFile::exists(copy));

    doc.modified = false; // saved
    keeper.documentChanged(doc);
    keeper.waitForWorker();
    EXPECT_FALSE(QFile::exists(copy));
}

} // namespace
