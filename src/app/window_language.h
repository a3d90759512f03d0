// SPDX-License-Identifier: GPL-3.0-or-later
// The window's language. Its texts are written in Japanese; an English translation stands
// beside them. A desktop that asks for Japanese gets the texts as written, every other desktop
// the English ones, and Qt's own dialogs and buttons (file dialogs, message box buttons, the
// question before a file is replaced) come in the same language.
#pragma once

#include <QStringList>

enum class WindowLanguage { Japanese, English };

/// The language for a desktop's preferred languages as Qt lists them
/// (QLocale::system().uiLanguages(): "ja-JP", "en-GB", "fr", ...), best first. The first that
/// is Japanese or English decides; a list with neither gets English.
WindowLanguage LanguageFor(const QStringList& uiLanguages);

/// LanguageFor the desktop's languages: LANGUAGE, LC_ALL, LC_MESSAGES and LANG, as Qt reads them.
WindowLanguage DesktopLanguage();

/// Before the application is made: where the window speaks Japanese, its fonts are chosen for
/// Japanese as on a Japanese desktop (fontconfig's FC_LANG, unless the desktop set it), so the
/// Latin letters of a label ("(%)") come from the same face as its kana and kanji instead of a
/// face of their own.
void ChooseFontsFor(WindowLanguage language);

/// Installs the translators for `language` on the application, replacing those an earlier call
/// installed: ours (English only: the texts in the sources are Japanese) and Qt's own from
/// where Qt keeps its translations (Japanese only: Qt's texts are English). Returns false when
/// a translation that the language needs could not be loaded; what did load stays installed.
bool InstallTranslators(WindowLanguage language);

/// The language the installed translators give; Japanese before any were installed.
WindowLanguage InstalledLanguage();
