// sylvanor-render: draws the tree the application would draw, without a window, into image
// files or exact SVG.
#pragma once

#include <QStringList>
#include <QTextStream>

/// Exit statuses: 0 drawn and written, 1 a file could not be written, 2 bad options.
int RunRender(const QStringList& arguments, QTextStream& out, QTextStream& err);
