// SPDX-License-Identifier: GPL-3.0-or-later
// What the lower layers report, worded in the window's language. The files, the store and the
// recipe reader give a kind of failure and its details (the file, the key, the system's error
// number); only here do they become sentences, so a Japanese box never shows an English one.
#pragma once

#include <QCoreApplication>
#include <QString>

#include "export/file_failure.h"
#include "store/settings_file_guard.h"
#include "store/startup_state.h"
#include "store/write_failure.h"
#include "tree/recipe_problem.h"

class FailureText {
    Q_DECLARE_TR_FUNCTIONS(FailureText)
public:
    /// The system's reason for an error number ("ディスクに空きがありません"); for a number
    /// without a wording of ours, the C library's words for it, or `words` when it is 0.
    static QString SystemReason(int systemError, const QString& words = QString());
    /// Why a picture file could not be written or read, naming the file.
    static QString File(const FileFailure& failure);
    /// What is wrong with a recipe text.
    static QString Recipe(const RecipeProblem& problem);
    /// Why the settings file could not be written.
    static QString Write(const WriteFailure& failure);
    /// One problem of a settings file, with its line.
    static QString SettingsProblem(const struct SettingsProblem& problem);
    /// A settings file that could not be read as written: what was wrong, the copy kept of it
    /// and what this run does about it.
    static QString SettingsTrouble(const SettingsFileTrouble& trouble);
    /// A colour text in the settings that is no colour: the key, the text, the colour used.
    static QString Colour(const ColourNotConverted& colour);
};
