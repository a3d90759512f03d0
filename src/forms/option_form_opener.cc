// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/option_form_opener.h"

#include <QPointer>

#include "app/main_window.h"
#include "forms/option_form.h"

void OpenOptionFrm(TForm1& mainWindow) {
    auto* form = new TOptionFrm(&mainWindow);
    OptionFrm = form;
    QPointer<TOptionFrm> alive(form);
    form->exec();
    // The QPointer becomes null if the form was destroyed while exec ran, and deleting null does
    // nothing, so the form is never deleted twice.
    delete alive.data();
    OptionFrm = nullptr;
}

void InstallOptionFrmOpener(TForm1& mainWindow) {
    TForm1* window = &mainWindow;
    mainWindow.openSaveLoadWindow = [window] { OpenOptionFrm(*window); };
}
