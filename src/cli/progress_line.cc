// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progress_line.h"

ProgressLine::ProgressLine(QTextStream& err, bool shown, int total, const QString& what)
    : err(err), shown(shown && total > 1), total(total), what(what) {}

ProgressLine::~ProgressLine() { Clear(); }

void ProgressLine::Update(int done) {
    if (!shown) return;
    // Redraws at most every 100 ms, but the final count is always drawn.
    if (sinceLast.isValid() && sinceLast.elapsed() < 100 && done != total) return;
    sinceLast.start();
    const QString line = QStringLiteral("sylvanor-render: %1 of %2 %3")
                             .arg(QString::number(done), QString::number(total), what);
    err << '\r' << line;
    // Spaces cover whatever a longer earlier line left past the new line's end.
    if (line.size() < printedLength) err << QString(printedLength - line.size(), u' ');
    err.flush();
    printedLength = static_cast<int>(line.size());
}

void ProgressLine::Clear() {
    // printedLength is reset to zero, so the destructor after an explicit Clear writes nothing.
    if (printedLength == 0) return;
    err << '\r' << QString(printedLength, u' ') << '\r';
    err.flush();
    printedLength = 0;
}
