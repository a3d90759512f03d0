// SPDX-License-Identifier: GPL-3.0-or-later
// sylvanor-render's start: read the command line first, so that bad options and --help need no
// application object, then make the lightest one the run needs.
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

#include "cli/render_command.h"
#include "export/native_name.h"

int main(int argc, char* argv[]) {
    QStringList arguments;
    // A file name is bytes: one that is not UTF-8 must reach open() as it came (native_name.h).
    for (int i = 0; i < argc; ++i) arguments << NameOfBytes(QByteArray(argv[i]));

    QFile out;
    out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    QTextStream err(stderr);
    RenderStreams streams{out, err, isatty(STDERR_FILENO) == 1};

    const auto parsed = ParseRenderArguments(arguments);
    if (const UsageError* error = std::get_if<UsageError>(&parsed)) {
        err << "sylvanor-render: " << error->message << "\n";
        return 2;
    }
    const RenderOptions& options = std::get<RenderOptions>(parsed);

    // The application object is given the program's name alone: the options are ours. Labels
    // drawn on pixels need fonts, which only a QGuiApplication has; it runs on the offscreen
    // platform, so no display is needed.
    static char name[] = "sylvanor-render";
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* appArgv[] = {name, platformOption, offscreen, nullptr};
    int appArgc = 1;
    std::unique_ptr<QCoreApplication> app;
    // Qt's own remarks (no runtime folder for the platform, an image it could not allocate)
    // are for developers; every failure that matters is reported by the renderer in its own
    // words. Critical and fatal messages still come through.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "sylvanor-render: %s\n", qPrintable(m));
    });
    if (NeedsFonts(options)) {
        appArgc = 3;
        app = std::make_unique<QGuiApplication>(appArgc, appArgv);
    } else {
        app = std::make_unique<QCoreApplication>(appArgc, appArgv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("sylvanor-render"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SYLVANOR_VERSION));
    return RunRender(options, streams);
}
