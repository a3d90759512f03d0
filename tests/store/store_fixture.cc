// SPDX-License-Identifier: GPL-3.0-or-later
#include "store_fixture.h"

#include <QFile>
#include <QSettings>

#include "store/settings_store.h"

// Stops the test if the temporary folder could not be made, before any store is pointed at a file
// in it.
void StoreTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    SettingsStore::UseFile(path());
}

void StoreTest::TearDown() { SettingsStore::UseFile(QString()); }

void StoreTest::writeFile(const QByteArray& bytes) const {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray StoreTest::bytesOf(const QString& file) {
    QFile in(file);
    // A file that cannot be opened gives an empty array, the same as an empty file would.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QMap<QString, QString> StoreTest::keysOnDisk() const {
    // The counter gives each call a fresh copy name (look-1.conf, look-2.conf, ...), so no
    // QSettings parsed from an earlier copy can answer from its cache.
    const QString copy = dir.filePath(QStringLiteral("look-%1.conf").arg(++copies));
    QFile::copy(path(), copy);
    QSettings settings(copy, QSettings::IniFormat);
    QMap<QString, QString> keys;
    for (const QString& key : settings.allKeys()) keys[key] = settings.value(key).toString();
    return keys;
}
