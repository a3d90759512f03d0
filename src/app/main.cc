// Program start: seed the generator once, make the application, create the one main window,
// run the event loop until it closes.
#include <QApplication>

#include "app/main_window.h"
#include "forms/option_form_opener.h"
#include "tree/random.h"

int main(int, char** argv) {
    RandomizeFromClock();
    // The program looks at no command-line argument, and neither does the framework: it is
    // given the program's name alone.
    int argc = 1;
    QApplication app(argc, argv);
    TForm1 form;
    InstallOptionFrmOpener(form);
    form.show();
    return app.exec();
}
