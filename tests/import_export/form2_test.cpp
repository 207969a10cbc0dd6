// The palette dialog: what it shows, and what reaches the palette it was given.

#include "import_export/form2.h"
#include "import_export/picture_canvas.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using kp::BuiltInPalette;
using kp::Form2;

kp::Palette untouched() {
    kp::Palette p{};
    p.fill({1, 2, 3, 4});
    return p;
}

// Runs the dialog modally and lets the given steps act on it once it is up.
template <typename Steps> int runDialog(Form2& dialog, Steps steps) {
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
    const int result = runDialog(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Return); });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(target, kp::LoadBuiltInPalette(BuiltInPalette::Highland));
}

TEST(Form2, OnlyTheLastChoiceReachesThePaletteOnOk) {
    struct Case {
        const char* name;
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
                QTest::mouseClick(dialog.*option, Qt::LeftButton, {}, QPoint(6, 10));
                EXPECT_EQ(target, untouched()) << "nothing reaches the palette before OK";
            }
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
    dialog.OpU->click();
    const kp::Palette urban = kp::LoadBuiltInPalette(BuiltInPalette::Urban);
    EXPECT_EQ(dialog.shownPalette(), urban);
    const QImage& grid = dialog.picPal->image();
    ASSERT_EQ(grid.size(), QSize(80, 80));
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            const kp::PaletteEntry& e = urban[std::size_t(y / 5 * 16 + x / 5)];
            ASSERT_EQ(grid.pixel(x, y), qRgb(e.red, e.green, e.blue)) << x << "," << y;
        }
}

} // namespace
