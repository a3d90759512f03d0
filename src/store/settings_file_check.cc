// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/settings_file_check.h"

#include <QByteArrayView>
#include <optional>

namespace {

SettingsProblem Problem(SettingsProblemKind kind, const QString& detail = QString()) {
    return SettingsProblem{kind, 0, detail};
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

QByteArray Trimmed(const QByteArray& line) {
    qsizetype from = 0;
    qsizetype to = line.size();
    while (from < to && IsBlank(line[from])) ++from;
    while (to > from && IsBlank(line[to - 1])) --to;
    return line.mid(from, to - from);
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The characters the reader turns into one after a backslash; any other character it drops,
// and a lone "x" without hex digits means nothing.
bool IsKnownEscape(const QByteArray& value, qsizetype at) {
    const char c = value[at];
    switch (c) {
        case 'a':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
        case 'v':
        case '"':
        case '?':
        case '\'':
        case '\\':
            return true;
        case 'x':
            return at + 1 < value.size() && IsHexDigit(value[at + 1]);
        default:
            return c >= '0' && c <= '7';
    }
}

// A key the reader takes as written and the writer writes back byte for byte: the writer
// escapes every other character ("%20" for a space), and the reader turns "%XX" into a
// character and "\\" into a "/", which puts the key in a group.
bool IsPlainKey(const QByteArray& key) {
    if (key.isEmpty()) return false;
    for (const char c : key) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

// "@Variant(...)", "@ByteArray(...)", "@Rect(...)" and their kin: the reader makes data of
// them, not text. "@@" is how the writer keeps a text that begins with "@".
bool IsTypedValue(const QByteArray& element) {
    const QByteArray text = Trimmed(element);
    return text.startsWith('@') && !text.startsWith("@@") && text.endsWith(')') &&
           text.contains('(');
}

// The value after "=": balanced quotes, no ";" outside them, known escapes only, no
// backslash at the end, and no element of the comma list in the typed "@Kind(...)" form.
std::optional<SettingsProblem> CheckValue(const QByteArray& value) {
    bool inQuotes = false;
    QByteArray element;  // the current list element without its quotation marks
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\') {
            if (i + 1 == value.size()) return Problem(SettingsProblemKind::JoinedLine);
            if (!IsKnownEscape(value, i + 1)) {
                return Problem(SettingsProblemKind::UnknownEscape,
                               QString::fromUtf8(value.mid(i, 2)));
            }
            element += value.mid(i, 2);
            ++i;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';' && !inQuotes) {
            return Problem(SettingsProblemKind::CutValue);
        } else if (c == ',' && !inQuotes) {
            if (IsTypedValue(element)) return Problem(SettingsProblemKind::TypedValue);
            element.clear();
        } else {
            element += c;
        }
    }
    if (inQuotes) return Problem(SettingsProblemKind::OpenQuote);
    if (IsTypedValue(element)) return Problem(SettingsProblemKind::TypedValue);
    return std::nullopt;
}

// What is wrong with one line, or nothing; `setting` tells whether it is a key=value line.
std::optional<SettingsProblem> CheckLine(const QByteArray& raw, bool& setting) {
    setting = false;
    if (raw.contains('\0') || !QByteArrayView(raw).isValidUtf8())
        return Problem(SettingsProblemKind::NotText);
    const QByteArray line = Trimmed(raw);
    if (line.isEmpty() || line.startsWith(';')) return std::nullopt;
    if (line.startsWith('[')) {
        const bool general =
            line.endsWith(']') && Trimmed(line.mid(1, line.size() - 2)).toLower() == "general";
        if (general) return std::nullopt;
        return Problem(SettingsProblemKind::BadSection, QString::fromUtf8(line));
    }
    const qsizetype equals = line.indexOf('=');
    if (equals < 0) return Problem(SettingsProblemKind::NotASetting);
    const QByteArray key = Trimmed(line.left(equals));
    if (!IsPlainKey(key)) return Problem(SettingsProblemKind::MisreadKey, QString::fromUtf8(key));
    if (auto problem = CheckValue(line.mid(equals + 1))) return problem;
    setting = true;
    return std::nullopt;
}

}  // namespace

SettingsTextCheck CheckSettingsText(const QByteArray& bytes) {
    SettingsTextCheck check;
    check.cleanText = "[General]\n";
    auto note = [&check](SettingsProblem problem) {
        if (check.problemCount++ < SettingsTextCheck::kListedProblems) {
            check.problems.push_back(std::move(problem));
        }
    };
    if (bytes.size() > kLargestSettingsFile) {
        note(Problem(SettingsProblemKind::TooLarge, QString::number(bytes.size())));
        return check;
    }
    if (bytes.contains('\0')) note(Problem(SettingsProblemKind::Binary));

    int number = 0;
    // A byte-order mark before the first line is the editor's, and the reader skips it.
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        const QByteArray line = bytes.mid(start, end - start);
        ++number;
        bool setting = false;
        if (std::optional<SettingsProblem> problem = CheckLine(line, setting)) {
            // A file of binary data is said to be one once, not once a line.
            if (!(problem->kind == SettingsProblemKind::NotText && line.contains('\0'))) {
                problem->line = number;
                note(*problem);
            }
        } else if (setting) {
            check.cleanText += Trimmed(line) + '\n';
            ++check.cleanLines;
        }
        // "\r\n" is one line break, a lone "\r" or "\n" another.
        start = end;
        if (start < bytes.size() && bytes[start++] == '\r' && start < bytes.size() &&
            bytes[start] == '\n') {
            ++start;
        }
    }
    return check;
}

QString ProblemInEnglish(const SettingsProblem& p) {
    const QString line = QStringLiteral("line %1: ").arg(p.line);
    switch (p.kind) {
        case SettingsProblemKind::Unreadable:
            return QStringLiteral("it cannot be opened (%1)").arg(p.detail);
        case SettingsProblemKind::NotAFile:
            return QStringLiteral("it is not a file");
        case SettingsProblemKind::TooLarge:
            return QStringLiteral("it is %1 bytes long, far more than a settings file holds")
                .arg(p.detail);
        case SettingsProblemKind::Binary:
            return QStringLiteral("it holds binary data, not text");
        case SettingsProblemKind::NotText:
            return line + QStringLiteral("not UTF-8 text");
        case SettingsProblemKind::BadSection:
            return line + QStringLiteral("the section %1 is not [General]").arg(p.detail);
        case SettingsProblemKind::NotASetting:
            return line + QStringLiteral("neither a setting, a section nor a comment");
        case SettingsProblemKind::MisreadKey:
            return line + QStringLiteral("the key \"%1\" would be read as another").arg(p.detail);
        case SettingsProblemKind::OpenQuote:
            return line + QStringLiteral("a quotation mark is not closed");
        case SettingsProblemKind::CutValue:
            return line + QStringLiteral("a \";\" outside quotation marks cuts the value");
        case SettingsProblemKind::JoinedLine:
            return line + QStringLiteral("a backslash at the end joins the next line to it");
        case SettingsProblemKind::UnknownEscape:
            return line + QStringLiteral("\"%1\" is not an escape the file may hold").arg(p.detail);
        case SettingsProblemKind::TypedValue:
            return line + QStringLiteral("a value of the form @Kind(...) is data, not text");
    }
    return line;
}

QString ProblemsInEnglish(const std::vector<SettingsProblem>& problems, int count) {
    if (problems.empty()) return QString();
    QString text = ProblemInEnglish(problems.front());
    if (count == 2) text += QStringLiteral(", and 1 more problem");
    if (count > 2) text += QStringLiteral(", and %1 more problems").arg(count - 1);
    return text;
}
