// The window's languages: which one a run gets from its command line, its settings and its locale,
// and the window and its messages in each of them.

#include "canvas/block_edit_frame.h"
#include "editor/file_commands.h"
#include "editor/form1_fixture.h"
#include "editor/ui_language.h"
#include "support/scripted_prompts.h"
#include "tile_bank/tiles_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMap>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using kp::UiLanguage;

TEST(UiLanguageChoice, TheLocalePicksEnglishChineseOrTheOriginalTexts) {
    struct Case {
        const char* locale;   // what QLocale::system() would be
        const char* messages; // LC_ALL, LC_MESSAGES or LANG
        UiLanguage want;
    };
    // The region does not matter: US and GB both give English, CN and TW both Chinese. The
    // messages string can still hold a translation back, and an empty one does so just as C does.
    const Case cases[] = {
        {"en_US", "en_US.UTF-8", UiLanguage::English},
        {"en_GB", "en_GB.UTF-8", UiLanguage::English},
        {"zh_CN", "zh_CN.UTF-8", UiLanguage::Chinese},
        {"zh_TW", "zh_TW.UTF-8", UiLanguage::Chinese},
        {"de_DE", "de_DE.UTF-8", UiLanguage::Original}, // a language without a translation
        {"ja_JP", "ja_JP.UTF-8", UiLanguage::Original},
        {"C", "C", UiLanguage::Original},
        // The C or POSIX messages locale keeps the original texts, whatever LANGUAGE asks for.
        {"zh_CN", "C.UTF-8", UiLanguage::Original},
        {"en_US", "POSIX", UiLanguage::Original},
        {"zh_CN", "", UiLanguage::Original},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            kp::uiLanguageForLocale(QLocale(QString::fromLatin1(c.locale)), QString::fromLatin1(c.messages)),
            c.want)
            << c.locale << " / " << c.messages;
}

TEST(UiLanguageChoice, NamesGoBothWays) {
    // Each language must survive the trip to its name and back, since the name is what the
    // settings and the command line carry.
    for (UiLanguage language : {UiLanguage::Original, UiLanguage::English, UiLanguage::Chinese})
        EXPECT_EQ(kp::uiLanguageNamed(kp::uiLanguageName(language)), language);
    EXPECT_EQ(kp::uiLanguageName(UiLanguage::Chinese), "zh_CN");
    // Names match whole and in their exact case, so neither "zh" nor "EN" is accepted. The result
    // is then empty rather than Original, which keeps an unknown name apart from a real choice of
    // the original texts.
    for (const char* unknown : {"", "zh", "EN", "de", "C"})
        EXPECT_FALSE(kp::uiLanguageNamed(QString::fromLatin1(unknown))) << unknown;
}

TEST(UiLanguageChoice, TheLangOptionIsTakenOutOfTheArguments) {
    struct Case {
        QStringList arguments;
        QStringList left;
        std::optional<UiLanguage> language;
        bool error;
    };
    const QString k = QStringLiteral("kpstudio");
    // The last of several options wins. A bad value is taken out together with its option, so "fr"
    // is not left behind to be read as part of a file path, and an option with no value after it
    // is an error too.
    const Case cases[] = {
        {{k, "a.kp"}, {k, "a.kp"}, std::nullopt, false},
        {{k, "--lang", "en", "a.kp"}, {k, "a.kp"}, UiLanguage::English, false},
        {{k, "a.kp", "--lang", "zh_CN"}, {k, "a.kp"}, UiLanguage::Chinese, false},
        {{k, "--lang=original"}, {k}, UiLanguage::Original, false},
        {{k, "--lang", "en", "--lang", "zh_CN"}, {k}, UiLanguage::Chinese, false},
        {{k, "--lang", "fr", "a.kp"}, {k, "a.kp"}, std::nullopt, true},
        {{k, "--lang"}, {k}, std::nullopt, true},
        // The program's own name is never an option.
        {{"--lang", "en"}, {"--lang", "en"}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        // takeLanguageOption edits the list it is given, so it works on a copy and the table's row
        // stays whole for the failure messages.
        QStringList arguments = c.arguments;
        const kp::LanguageOption option = kp::takeLanguageOption(arguments);
        EXPECT_EQ(arguments, c.left) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(option.language, c.language) << c.arguments.join(' ').toStdString();
        // Only the presence of an error text is checked, not its wording.
        EXPECT_EQ(!option.error.isEmpty(), c.error) << c.arguments.join(' ').toStdString();
    }
}

TEST(UiLanguageChoice, TheCommandLineBeatsTheSettingWhichBeatsTheLocale) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("kpstudio.ini")), QSettings::IniFormat);
    const QLocale chinese(QStringLiteral("zh_CN"));
    const QString messages = QStringLiteral("zh_CN.UTF-8");
    // The settings file is still empty here, so the choice falls through to the locale.
    EXPECT_EQ(kp::chooseUiLanguage(std::nullopt, &settings, chinese, messages), UiLanguage::Chinese);
    // A run without settings passes a null pointer, which counts as nothing chosen there.
    EXPECT_EQ(kp::chooseUiLanguage(std::nullopt, nullptr, chinese, messages), UiLanguage::Chinese);
    settings.setValue(QLatin1String(kp::kLanguageSetting), QStringLiteral("original"));
    // "original" is a choice like any other: it stops the search, although the locale would give
    // Chinese.
    EXPECT_EQ(kp::chooseUiLanguage(std::nullopt, &settings, chinese, messages), UiLanguage::Original);
    EXPECT_EQ(kp::chooseUiLanguage(UiLanguage::English, &settings, chinese, messages), UiLanguage::English);
    settings.setValue(QLatin1String(kp::kLanguageSetting), QStringLiteral("klingon"));
    EXPECT_EQ(kp::chooseUiLanguage(std::nullopt, &settings, chinese, messages), UiLanguage::Chinese)
        << "an unknown name in the settings is passed over";
    // The key sits in [General] of the settings file, where a user can write it by hand.
    settings.setValue(QLatin1String(kp::kLanguageSetting), QStringLiteral("en"));
    // QSettings holds changes in memory, so without the sync the file read below could still lack
    // the new value.
    settings.sync();
    QFile file(settings.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("[General]\nlanguage=en"));
}

// Chinese and Japanese characters and the full-width forms.
bool uiLanguageHasCjk(const QString& text) {
    // One character in either range is enough. In "图块" the first one, U+56FE, already lies between
    // 0x3000 and 0x9FFF.
    for (const QChar c : text)
        if ((c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) ||
            (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF))
            return true;
    return false;
}

// Every text a widget of the window shows: titles, captions, tooltips, prefixes and list entries.
QStringList uiLanguageTexts(const QWidget& window) {
    // findChildren returns descendants only, so the window itself goes in first; otherwise its own
    // title and tooltip would be missed.
    QList<const QWidget*> widgets{&window};
    for (const QWidget* child : window.findChildren<QWidget*>())
        widgets.push_back(child);
    QStringList texts;
    for (const QWidget* w : widgets) {
        texts << w->windowTitle() << w->toolTip();
        if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            texts << b->text();
        if (const auto* l = qobject_cast<const QLabel*>(w))
            texts << l->text();
        if (const auto* g = qobject_cast<const QGroupBox*>(w))
            texts << g->title();
        if (const auto* s = qobject_cast<const QSpinBox*>(w))
            texts << s->prefix() << s->suffix();
        // A combo box shows one entry at a time, so each entry is read by index, not just the
        // current one.
        if (const auto* c = qobject_cast<const QComboBox*>(w))
            for (int k = 0; k < c->count(); ++k)
                texts << c->itemText(k);
    }
    // Widgets without a title or tooltip give empty strings, which say nothing about the language.
    texts.removeAll(QString());
    return texts;
}

// Each named widget's place, and how much room its text asks for: the width a button, check box or
// one-line label wants, the height a wrapping label wants at its width.
struct UiLanguageFit {
    // The geometry is relative to the widget's parent, so moving a container does not change the
    // place of the controls inside it.
    QRect place;
    // Both numbers are widths or both are heights, depending on the kind of widget. They stay 0
    // for kinds that are not measured, and 0 against 0 passes the test for room.
    int wanted = 0;
    int room = 0;
};

QMap<QString, UiLanguageFit> uiLanguageFits(const QWidget& window) {
    QMap<QString, UiLanguageFit> fits;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        // The name is the key by which runs in different languages are compared, and all unnamed
        // widgets would fall on one empty key.
        if (w->objectName().isEmpty())
            continue;
        UiLanguageFit fit{w->geometry(), 0, 0};
        // A wrapping label has to be caught first, as it is a QLabel too and would otherwise be
        // measured by its width in the next branch.
        if (const auto* l = qobject_cast<const QLabel*>(w); l && l->wordWrap()) {
            fit.wanted = l->heightForWidth(l->width());
            fit.room = l->height();
        } else if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w)) {
            fit.wanted = w->sizeHint().width();
            fit.room = w->width();
        }
        // Inserting a name a second time replaces the first entry, so of two widgets with the same
        // name the later one counts.
        fits.insert(w->objectName(), fit);
    }
    return fits;
}

// The texts one language is expected to show. They are UTF-8 bytes, so the tests read them with
// fromUtf8.
struct UiLanguageCase {
    UiLanguage language;
    const char* moveToTop;     // cmdTop's tooltip, Chinese in the source
    const char* applyFirst;    // the guard's message, English (misspelt) in the source
    const char* clipBorder;    // CkClipBorder's caption, English in the source
    const char* clipBorderTip; // its tooltip, Chinese in the source
    const char* openTitle;     // the Open dialog's title
    const char* tilesTitle;    // the Tiles window's title
};

// The Original row has to stay first: its measurements are the baseline for the rows after it.
const UiLanguageCase kUiLanguageCases[] = {
    {UiLanguage::Original, "将地形块放到第一位置。", "You mush apply your drawing operations first.",
     "Cut off border", "操作的时候去掉边框", "Open KP file", "Tiles"},
    {UiLanguage::English, "Move the terrain to the first place.",
     "You must apply your drawing operations first.", "Cut off border", "Leave out the border when working",
     "Open KP file", "Tiles"},
    {UiLanguage::Chinese, "将地形块放到第一位置。", "请先应用您的绘图操作。", "去掉边框",
     "操作的时候去掉边框", "打开KP文件", "图块"},
};

TEST(UiLanguageWindow, TheWindowAndItsMessagesSpeakTheChosenLanguage) {
    // Filled by the first pass of the loop and only read by the later ones.
    QMap<QString, UiLanguageFit> originalFits;
    for (const UiLanguageCase& c : kUiLanguageCases) {
        SCOPED_TRACE(kp::uiLanguageName(c.language).toStdString());
        // Made outside the inner block, so the window is destroyed while its translation is still
        // in place, and a new one is made for each language.
        kp::UiTranslation translation;
        // Installed before the window is built, so that texts looked up during construction
        // already come out in the chosen language.
        ASSERT_TRUE(translation.install(c.language));
        {
            auto owned = std::make_unique<kptest::ScriptedPrompts>();
            // The reference is taken before ownership moves into the window, and it is good only
            // while that window lives.
            kptest::ScriptedPrompts& prompts = *owned;
            kp::Form1 window(std::move(owned));
            window.startUp({QStringLiteral("kpstudio")});
            QApplication::processEvents();
            // Whatever the start itself asked or told is dropped, so that entries 0 and 1 below
            // are the guard's message and the Open dialog.
            prompts.shown.clear();
            EXPECT_EQ(kptest::cmdTop(window)->toolTip(), QString::fromUtf8(c.moveToTop));
            EXPECT_EQ(kptest::frmBlockEdit(window)->CkClipBorder->text(), QString::fromUtf8(c.clipBorder));
            EXPECT_EQ(kptest::frmBlockEdit(window)->CkClipBorder->toolTip(), QString::fromUtf8(c.clipBorderTip));
            EXPECT_EQ(kptest::frmTiles(window)->windowTitle(), QString::fromUtf8(c.tilesTitle));

            // With true the guard refuses and tells the user why, and that message is the text
            // being checked.
            EXPECT_FALSE(kp::applyFirstGuard(true, prompts));
            // No answer is scripted for the dialog, so the chosen path comes back empty; the call
            // is made for the dialog's title.
            EXPECT_EQ(kp::chooseKpFileToOpen(prompts), QString());
            // Stops the test here, because the next two lines index into the list.
            ASSERT_EQ(prompts.shown.size(), 2);
            EXPECT_EQ(prompts.shown[0].message.text, QString::fromUtf8(c.applyFirst));
            EXPECT_EQ(prompts.shown[1].dialog.title, QString::fromUtf8(c.openTitle));

            // Every control keeps its place, and a translated text asks for no more room than the
            // control has, unless the original text already did.
            QMap<QString, UiLanguageFit> fits = uiLanguageFits(window);
            // The Tiles window's widgets are merged into the same map, and a name found in both
            // windows keeps the Tiles window's entry.
            fits.insert(uiLanguageFits(*kptest::frmTiles(window)));
            if (c.language == UiLanguage::Original)
                originalFits = fits;
            // With equal keys the lookup below always finds a measured entry; operator[] would
            // otherwise add an empty one for a missing name.
            ASSERT_EQ(fits.keys(), originalFits.keys());
            for (auto it = fits.cbegin(); it != fits.cend(); ++it) {
                const UiLanguageFit& original = originalFits[it.key()];
                EXPECT_EQ(it->place, original.place) << it.key().toStdString();
                // A text that wants 120 in a control 100 wide passes only if the original text
                // already wanted 120 or more. For the Original row this always holds, as it is
                // compared with itself.
                EXPECT_LE(it->wanted, std::max(it->room, original.wanted)) << it.key().toStdString();
            }

            // Only English can be searched this way: the original texts are partly Chinese, so a
            // text left untranslated shows up here as a Chinese one.
            if (c.language == UiLanguage::English) {
                for (const QString& text : uiLanguageTexts(window))
                    EXPECT_FALSE(uiLanguageHasCjk(text)) << text.toStdString();
                for (const QString& text : uiLanguageTexts(*kptest::frmTiles(window)))
                    EXPECT_FALSE(uiLanguageHasCjk(text)) << text.toStdString();
            }
        }
    }
    // Removing the translation brings the original texts back.
    EXPECT_EQ(kp::BlockEditFrame::tr("Cut off border"), "Cut off border");
}

TEST(UiLanguageWindow, QtsOwnButtonsFollowTheLanguage) {
    // Qt's translations come with Debian's qt6-translations-l10n.
    ASSERT_TRUE(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm"));
    // Taken before anything is installed, to have Qt's own text for comparison at both ends of the
    // test.
    const QString yes = QCoreApplication::translate("QPlatformTheme", "&Yes");
    kp::UiTranslation translation;
    ASSERT_TRUE(translation.install(UiLanguage::Chinese));
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "&Yes"), yes);
    EXPECT_TRUE(uiLanguageHasCjk(QCoreApplication::translate("QPlatformTheme", "&Yes")));
    // Installing Original on the same object must take the Chinese texts out again, not just add
    // nothing.
    ASSERT_TRUE(translation.install(UiLanguage::Original));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), yes);
}

} // namespace
