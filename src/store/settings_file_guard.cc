// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/settings_file_guard.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "store/checked_text_values.h"

namespace {

// The findings of this run, by absolute file name.
QHash<QString, SettingsFileTrouble>& Findings() {
    static QHash<QString, SettingsFileTrouble> findings;
    return findings;
}

// Compares two files a block at a time, so a huge damaged file is never held in memory.
bool SameContents(const QString& a, const QString& b) {
    QFile left(a);
    QFile right(b);
    if (!left.open(QIODevice::ReadOnly) || !right.open(QIODevice::ReadOnly)) return false;
    if (left.size() != right.size()) return false;
    constexpr qint64 kBlock = 1 << 16;
    while (!left.atEnd()) {
        const QByteArray l = left.read(kBlock);
        if (l.isEmpty() || l != right.read(kBlock)) return false;
    }
    return right.atEnd();
}

// A copy of `file` beside it, or the empty text when none could be made.
QString KeepCopy(const QString& file) {
    for (int n = 1; n <= 99; ++n) {
        const QString candidate =
            file + QStringLiteral(".damaged") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        if (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink()) {
            if (SameContents(candidate, file)) return candidate;
            continue;
        }
        if (QFile::copy(file, candidate) && SameContents(candidate, file)) return candidate;
        return QString();
    }
    return QString();
}

// Replaces the file by `text` all at once: a failure leaves it as it was.
bool Replace(const QString& file, const QByteArray& text) {
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.commit();
}

}  // namespace

SettingsFileReading ReadSettingsFileStrictly(const QString& path) {
    SettingsFileReading reading;
    auto refuse = [&reading](SettingsProblemKind kind, const QString& detail) {
        reading.problems = {SettingsProblem{kind, 0, detail}};
        reading.problemCount = 1;
        return reading;
    };
    const QFileInfo info(path);
    QFile in(path);
    if (info.exists() && !info.isFile()) return refuse(SettingsProblemKind::NotAFile, QString());
    if (!in.open(QIODevice::ReadOnly)) {
        return refuse(SettingsProblemKind::Unreadable, in.errorString());
    }
    if (in.size() > kLargestSettingsFile) {
        return refuse(SettingsProblemKind::TooLarge, QString::number(in.size()));
    }
    // One byte more than the limit tells a file that grew, or a device without a size, apart.
    const QByteArray bytes = in.read(kLargestSettingsFile + 1);
    if (in.error() != QFileDevice::NoError) {
        return refuse(SettingsProblemKind::Unreadable, in.errorString());
    }
    SettingsTextCheck check = CheckSettingsText(bytes);
    if (check.sound()) {
        reading.text = bytes;
    } else {
        reading.problems = std::move(check.problems);
        reading.problemCount = check.problemCount;
    }
    return reading;
}

std::optional<SettingsFileTrouble> GuardSettingsFile(const QString& path) {
    const QString file = QFileInfo(path).absoluteFilePath();
    if (const auto known = Findings().constFind(file); known != Findings().constEnd()) {
        return *known;
    }
    const QFileInfo info(file);
    if (!info.exists()) return std::nullopt;

    SettingsFileTrouble trouble;
    trouble.file = file;
    QFile in(file);
    if (!info.isFile() || !in.open(QIODevice::ReadOnly)) {
        trouble.problems = {
            info.isFile() ? SettingsProblem{SettingsProblemKind::Unreadable, 0, in.errorString()}
                          : SettingsProblem{SettingsProblemKind::NotAFile, 0, QString()}};
        trouble.problemCount = 1;
        trouble.writesBlocked = true;
        Findings().insert(file, trouble);
        return trouble;
    }
    SettingsTextCheck check;
    if (in.size() > kLargestSettingsFile) {
        // Kept aside unread: nothing of it carries over.
        check.problems = {{SettingsProblemKind::TooLarge, 0, QString::number(in.size())}};
        check.problemCount = 1;
        check.cleanText = "[General]\n";
    } else {
        check = CheckSettingsText(in.readAll());
        if (check.sound()) return std::nullopt;
    }
    in.close();

    trouble.problems = std::move(check.problems);
    trouble.problemCount = check.problemCount;
    trouble.keptCopy = KeepCopy(file);
    trouble.writesBlocked = trouble.keptCopy.isEmpty() || !Replace(file, check.cleanText);
    if (trouble.writesBlocked) {
        trouble.cleanValues =
            ValuesOfCheckedText(check.cleanText).value_or(QHash<QString, QString>());
    }
    Findings().insert(file, trouble);
    return trouble;
}
