// SPDX-License-Identifier: GPL-3.0-or-later
// Running the renderer in-process on a settings file of the test's own, and the real program
// for what only a process shows (standard output, a full disk).
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "support/picture_difference.h"

struct RenderResult {
    int status = -1;
    QByteArray out;  ///< standard output: the picture for -o -, else the names written
    QString err;
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs the renderer on this test's (empty) settings file.
    RenderResult Run(QStringList args, bool errIsTerminal = false);
    /// Runs it as given: without --settings, the user's store is whatever the test set with
    /// SettingsStore::UseFile.
    RenderResult RunAsGiven(QStringList args, bool errIsTerminal = false);

    QString Path(const QString& name) const { return dir.filePath(name); }
    QByteArray Contents(const QString& name) const;
    QImage Picture(const QString& name) const;
    /// The files the test's folder holds besides the settings file, sorted.
    QStringList Written() const;

    QTemporaryDir dir;
    QString settingsFile;
};

/// The real sylvanor-render of this build.
QString RendererPath();
