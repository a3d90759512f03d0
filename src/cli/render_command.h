// SPDX-License-Identifier: GPL-3.0-or-later
// sylvanor-render: draws the tree the application would draw, without a window, into image
// files, exact SVG, a contact sheet of seeds or an animation of the tree growing.
#pragma once

#include <QIODevice>
#include <QStringList>
#include <QTextStream>

#include "cli/render_options.h"

/// Where the renderer talks.
struct RenderStreams {
    /// Standard output: the picture itself for "-o -", otherwise the names of the files written.
    QIODevice& out;
    /// Standard error: warnings, errors and the progress of a batch.
    QTextStream& err;
    /// Whether standard error is a terminal; a batch shows its progress only there.
    bool errIsTerminal = false;
};

/// Exit statuses: 0 drawn and written, 1 a file could not be written or the memory for the
/// picture could not be had, 2 bad options (one line naming the option).
int RunRender(const QStringList& arguments, RenderStreams& streams);

/// Runs options that ParseRenderArguments gave.
int RunRender(const RenderOptions& options, RenderStreams& streams);

/// Whether running the options draws text (a contact sheet's labels, on pixels or in a PDF), which
/// needs the fonts of a QGuiApplication; every other run needs no more than a QCoreApplication.
bool NeedsFonts(const RenderOptions& options);
