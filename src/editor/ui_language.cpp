/*
 * Decides which language the interface uses and loads the matching translators. takeLanguageOption
 * strips the option from the arguments, and chooseUiLanguage weighs its result against the stored
 * setting and the locale. UiTranslation then installs the choice in the application and owns the
 * translators while they are in use. Names pass through uiLanguageName and uiLanguageNamed, so the
 * command line, the settings and the translation file names share one spelling.
 */
#include "editor/ui_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

namespace kp {

namespace {

// The C and POSIX locales, with or without a code set ("C.UTF-8").
bool namesCLocale(const QString& name) {
    // The modifier after "@" is cut off as well. The comparison is case-sensitive, so a plain "c"
    // does not count.
    const QString base = name.section(u'.', 0, 0).section(u'@', 0, 0);
    return base == QLatin1String("C") || base == QLatin1String("POSIX");
}

std::optional<UiLanguage> languageOfTag(const QString& tag) {
    // "zh_CN", "zh-Hans-CN", "en-US", "en_GB.UTF-8"...
    const QString language = tag.section(u'-', 0, 0).section(u'_', 0, 0).section(u'.', 0, 0).toLower();
    if (language == QLatin1String("en"))
        return UiLanguage::English;
    if (language == QLatin1String("zh"))
        return UiLanguage::Chinese;
    return std::nullopt;
}

} // namespace

QString uiLanguageName(UiLanguage language) {
    switch (language) {
    case UiLanguage::English:
        return QStringLiteral("en");
    case UiLanguage::Chinese:
        return QStringLiteral("zh_CN");
    case UiLanguage::Original:
        break;
    }
    return QStringLiteral("original");
}

std::optional<UiLanguage> uiLanguageNamed(const QString& name) {
    // Comparing with uiLanguageName's own results keeps both directions in step. The match is
    // exact: "zh" or "EN" gives nullopt.
    for (UiLanguage language : {UiLanguage::Original, UiLanguage::English, UiLanguage::Chinese})
        if (name == uiLanguageName(language))
            return language;
    return std::nullopt;
}

UiLanguage uiLanguageForLocale(const QLocale& locale, const QString& messagesLocale) {
    // With no messages locale in the environment the result is Original, whatever languages the
    // QLocale lists.
    if (messagesLocale.isEmpty() || namesCLocale(messagesLocale))
        return UiLanguage::Original;
    for (const QString& tag : locale.uiLanguages()) {
        if (namesCLocale(tag))
            return UiLanguage::Original;
        // For the tags "de-DE", "en-US", "zh-CN" the first yields nullopt and is skipped, and the
        // second returns English.
        if (const auto language = languageOfTag(tag))
            return *language;
    }
    return UiLanguage::Original;
}

QString messagesLocaleFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

LanguageOption takeLanguageOption(QStringList& arguments) {
    LanguageOption result;
    const QString option = QStringLiteral("--lang");
    // Starts at 1 because the first argument is the program's name.
    for (qsizetype k = 1; k < arguments.size(); ++k) {
        QString name;
        qsizetype taken = 0;
        if (arguments[k] == option) {
            if (k + 1 >= arguments.size()) {
                result.error = QStringLiteral("--lang needs a language: en, zh_CN or original");
                // The lone option is taken out too, so it cannot be mistaken for a file name. A
                // language from an earlier --lang stays in the result beside the error.
                arguments.remove(k, 1);
                return result;
            }
            name = arguments[k + 1];
            taken = 2;
        } else if (arguments[k].startsWith(option + u'=')) {
            name = arguments[k].mid(option.size() + 1);
            taken = 1;
        } else {
            continue;
        }
        arguments.remove(k, taken);
        // The next argument has slid into position k, so stepping back cancels the loop's
        // increment. The scan then goes on, and of several valid options the last one wins.
        --k;
        result.language = uiLanguageNamed(name);
        if (!result.language) {
            result.error = QStringLiteral("unknown language \"%1\" (use en, zh_CN or original)").arg(name);
            return result;
        }
    }
    return result;
}

UiLanguage chooseUiLanguage(const std::optional<UiLanguage>& option, const QSettings* settings,
                            const QLocale& locale, const QString& messagesLocale) {
    if (option)
        return *option;
    if (settings) {
        // A missing key reads as an empty string, which names no language, so the locale decides.
        // A stored "original" is a real choice and ends the search here.
        const auto kept = uiLanguageNamed(settings->value(QLatin1String(kLanguageSetting)).toString());
        if (kept)
            return *kept;
    }
    return uiLanguageForLocale(locale, messagesLocale);
}

UiTranslation::UiTranslation() = default;

UiTranslation::~UiTranslation() {
    remove();
}

bool UiTranslation::install(UiLanguage language) {
    // Removing first keeps translators of two languages from piling up. It also means a failed
    // load leaves no translation installed, not the previous one.
    remove();
    if (language == UiLanguage::Original)
        return true;
    const QString name = uiLanguageName(language);
    auto editor = std::make_unique<QTranslator>();
    if (!editor->load(QStringLiteral(":/i18n/kpstudio_%1.qm").arg(name)))
        return false;
    QCoreApplication::installTranslator(editor.get());
    // The move hands over ownership but not a new address, so the pointer registered with the
    // application stays valid.
    m_editor = std::move(editor);
    auto qt = std::make_unique<QTranslator>();
    // Failing to load Qt's own texts does not fail the install: m_qt stays empty and the result is
    // still true.
    if (qt->load(QStringLiteral("qtbase_%1").arg(name), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        m_qt = std::move(qt);
    }
    return true;
}

void UiTranslation::remove() {
    // Either pointer may be empty, so this can be called before any install and repeatedly, as
    // install and the destructor do.
    if (m_qt)
        QCoreApplication::removeTranslator(m_qt.get());
    if (m_editor)
        QCoreApplication::removeTranslator(m_editor.get());
    m_qt.reset();
    m_editor.reset();
}

} // namespace kp
