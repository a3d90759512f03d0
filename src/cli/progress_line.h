// SPDX-License-Identifier: GPL-3.0-or-later
// The line a long batch keeps up to date on a terminal: "sylvanor-render: 37 of 500 trees", or
// "12 of 24 frames" for a loop in the wind.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTextStream>

class ProgressLine {
public:
    /// shown: whether to print at all (standard error is a terminal and -q was not given);
    /// what: the things counted, in the plural ("trees", "frames").
    ProgressLine(QTextStream& err, bool shown, int total, const QString& what);
    /// Clears the line, so what is printed next starts on a clean one.
    ~ProgressLine();

    /// done of total are finished. Rewrites the line in place at most ten times a second, and
    /// always for the last one.
    void Update(int done);
    /// Takes the line away (before a message, which then starts on a clean line).
    void Clear();

private:
    QTextStream& err;
    bool shown;
    int total;
    QString what;
    int printedLength = 0;
    QElapsedTimer sinceLast;
};
