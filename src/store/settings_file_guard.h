// Keeping a settings file that cannot be read from being lost. The INI writer rewrites the
// whole file from what it managed to parse, so a file it could not fully parse would lose the
// rest, saved trees included, at the first write. Before that can happen the original is
// copied beside itself; when no copy can be made, nothing is written to the file at all.
#pragma once

#include <QSettings>
#include <QString>
#include <optional>

/// What is wrong with a settings file and what was done to keep it.
struct SettingsFileTrouble {
    QString file;          ///< the settings file
    QString reason;        ///< what is wrong with it, in words
    QString keptCopy;      ///< the copy kept beside it; empty when none could be made
    bool writesBlocked{};  ///< true: nothing may be written to the file in this run
};

/// Checks the file behind `settings`: that it can be opened, that QSettings parses all of it
/// and, when `iniText` is true, that it is UTF-8 text without NUL bytes. A missing file is
/// sound. For a file in trouble it keeps a copy named after it with ".damaged" (then
/// ".damaged-2" and so on, reusing a copy with the same bytes and never replacing a different
/// one) and returns the finding. The finding is remembered for the file for the rest of the
/// run, so every later store on it learns of it even after the file was rewritten.
std::optional<SettingsFileTrouble> GuardSettingsFile(QSettings& settings, bool iniText);
