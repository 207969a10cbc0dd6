// What the editor keeps across runs in its settings: the recent files of the Open button's menu, and
// the sizes and places of its windows with the splitter, zoom, layer toggles and pen width. Each "run"
// is a main window of its own over the same settings file.

#include "canvas/block_edit_frame.h"
#include "editor/form1.h"
#include "editor/menu_push_button.h"
#include "editor/recent_files.h"
#include "editor/status_bar.h"
#include "editor/window_memory.h"
#include "pixel_edit/edit_terran_frame.h"
#include "support/app_fixture.h"
#include "support/scripted_prompts.h"
#include "tile_bank/tiles_window.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// -- RecentFiles, without widgets

class RecentFilesList : public ::testing::Test {
protected:
    // Gives the full path of a name in the test's folder. The file itself is made, empty, only
    // when create is true, so a test can also name a file that does not exist.
    QString file(const QString& name, bool create = true) {
        const QString path = m_dir.filePath(name);
        if (create) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
        }
        return path;
    }
    QString settingsFile() const { return m_dir.filePath(QStringLiteral("settings.ini")); }
    QTemporaryDir m_dir;
};

TEST_F(RecentFilesList, NewestFirstOnceEachAndTenAtMost) {
    kp::RecentFiles recent;
    struct Step {
        const char* add;
        QStringList want;
    };
    // Adding a path that is already listed moves it to the front instead of listing it twice.
    // Neither "sub" nor the files are created, so "sub/../b.kp" has to be matched by its text
    // alone.
    const Step steps[] = {
        {"a.kp", {"a.kp"}},
        {"b.kp", {"b.kp", "a.kp"}},
        {"a.kp", {"a.kp", "b.kp"}},
        {"sub/../b.kp", {"b.kp", "a.kp"}}, // the same file by another path
        {"c.kp", {"c.kp", "b.kp", "a.kp"}},
    };
    for (const Step& step : steps) {
        recent.add(file(QString::fromLatin1(step.add), false));
        QStringList want;
        for (const QString& name : step.want)
            want.append(m_dir.filePath(name));
        EXPECT_EQ(recent.paths(), want) << step.add;
    }
    // Twelve more files, n0 to n11, push out the three from the steps and then the two oldest of
    // their own, which leaves n11 down to n2.
    for (int i = 0; i < 12; ++i)
        recent.add(file(QStringLiteral("n%1.kp").arg(i), false));
    ASSERT_EQ(recent.paths().size(), kp::RecentFiles::kMaxFiles);
    EXPECT_EQ(recent.paths().front(), m_dir.filePath("n11.kp"));
    EXPECT_EQ(recent.paths().back(), m_dir.filePath("n2.kp"));
    recent.add(QString());
    EXPECT_EQ(recent.paths().size(), kp::RecentFiles::kMaxFiles);
    recent.clear();
    EXPECT_TRUE(recent.paths().isEmpty());
}

TEST_F(RecentFilesList, EntriesNameTheFileShowItsFolderAndWhetherItIsThere) {
    kp::RecentFiles recent;
    // Added first, so it comes second in the list; it is never created on disk and must still be
    // listed, only marked as not there.
    recent.add(file("gone.kp", false));
    recent.add(file("here.kp"));
    const QList<kp::RecentFiles::Entry> entries = recent.entries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, "here.kp");
    EXPECT_EQ(entries[0].folder, QDir::toNativeSeparators(m_dir.path()));
    EXPECT_TRUE(entries[0].exists);
    EXPECT_EQ(entries[1].name, "gone.kp");
    EXPECT_FALSE(entries[1].exists);
    EXPECT_EQ(kp::RecentFiles::clearText(), "Clear recent files");
}

TEST_F(RecentFilesList, TheListOutlivesTheRun) {
    {
        // The block ends the first run: the list goes before the settings it points to, and the
        // settings are written out as they are destroyed.
        QSettings settings(settingsFile(), QSettings::IniFormat);
        kp::RecentFiles recent(&settings);
        recent.add(file("one.kp"));
        recent.add(file("two.kp"));
    }
    QSettings settings(settingsFile(), QSettings::IniFormat);
    kp::RecentFiles next(&settings);
    EXPECT_EQ(next.paths(), QStringList({m_dir.filePath("two.kp"), m_dir.filePath("one.kp")}));
    next.clear();
    // Reads through the same QSettings object, so it shows that clear() emptied the stored list as
    // well as the one in memory.
    kp::RecentFiles third(&settings);
    EXPECT_TRUE(third.paths().isEmpty());
}

// -- fitsScreens

TEST(WindowMemoryFit, APlaceIsUsedOnlyWhenItLiesWhollyOnOneScreen) {
    // Two screens side by side, the second one smaller, so that a window can lie inside the
    // desktop and still on neither screen alone.
    const QList<QRect> screens = {QRect(0, 0, 1280, 1024), QRect(1280, 0, 800, 600)};
    struct Case {
        QRect frame;
        bool fits;
    };
    const Case cases[] = {
        {QRect(100, 100, 864, 498), true},
        {QRect(1300, 10, 700, 500), true},
        {QRect(1000, 10, 700, 500), false},   // across the two screens
        {QRect(5000, 5000, 400, 300), false}, // where a screen used to be
        {QRect(-20, 10, 400, 300), false},
        {QRect(0, 0, 1400, 1100), false}, // larger than the screen
        {QRect(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kp::fitsScreens(c.frame, screens), c.fits) << c.frame.x() << "," << c.frame.y();
    // With no screens there is nothing to fit on, so even a small frame is refused.
    EXPECT_FALSE(kp::fitsScreens(QRect(0, 0, 10, 10), {}));
}

// -- Form1 over the settings, run after run

class WindowMemoryRuns : public ::testing::Test {
protected:
    // One run of the program: a new window over the same settings file. The window of the run
    // before should be gone by then, so that its settings are written.
    std::unique_ptr<kp::Form1> run(const QStringList& arguments = {QStringLiteral("kpstudio")}) {
        auto prompts = std::make_unique<kptest::ScriptedPrompts>();
        // The plain pointer is kept before ownership moves into the form. It belongs to the latest
        // run and must not be used once that form is destroyed.
        m_prompts = prompts.get();
        auto form = std::make_unique<kp::Form1>(std::move(prompts));
        // The settings are handed over before startUp, so that the start can already read them.
        form->rememberIn(std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat));
        form->startUp(arguments);
        QApplication::processEvents();
        return form;
    }
    QString settingsFile() const { return m_dir.filePath(QStringLiteral("kpstudio.ini")); }
    QString fixture(const char* name) {
        return QString::fromStdString(kptest::writeFixture(
            m_dir, name, kptest::withFixturePalette(kptest::brixFile(kptest::fixtureSpec()))));
    }
    // Drags the splitter between the list and the editing area by dx pixels.
    static void dragSplitter(kp::Form1& form, int dx) {
        // The splitter is driven by mouse events sent straight to this widget, with no real
        // pointer and no press event.
        QWidget* gang = kptest::picGang(form);
        const auto send = [gang](QPointF at, Qt::MouseButtons held) {
            QMouseEvent e(QEvent::MouseMove, at, gang->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
            QApplication::sendEvent(gang, &e);
        };
        // A move without a button at x 4 comes first, then one with the left button held at 4 +
        // dx. With dx 40 the splitter goes from 216 to 256.
        send(QPointF(4, 100), Qt::NoButton);
        send(QPointF(4 + dx, 100), Qt::LeftButton);
    }

    QTemporaryDir m_dir;
    kptest::ScriptedPrompts* m_prompts = nullptr;
};

// Each test gets a fresh temporary folder, so no settings file exists yet and these are the
// defaults.
TEST_F(WindowMemoryRuns, TheFirstStartLooksAsAlways) {
    auto form = run();
    EXPECT_EQ(form->frameGeometry().size(), QSize(864, 498));
    EXPECT_EQ(form->state().splitterLeft, 216);
    EXPECT_EQ(form->state().zoom, 1);
    EXPECT_TRUE(kptest::ckShowGround(*form)->isChecked());
    EXPECT_TRUE(kptest::ckShowTop(*form)->isChecked());
    EXPECT_FALSE(kptest::ckShowAttr(*form)->isChecked());
    EXPECT_FALSE(kptest::ckShowGrid(*form)->isChecked());
    EXPECT_EQ(kptest::frmEditTerran(*form)->HSPenWidth->value(), 1);
}

// Changes the window through its own controls, closes it, and expects a second window over the
// same file to come up the same.
TEST_F(WindowMemoryRuns, TheNextRunStartsAsTheLastOneWasLeft) {
    {
        auto form = run();
        form->setGeometry(40, 30, 700, 450);
        form->views().setZoom(2);
        kptest::ckShowGrid(*form)->click();
        kptest::ckShowTop(*form)->click();
        kptest::frmEditTerran(*form)->HSPenWidth->setValue(5);
        dragSplitter(*form, 40);
        // Makes sure the drag took effect; otherwise the second run could not show whether the
        // place was kept.
        ASSERT_EQ(form->state().splitterLeft, 256);
        kptest::frmTiles(*form)->open(*form);
        kptest::frmTiles(*form)->setGeometry(60, 70, 480, 400);
        // Hidden before the main window closes, so the next run must remember its place without
        // showing it.
        kptest::frmTiles(*form)->hide();
        EXPECT_TRUE(form->close());
    }
    // The first form and its settings were destroyed with the block above, so this one can only
    // know what was written to the file.
    auto form = run();
    EXPECT_EQ(form->geometry(), QRect(40, 30, 700, 450));
    EXPECT_EQ(form->state().zoom, 2);
    EXPECT_EQ(kptest::staMain(*form)->cbZoom->currentText(), "200%");
    EXPECT_TRUE(kptest::ckShowGrid(*form)->isChecked());
    EXPECT_FALSE(kptest::ckShowTop(*form)->isChecked());
    EXPECT_FALSE(form->state().layers.top);
    EXPECT_TRUE(form->state().layers.grid);
    EXPECT_EQ(kptest::frmEditTerran(*form)->HSPenWidth->value(), 5);
    // The pen width lives both in the control and in the state used for drawing, and both must be
    // restored.
    EXPECT_EQ(form->state().pixelEdit.colours.penWidth, 5);
    EXPECT_EQ(form->state().splitterLeft, 256);
    EXPECT_EQ(kptest::picGang(*form)->x(), 256);
    EXPECT_FALSE(kptest::frmTiles(*form)->isVisible());
    // The Tiles window stays hidden until asked for, so its remembered place is checked after the
    // button has opened it.
    kptest::frmBlockEdit(*form)->cmdTiles->click();
    EXPECT_EQ(kptest::frmTiles(*form)->geometry(), QRect(60, 70, 480, 400));
}

TEST_F(WindowMemoryRuns, WhatNoLongerFitsIsIgnored) {
    {
        // This run saves valid values first, so that the keys overwritten below are ones the
        // editor has used, and a default found later means that a bad value was refused.
        auto form = run();
        form->setGeometry(40, 30, 700, 450);
        form->views().setZoom(4);
        dragSplitter(*form, 300);
        EXPECT_TRUE(form->close());
    }
    {
        // The screen the window was on is gone, the zoom is not one of the editor's, the splitter lies
        // beyond the window.
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.setValue("window/frame", QRect(5000, 5000, 700, 450));
        settings.setValue("view/zoom", 3);
        settings.setValue("view/splitter", 5000);
        settings.setValue("view/penWidth", 100000);
        // QVariant turns a text other than "0", "false" or an empty one into true. The box staying
        // unchecked below therefore shows that the value was refused and not converted.
        settings.setValue("view/showGrid", "perhaps");
    }
    auto form = run();
    EXPECT_EQ(form->frameGeometry().size(), QSize(864, 498));
    EXPECT_EQ(form->state().zoom, 1);
    // A bad value gives the default and not the nearest allowed one: the splitter is back at 216,
    // not at the limit of 834 for a window 864 wide. The pen width goes back to 1 in the same way.
    EXPECT_EQ(form->state().splitterLeft, 216);
    EXPECT_EQ(kptest::frmEditTerran(*form)->HSPenWidth->value(), 1);
    EXPECT_FALSE(kptest::ckShowGrid(*form)->isChecked());
}

// The list grows in this order: gone from the command line, first by opening, saved by Save As,
// second by opening. Read newest first, that is second, saved, first, gone.
TEST_F(WindowMemoryRuns, TheOpenButtonsMenuListsTheFilesOpenedAndSavedNewestFirst) {
    const QString first = fixture("first.kp");
    const QString second = fixture("second.kp");
    const QString gone = fixture("gone.kp");
    {
        auto form = run({QStringLiteral("kpstudio"), gone});
        form->OpenKPAction(first);
        // The scripted answer to the Save As dialog; the path chosen there must enter the list
        // like an opened file.
        m_prompts->saveAnswers = {m_dir.filePath("saved.kp")};
        kptest::cmdSaveAs(*form)->click();
        form->OpenKPAction(second);
        form->close();
    }
    // Removed between the runs, so the second run finds it in the list but not on the disk.
    QFile::remove(gone);
    auto form = run();
    auto* button = qobject_cast<kp::MenuPushButton*>(kptest::cmdOpen(*form));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->popup(), kptest::recentMenu(*form));
    // Emitting the signal stands in for showing the menu, whose entries are read right after it,
    // without a popup on the screen.
    emit kptest::recentMenu(*form)->aboutToShow();
    const QList<QAction*> actions = kptest::recentMenu(*form)->actions();
    // Stops the test on a wrong count, since the lines below index up to 5.
    ASSERT_EQ(actions.size(), 6); // four files, a separator, Clear
    const QStringList names = {"second.kp", "saved.kp", "first.kp", "gone.kp"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(actions[i]->text(), names[i]);
        EXPECT_EQ(actions[i]->toolTip(), QDir::toNativeSeparators(m_dir.path()));
        // A file that is gone keeps its place in the menu but cannot be chosen.
        EXPECT_EQ(actions[i]->isEnabled(), names[i] != "gone.kp") << names[i].toStdString();
    }
    EXPECT_TRUE(actions[4]->isSeparator());
    EXPECT_EQ(actions[5]->text(), "Clear recent files");
    EXPECT_TRUE(kptest::recentMenu(*form)->toolTipsVisible());

    // A file from the menu opens as Open opens one; a click on the button still asks with the dialog.
    actions[2]->trigger();
    // Entry 2 was first.kp. Opening it from the menu also moves it to the front of the list.
    EXPECT_EQ(QString::fromStdString(form->state().doc.filePath.string()), first);
    EXPECT_EQ(form->recentFiles().paths().front(), first);
    // Counted beforehand, because earlier steps may have left prompts of their own in the list.
    const qsizetype shown = m_prompts->shown.size();
    kptest::cmdOpen(*form)->click();
    ASSERT_EQ(m_prompts->shown.size(), shown + 1);
    EXPECT_EQ(m_prompts->shown.back().kind, "open");

    // The list has changed since the menu was last filled, so the signal is sent again before its
    // last entry, Clear, is triggered.
    emit kptest::recentMenu(*form)->aboutToShow();
    kptest::recentMenu(*form)->actions().back()->trigger();
    EXPECT_TRUE(form->recentFiles().paths().isEmpty());
    emit kptest::recentMenu(*form)->aboutToShow();
    // An empty list still leaves one entry, and it is disabled, so the menu is never blank.
    ASSERT_EQ(kptest::recentMenu(*form)->actions().size(), 1);
    EXPECT_FALSE(kptest::recentMenu(*form)->actions()[0]->isEnabled());
    // The form is still open with its own QSettings on this file. Objects on the same file within
    // one process see each other's changes at once, so no sync is needed.
    QSettings settings(settingsFile(), QSettings::IniFormat);
    EXPECT_TRUE(settings.value("recent/files").toStringList().isEmpty());
}

} // namespace
