// SPDX-License-Identifier: GPL-3.0-or-later
// A settings store in a temporary folder, never the user's own, and ways to look at the file
// as the next run of the program would see it.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The settings file every store of the test uses.
    QString path() const { return dir.filePath(QStringLiteral("Sylvanor.conf")); }
    QString pathIn(const QString& name) const { return dir.filePath(name); }

    /// Puts `bytes` into the settings file before any store opens it.
    void writeFile(const QByteArray& bytes) const;
    static QByteArray bytesOf(const QString& file);

    /// Every key of the settings file with its value as text, parsed afresh from a copy of the
    /// file so that no cache of this process answers.
    QMap<QString, QString> keysOnDisk() const;

    QTemporaryDir dir;

private:
    mutable int copies = 0;
};
