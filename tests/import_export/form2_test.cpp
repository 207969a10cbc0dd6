// The palette dialog: what it shows, and what reaches the palette it was given.

#include "import_export/form2.h"
#include "import_export/palette_file.h"
#include "import_export/picture_canvas.h"
#include "support/scripted_prompts.h"

#include <QTemporaryDir>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using kp::BuiltInPalette;
using kp::Form2;

// Every entry holds the same values, a pattern the tests compare against to show that the dialog
// has not yet written to its target.
kp::Palette untouched() {
    kp::Palette p{};
    p.fill({1, 2, 3, 4});
    return p;
}

// Runs the dialog modally and lets the given steps act on it once it is up.
template <typename Steps> int runDialog(Form2& dialog, Steps steps) {
    // The timer is queued before exec() starts and fires once the modal loop runs. Capturing steps
    // by reference holds because exec() blocks until the dialog ends. The steps must therefore
    // close or accept the dialog themselves, or exec() would not return and the test would hang.
    QTimer::singleShot(0, &dialog, [&] { steps(); });
    return dialog.exec();
}

TEST(Form2, OpensShowingHighlandAndEnterCopiesIt) {
    kp::Palette target = untouched();
    Form2 dialog(target);
    EXPECT_EQ(dialog.windowTitle(), "Select palette");
    EXPECT_TRUE(dialog.OpHL->isChecked());
    EXPECT_EQ(dialog.OpHL->text(), "Highland Palette");
    EXPECT_EQ(dialog.OpAC->text(), "Default palette");
    EXPECT_EQ(dialog.lblPalProm->text(),
              "Please select a more suitable palette. Default palette is not very good.");
    EXPECT_TRUE(dialog.cmdOK->isDefault());
    EXPECT_EQ(dialog.picPal->size(), QSize(80, 80));
    // Return goes to the dialog itself, not to a button, so acceptance depends on cmdOK being the
    // default button. No option is clicked first, which means the choice made at opening has to be
    // enough for the copy.
    const int result = runDialog(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Return); });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(target, kp::LoadBuiltInPalette(BuiltInPalette::Highland));
}

TEST(Form2, OnlyTheLastChoiceReachesThePaletteOnOk) {
    struct Case {
        const char* name;
        // Pointers to members let the table name the buttons before any dialog exists; each case
        // then applies them to its own dialog.
        std::vector<QRadioButton * Form2::*> clicks;
        bool ok;
        kp::Palette result;
    };
    const Case cases[] = {
        {"default", {&Form2::OpAC}, true, kp::LoadBuiltInPalette(BuiltInPalette::Std)},
        {"several",
         {&Form2::OpU, &Form2::OpAC, &Form2::OpD},
         true,
         kp::LoadBuiltInPalette(BuiltInPalette::Desert)},
        {"closed", {&Form2::OpU}, false, untouched()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kp::Palette target = untouched();
        Form2 dialog(target);
        runDialog(dialog, [&] {
            for (auto option : c.clicks) {
                // The click lands near the left edge, at half of the 20 pixel height, so it does
                // not depend on how wide the option's text is drawn.
                QTest::mouseClick(dialog.*option, Qt::LeftButton, {}, QPoint(6, 10));
                EXPECT_EQ(target, untouched()) << "nothing reaches the palette before OK";
            }
            // Both branches end the modal loop. Closing skips the copy, so the "closed" case
            // expects the target as it was, although OpU was chosen.
            if (c.ok)
                QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
            else
                dialog.close();
        });
        EXPECT_EQ(target, c.result);
    }
}

TEST(Form2, TheGridShowsEveryEntryAsAFiveByFiveSquare) {
    kp::Palette target{};
    Form2 dialog(target);
    // The dialog is not shown here: click() works without an event loop, and the grid image must
    // already be redrawn when it returns. The target is all zero, so the colours can come only
    // from the chosen palette.
    dialog.OpU->click();
    const kp::Palette urban = kp::LoadBuiltInPalette(BuiltInPalette::Urban);
    EXPECT_EQ(dialog.shownPalette(), urban);
    const QImage& grid = dialog.picPal->image();
    ASSERT_EQ(grid.size(), QSize(80, 80));
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            // Entries run left to right, 16 to a row, in squares of 5 pixels, which fills 80 x 80.
            // Pixel (12, 7) lies in column 12 / 5 = 2 and row 7 / 5 = 1, so it shows entry 1 * 16
            // + 2 = 18.
            const kp::PaletteEntry& e = urban[std::size_t(y / 5 * 16 + x / 5)];
            ASSERT_EQ(grid.pixel(x, y), qRgb(e.red, e.green, e.blue)) << x << "," << y;
        }
}

// The palette files' row: below the first 124 pixels, whose controls keep the places they had.
TEST(Form2, PaletteFileControlsSitBelowTheOthers) {
    kp::Palette target{};
    kptest::ScriptedPrompts prompts;
    Form2 dialog(target, nullptr, &prompts);
    // The lowest edge among these four is that of cmdOK, 90 + 26 = 116, which leaves them all
    // above the 124 where the file buttons may begin.
    EXPECT_EQ(dialog.OpHL->geometry(), QRect(8, 8, 128, 20));
    EXPECT_EQ(dialog.OpAC->geometry(), QRect(8, 92, 128, 20));
    EXPECT_EQ(dialog.cmdOK->geometry(), QRect(148, 90, 80, 26));
    EXPECT_EQ(dialog.picPal->geometry(), QRect(248, 8, 80, 80));
    EXPECT_EQ(dialog.cmdLoadPal->text(), "Load palette file...");
    EXPECT_EQ(dialog.cmdSavePal->text(), "Save palette file...");
    for (QWidget* w : {static_cast<QWidget*>(dialog.cmdLoadPal), static_cast<QWidget*>(dialog.cmdSavePal)}) {
        EXPECT_GE(w->geometry().top(), 124) << w->objectName().toStdString();
        EXPECT_TRUE(QRect(QPoint(), dialog.size()).contains(w->geometry())) << w->objectName().toStdString();
        EXPECT_TRUE(w->isEnabled());
    }
    // How tiles take a palette is asked where the open tileset's palette changes (the palette grid's
    // menu), not here: the dialog ends below its buttons.
    EXPECT_TRUE(dialog.findChildren<QRadioButton*>(QStringLiteral("OpKeepIdx")).isEmpty());
    EXPECT_TRUE(dialog.findChildren<QRadioButton*>(QStringLiteral("OpRemap")).isEmpty());
    EXPECT_EQ(dialog.height(), 158);

    kp::Palette other{};
    // A dialog built without prompts has no way to ask for a file name, so loading is disabled
    // instead of failing on a click.
    Form2 without(other);
    EXPECT_FALSE(without.cmdLoadPal->isEnabled());
}

TEST(Form2, LoadsAPaletteFileForOkAndSavesTheShownOne) {
    QTemporaryDir dir;
    kp::Palette file{};
    for (std::size_t k = 0; k < 256; ++k)
        file[k] = {std::uint8_t(k), std::uint8_t(255 - k), std::uint8_t(k / 2), 0};
    const std::string gpl = dir.filePath("in.gpl").toStdString();
    ASSERT_TRUE(kp::savePaletteFile(gpl, file).ok());
    const QString damaged = dir.filePath("damaged.act");
    {
        // The inner scope closes the file, so all 100 bytes are on disk before the dialog reads
        // it. That length fits no raw palette size, and the text does not start like a palette
        // file.
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(100, 'x'));
    }

    kp::Palette target = untouched();
    kptest::ScriptedPrompts prompts;
    // One open answer is used up per click on cmdLoadPal, in this order: the damaged file, the
    // good one, then an empty list that stands for cancelling.
    prompts.openAnswers = {{damaged}, {QString::fromStdString(gpl)}, {}};
    prompts.saveAnswers = {dir.filePath("out.act")};
    Form2 dialog(target, nullptr, &prompts);
    runDialog(dialog, [&] {
        dialog.cmdLoadPal->click(); // damaged: a message, the grid unchanged
        EXPECT_EQ(dialog.shownPalette(), kp::LoadBuiltInPalette(BuiltInPalette::Highland));
        dialog.cmdLoadPal->click();
        EXPECT_EQ(dialog.shownPalette(), file);
        // A loaded file is none of the built-in palettes, so no option may stay checked beside it.
        EXPECT_FALSE(dialog.OpHL->isChecked() || dialog.OpU->isChecked() || dialog.OpD->isChecked() ||
                     dialog.OpAC->isChecked());
        dialog.cmdLoadPal->click(); // cancelled: nothing changes
        EXPECT_EQ(dialog.shownPalette(), file);
        dialog.cmdSavePal->click();
        EXPECT_EQ(target, untouched()) << "nothing reaches the palette before OK";
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(target, file);
    // Three open dialogs, one error message and one save dialog make five. Cancelling and a
    // successful save add no message of their own.
    ASSERT_EQ(prompts.shown.size(), 5);
    EXPECT_EQ(prompts.shown[0].kind, "open");
    EXPECT_EQ(prompts.shown[0].dialog.kind, kp::FileKind::Palette);
    EXPECT_EQ(prompts.shown[1].kind, "ask");
    EXPECT_EQ(prompts.shown[1].message.icon, kp::PromptIcon::Error);
    EXPECT_TRUE(prompts.shown[1].message.text.contains("100 bytes")) << prompts.shown[1].message.text.toStdString();
    EXPECT_EQ(prompts.shown[4].kind, "save");
    kp::PaletteFile saved;
    // The target was still untouched when the file was saved, so finding the loaded colours here
    // proves that the shown palette was written, not the target.
    ASSERT_TRUE(kp::loadPaletteFile(dir.filePath("out.act").toStdString(), saved).ok());
    EXPECT_EQ(saved.format, kp::PaletteFormat::Act);
    EXPECT_EQ(saved.colours, file);
}

} // namespace
