// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/checked_text_values.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "store/stored_value.h"

// Copies the text into a file inside a private temporary directory and lets the INI reader open
// that copy, so the store's own file is never touched; the copy is closed before reading. Keys
// whose stored value TextFromStored cannot turn into text are left out of the result.
std::optional<QHash<QString, QString>> ValuesOfCheckedText(const QByteArray& text, QString* error) {
    QTemporaryDir dir;
    if (!dir.isValid()) {
        if (error) *error = dir.errorString();
        return std::nullopt;
    }
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        QFile copy(path);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(text) != text.size() || !copy.flush()) {
            if (error) *error = copy.errorString();
            return std::nullopt;
        }
    }
    QHash<QString, QString> values;
    QSettings reader(path, QSettings::IniFormat);
    for (const QString& key : reader.allKeys()) {
        if (const std::optional<QString> value = TextFromStored(reader.value(key))) {
            values.insert(key, *value);
        }
    }
    return values;
}
