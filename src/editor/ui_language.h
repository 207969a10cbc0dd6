#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QSettings;
class QTranslator;

namespace kp {

// The languages the window speaks: its original texts (half English, half Chinese, as the controls were
// first made), English throughout, or Simplified Chinese throughout.
enum class UiLanguage { Original, English, Chinese };

// The name used on the command line, in the settings and in the translation files: "original", "en",
// "zh_CN"; and back, nullopt for a name that is none of these.
QString uiLanguageName(UiLanguage language);
std::optional<UiLanguage> uiLanguageNamed(const QString& name);

// The language of a locale: its UI languages in order of preference (LANGUAGE, else LC_ALL, LC_MESSAGES
// or LANG), the first English or Chinese one winning; a language we have no translation for is passed
// over, and when none is left the texts stay the original ones. The C or POSIX locale, named by LC_ALL,
// LC_MESSAGES or LANG (the first of them set), keeps the original texts whatever LANGUAGE says, as
// gettext does.
UiLanguage uiLanguageForLocale(const QLocale& locale, const QString& messagesLocale);
// LC_ALL, LC_MESSAGES or LANG, the first that is set and not empty; empty when none is.
QString messagesLocaleFromEnvironment();

// The settings key that keeps a language chosen there ("language" in [General] of kpstudio.ini).
inline constexpr char kLanguageSetting[] = "language";

// What the command line asked for: `--lang NAME` or `--lang=NAME`, taken out of the arguments so the
// rest is the file to open. An unknown name or a missing one is an error, with its message.
struct LanguageOption {
    std::optional<UiLanguage> language;
    QString error;
};
LanguageOption takeLanguageOption(QStringList& arguments);

// The language of this run: the command line's, else the one kept in the settings (an unknown name there
// is ignored), else the locale's.
UiLanguage chooseUiLanguage(const std::optional<UiLanguage>& option, const QSettings* settings,
                            const QLocale& locale, const QString& messagesLocale);

// Installs the translations of one language into the application: the editor's own (compiled into its
// resources) and Qt's own for its buttons and dialogs (qtbase, from Qt's translations folder; missing
// ones leave Qt's English). The original texts install nothing. Removes them again when destroyed.
class UiTranslation {
public:
    UiTranslation();
    ~UiTranslation();
    UiTranslation(const UiTranslation&) = delete;
    UiTranslation& operator=(const UiTranslation&) = delete;

    // False when the editor's own translation could not be loaded (the texts stay the original ones).
    bool install(UiLanguage language);
    void remove();

private:
    std::unique_ptr<QTranslator> m_editor;
    std::unique_ptr<QTranslator> m_qt;
};

} // namespace kp
