// SPDX-License-Identifier: GPL-3.0-or-later
// The strict check of a settings file's text, made before the INI reader sees it. The reader
// forgives too much: a stray quotation mark swallows every line up to the next one, a ";" cuts
// a value, "[]" files every later key under another name, "@Variant(...)" turns text into
// binary data. Each of those reads as something other than what the file says, and the next
// write would make that misreading permanent. So every line must be plainly one of: blank, a
// comment (";" first), the section "[General]", or a key of letters, digits, ".", "_" and "-"
// (which the reader takes as written and writes back so; a key Sylvanor does not know is kept
// untouched), "=", and a value whose quotes are balanced and whose escapes the reader knows. A
// byte-order mark may begin the file. Anything else is a problem with a line
// number; the lines that pass are kept, so one bad line never costs the rest of the file.
// Comments and a key set twice are no damage: the reader skips the one and takes the last of
// the other, and the next write of the file keeps neither.
//
// Plain functions on bytes: no file is read or written here.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

/// A settings file larger than this is not one: ten saved trees with names of the longest
/// kind the naming dialog takes come to less than 2 MiB.
inline constexpr qint64 kLargestSettingsFile = 4 * 1024 * 1024;

enum class SettingsProblemKind {
    Unreadable,     ///< the file could not be opened; detail: the system's reason
    NotAFile,       ///< a folder or a device where the file should be
    TooLarge,       ///< detail: the size in bytes
    Binary,         ///< NUL bytes: not text at all
    NotText,        ///< a line that is not UTF-8 text
    BadSection,     ///< a section other than [General]; detail: the line
    NotASetting,    ///< neither blank, comment, section nor key=value
    MisreadKey,     ///< a key the reader takes for another or writes back otherwise; detail: it
    OpenQuote,      ///< a quotation mark that is never closed on its line
    CutValue,       ///< a ";" outside quotation marks, where the reader cuts the value
    JoinedLine,     ///< a backslash at the end, which joins the next line to this one
    UnknownEscape,  ///< a backslash before a character the reader would drop; detail: it
    TypedValue,     ///< "@Variant(...)" and its kind, which the reader turns into data
};

struct SettingsProblem {
    SettingsProblemKind kind;
    int line = 0;    ///< counting from 1; 0 for the file as a whole
    QString detail;  ///< what the kind says it is, or empty
};

struct SettingsTextCheck {
    /// The first problems found, in the order of the file (at most kListedProblems).
    std::vector<SettingsProblem> problems;
    /// How many problems there are in all.
    int problemCount = 0;
    /// "[General]" and every settings line that passed the check, in the order of the file: what
    /// still reads cleanly.
    QByteArray cleanText;
    /// How many settings lines cleanText holds.
    int cleanLines = 0;

    bool sound() const { return problemCount == 0; }

    static constexpr int kListedProblems = 20;
};

/// Checks `bytes` as the text of a settings file. Lines end at "\n", "\r\n" or a lone "\r", as
/// the reader takes them. A text larger than kLargestSettingsFile gives TooLarge alone.
SettingsTextCheck CheckSettingsText(const QByteArray& bytes);

/// One problem in a few English words, line number included ("line 3: a quotation mark is
/// not closed"), for the command-line renderer. The window words problems itself.
QString ProblemInEnglish(const SettingsProblem& problem);

/// The first problem, and how many more there are: "line 3: a quotation mark is not closed,
/// and 2 more problems".
QString ProblemsInEnglish(const std::vector<SettingsProblem>& problems, int count);
