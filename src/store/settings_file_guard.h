// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping a damaged settings file from being lost, and what it still holds from being lost
// with it. The INI writer rewrites the whole file from what its reader made of it, so a file
// the reader misreads would lose the rest, saved trees included, at the first write. Before a
// store opens the file, its text is checked strictly (settings_file_check.h). A file that
// fails is copied beside itself as it was, then replaced by the lines that passed, so every
// setting and saved tree that still reads cleanly carries over and the next close adds to
// them. When no copy can be made, the file is never written in this run.
#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "store/settings_file_check.h"

/// What is wrong with a settings file and what was done to keep it.
struct SettingsFileTrouble {
    QString file;                           ///< the settings file, absolute
    std::vector<SettingsProblem> problems;  ///< the first problems found
    int problemCount = 0;                   ///< how many in all
    QString keptCopy;      ///< the copy of the file as it was; empty when none could be made
    bool writesBlocked{};  ///< true: nothing may be written to the file in this run
    /// While writes are blocked: what still reads cleanly, for the reads of this run.
    QHash<QString, QString> cleanValues;

    /// What is wrong, in a few English words ("line 3: a quotation mark is not closed").
    QString reason() const { return ProblemsInEnglish(problems, problemCount); }
};

/// Checks the settings file `path` (an INI text file). A missing file is sound. For a file in
/// trouble it keeps a copy named after it with ".damaged" (then ".damaged-2" and so on,
/// reusing a copy with the same bytes and never replacing a different one), then replaces the
/// file, through a temporary file, with what still reads cleanly; it returns the finding. The
/// finding is remembered for the file for the rest of the run, so every later store on it
/// learns of it although the file is sound from then on.
std::optional<SettingsFileTrouble> GuardSettingsFile(const QString& path);

/// Reads and checks the settings file `path` without writing anything anywhere beside it.
/// The text of a file that passes, or the problems of one that does not: a file too large
/// to be one is refused by its size before it is read.
struct SettingsFileReading {
    QByteArray text;                        ///< the file's bytes, when it passed
    std::vector<SettingsProblem> problems;  ///< empty when it passed
    int problemCount = 0;
};
SettingsFileReading ReadSettingsFileStrictly(const QString& path);
