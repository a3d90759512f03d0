#include <QCoreApplication>
#include <QTextStream>

#include "cli/render_command.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("sylvanor-render");
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunRender(QCoreApplication::arguments(), out, err);
}
