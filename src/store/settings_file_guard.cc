#include "store/settings_file_guard.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QStringList>

namespace {

// The findings of this run, by absolute file name.
QHash<QString, SettingsFileTrouble>& Findings() {
    static QHash<QString, SettingsFileTrouble> findings;
    return findings;
}

// The first line that is neither blank, a comment, a [section] nor a key=value line, counting
// from 1; 0 when every line is one of those. Only used to name the line in the message once
// QSettings has already refused the file.
int FirstBadLine(const QByteArray& bytes) {
    const QList<QByteArray> lines = bytes.split('\n');
    bool continued = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const bool continuation = continued;
        continued = line.endsWith('\\');
        if (continuation || line.isEmpty() || line.startsWith(';') || line.startsWith('#')) {
            continue;
        }
        if (line.startsWith('[') ? !line.contains(']') : !line.contains('=')) return i + 1;
    }
    return 0;
}

std::optional<QString> WhatIsWrong(const QByteArray& bytes, QSettings::Status status,
                                   bool iniText) {
    if (iniText && bytes.contains('\0')) {
        return QStringLiteral("it holds binary data, not text");
    }
    if (iniText) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(bytes);  // decoding happens on conversion
        (void)text;
        if (decoder.hasError()) return QStringLiteral("it is not UTF-8 text");
    }
    if (status == QSettings::FormatError) {
        const int line = FirstBadLine(bytes);
        return line > 0 ? QStringLiteral("line %1 is neither a setting nor a section").arg(line)
                        : QStringLiteral("it is not in the settings format");
    }
    if (status == QSettings::AccessError) return QStringLiteral("it could not be read");
    return std::nullopt;
}

bool HoldsBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

// A copy of `file` beside it with the given bytes, or the empty text when none could be made.
QString KeepCopy(const QString& file, const QByteArray& bytes) {
    for (int n = 1; n <= 99; ++n) {
        const QString candidate =
            file + QStringLiteral(".damaged") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        if (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink()) {
            if (HoldsBytes(candidate, bytes)) return candidate;
            continue;
        }
        if (QFile::copy(file, candidate) && HoldsBytes(candidate, bytes)) return candidate;
        return QString();
    }
    return QString();
}

}  // namespace

std::optional<SettingsFileTrouble> GuardSettingsFile(QSettings& settings, bool iniText) {
    const QString file = QFileInfo(settings.fileName()).absoluteFilePath();
    if (const auto known = Findings().constFind(file); known != Findings().constEnd()) {
        return *known;
    }
    const QFileInfo info(file);
    if (!info.exists()) return std::nullopt;

    // QSettings parses sections lazily and reports a format error only once it has; asking
    // for every key makes it parse the whole file now.
    (void)settings.allKeys();

    std::optional<QString> reason;
    QByteArray bytes;
    QFile in(file);
    if (!info.isFile() || !in.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("it could not be opened for reading");
    } else {
        bytes = in.readAll();
        reason = WhatIsWrong(bytes, settings.status(), iniText);
    }
    if (!reason) return std::nullopt;

    SettingsFileTrouble trouble;
    trouble.file = file;
    trouble.reason = *reason;
    if (info.isFile() && in.isOpen()) trouble.keptCopy = KeepCopy(file, bytes);
    trouble.writesBlocked = trouble.keptCopy.isEmpty();
    Findings().insert(file, trouble);
    return trouble;
}
