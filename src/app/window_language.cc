// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace {

// The application refers to an installed translator without owning it, so each one is held here
// until a later InstallTranslators removes it.
struct Installed {
    std::unique_ptr<QTranslator> ours;
    std::unique_ptr<QTranslator> qts;
    std::unique_ptr<QTranslator> gaps;  ///< Qt's texts that qt_ja lacks
    WindowLanguage language = WindowLanguage::Japanese;
};

// Made on first use and kept for the program's life, which is why InstalledLanguage gives Japanese
// before any install.
Installed& Current() {
    static Installed installed;
    return installed;
}

}  // namespace

WindowLanguage LanguageFor(const QStringList& uiLanguages) {
    // The first entry that Qt names as Japanese or English decides: ["fr-FR", "ja-JP", "en-US"]
    // gives Japanese, and an empty list falls through to English.
    for (const QString& name : uiLanguages) {
        const QLocale::Language language = QLocale(name).language();
        if (language == QLocale::Japanese) return WindowLanguage::Japanese;
        if (language == QLocale::English) return WindowLanguage::English;
    }
    return WindowLanguage::English;
}

WindowLanguage DesktopLanguage() { return LanguageFor(QLocale::system().uiLanguages()); }

void ChooseFontsFor(WindowLanguage language) {
    // An FC_LANG the desktop already set is left alone, and English never sets it.
    if (language == WindowLanguage::Japanese && qEnvironmentVariableIsEmpty("FC_LANG"))
        qputenv("FC_LANG", "ja");
}

bool InstallTranslators(WindowLanguage language) {
    Installed& installed = Current();
    // Each earlier translator is removed from the application before it is freed, so the
    // application never refers to a deleted one.
    for (std::unique_ptr<QTranslator>* t : {&installed.ours, &installed.qts, &installed.gaps}) {
        if (*t) QCoreApplication::removeTranslator(t->get());
        t->reset();
    }
    // Recorded even when loading fails below, so it names the language asked for.
    installed.language = language;
    bool complete = true;
    if (language == WindowLanguage::English) {
        // Built into the program, so it cannot go missing.
        auto ours = std::make_unique<QTranslator>();
        complete = ours->load(QStringLiteral(":/i18n/sylvanor_en.qm"));
        if (complete) QCoreApplication::installTranslator(ours.get());
        installed.ours = std::move(ours);
    } else {
        // "qt_ja" gathers Qt's modules' translations, qtbase's among them.
        auto qts = std::make_unique<QTranslator>();
        complete =
            qts->load(QStringLiteral("qt_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        if (complete) QCoreApplication::installTranslator(qts.get());
        installed.qts = std::move(qts);
        // Built into the program: the file dialog's type column ("Folder") among them.
        auto gaps = std::make_unique<QTranslator>();
        if (gaps->load(QStringLiteral(":/i18n/qt_gaps_ja.qm")))
            QCoreApplication::installTranslator(gaps.get());
        // Whether the gaps load does not count toward the result; only qt_ja decides it for
        // Japanese, only ours for English.
        installed.gaps = std::move(gaps);
    }
    return complete;
}

WindowLanguage InstalledLanguage() { return Current().language; }
