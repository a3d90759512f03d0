// SPDX-License-Identifier: GPL-3.0-or-later
// Running another program from a test and collecting what it printed. It is started with
// posix_spawn, which ThreadSanitizer follows; Qt 6.4's QProcess starts children with a bare
// vfork-style clone that runs the sanitizer's hooks on the parent's thread state, after which the
// sanitizer reports races on memory the child's stack passed through.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ProgramRun {
    bool finished = false;  ///< started, and exited by itself in time
    int status = -1;        ///< its exit status when it finished
    QByteArray out;
    QByteArray err;
};

struct ProgramSetting {
    QStringList environment;  ///< "NAME=value" entries set on top of this process's
    QString input;            ///< a file for standard input; /dev/null when empty
    QString output;           ///< a file for standard output; collected in `out` when empty
    int timeoutMs = 60000;    ///< killed after this
    /// Standard error goes where standard output does, in the order written; `err` stays empty.
    bool errorToOutput = false;
};

/// Runs program (a path, or a name looked up on PATH) with the arguments and waits for it.
ProgramRun RunProgram(const QString& program, const QStringList& arguments,
                      const ProgramSetting& setting = {});
