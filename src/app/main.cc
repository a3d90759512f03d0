// SPDX-License-Identifier: GPL-3.0-or-later
// Program start: seed the generator once, make the application (or say in one line why there
// is no window to show), give it its name, version and icon, put its texts and Qt's own in the
// desktop's language, create the one main window, run the event loop until it closes.
#include <QApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/main_window.h"
#include "app/shown_texts.h"
#include "app/tree_icon.h"
#include "app/window_language.h"
#include "forms/option_form_opener.h"
#include "tree/random.h"

namespace {

/// The desktop entry, the icons and the metainfo are installed under this name.
constexpr char kDesktopFileName[] = "org.sylvanor.sylvanor";

void NoWindow(const QString& reason) {
    std::fprintf(stderr,
                 "sylvanor: cannot show the window: %s (sylvanor-render draws trees "
                 "without one)\n",
                 qPrintable(reason));
}

/// Where a display is plainly missing, say so before Qt would abort trying to reach one.
bool DisplayLooksUsable() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;  // chosen on purpose
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        NoWindow(
            QStringLiteral("there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"));
        return false;
    }
#endif
    return true;
}

/// While the application is made: a display that is set but cannot be reached makes Qt give
/// up with a fatal message and abort; turn that into one line and exit status 1, naming the
/// reason Qt gave first.
QString& FirstPlatformRemark() {
    static QString remark;
    return remark;
}

void ReportPlatformFailure(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        NoWindow(FirstPlatformRemark().isEmpty() ? message : FirstPlatformRemark());
        std::_Exit(1);
    }
    if (FirstPlatformRemark().isEmpty()) FirstPlatformRemark() = message;
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = AnswerCommandLine(argc, argv, stdout, stderr))
        return *status;
    if (!DisplayLooksUsable()) return 1;
    RandomizeFromClock();
    const WindowLanguage language = DesktopLanguage();
    ChooseFontsFor(language);
    // The framework is given the program's name alone: no argument reaches it.
    argc = 1;
    const QtMessageHandler previous = qInstallMessageHandler(ReportPlatformFailure);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    QApplication::setApplicationName(QStringLiteral("Sylvanor"));
    QApplication::setApplicationVersion(QStringLiteral(SYLVANOR_VERSION));
    QApplication::setOrganizationName(QStringLiteral("Sylvanor"));
    QGuiApplication::setDesktopFileName(QLatin1String(kDesktopFileName));
    QApplication::setWindowIcon(TreeWindowIcon());
    // Before the first window: every text is translated as it is made. A missing translation of
    // Qt's own leaves its dialogs in English, which is no reason to refuse to start.
    if (!InstallTranslators(language))
        std::fprintf(stderr,
                     "sylvanor: Qt's own translations are missing; its dialogs stay in "
                     "English\n");

    RecordShownTextsIfAsked();

    TForm1 form;
    InstallOptionFrmOpener(form);
    form.show();
    return app.exec();
}
