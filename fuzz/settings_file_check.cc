// SPDX-License-Identifier: GPL-3.0-or-later
// The strict check of a settings file's text on any bytes. Beyond not crashing, it holds the
// check to its promise: what it keeps passes it again, and a text that passes is read by the
// INI reader line for line, every key as written, no key swallowed or invented.
#include "store/settings_file_check.h"

#include <QSet>
#include <cstddef>
#include <cstdint>

#include "store/checked_text_values.h"

namespace {

// The key and the raw value of each setting line of a text that passed the check.
QHash<QString, QByteArray> SettingLines(const QByteArray& text) {
    QHash<QString, QByteArray> lines;
    for (QByteArray line : text.split('\n')) {
        for (QByteArray piece : line.split('\r')) {
            piece = piece.trimmed();
            const qsizetype equals = piece.indexOf('=');
            if (piece.isEmpty() || piece.startsWith(';') || piece.startsWith('[') || equals < 0) {
                continue;
            }
            lines.insert(QString::fromUtf8(piece.left(equals).trimmed()),
                         piece.mid(equals + 1).trimmed());
        }
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const SettingsTextCheck check = CheckSettingsText(bytes);
    for (const SettingsProblem& problem : check.problems) {
        (void)ProblemInEnglish(problem);
    }
    (void)ProblemsInEnglish(check.problems, check.problemCount);

    const SettingsTextCheck again = CheckSettingsText(check.cleanText);
    if (!again.sound() || again.cleanLines != check.cleanLines) __builtin_trap();

    if (check.sound()) {
        // Reading through QSettings costs a temporary file, so only texts that pass are read.
        const auto values = ValuesOfCheckedText(bytes);
        if (!values) return 0;
        const QHash<QString, QByteArray> lines = SettingLines(bytes);
        if (QSet<QString>(values->keyBegin(), values->keyEnd()) !=
            QSet<QString>(lines.keyBegin(), lines.keyEnd())) {
            __builtin_trap();
        }
        // A plain value (no quote, escape or comma) reads exactly as written.
        for (auto it = lines.constBegin(); it != lines.constEnd(); ++it) {
            const QByteArray& raw = it.value();
            if (raw.contains('"') || raw.contains('\\') || raw.contains(',') ||
                raw.startsWith('@')) {
                continue;
            }
            if (values->value(it.key()) != QString::fromUtf8(raw)) __builtin_trap();
        }
    }
    return 0;
}
