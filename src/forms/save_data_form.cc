// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/save_data_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "app/failure_text.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "forms/fixed_window.h"
#include "forms/rounded_button.h"
#include "store/memory_slots.h"
#include "store/settings_store.h"

TSaveDataFrm* SaveDataFrm = nullptr;

TSaveDataFrm::TSaveDataFrm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("SaveDataFrm"));
    setWindowTitle(tr("Sylvanor - Save data"));
    MakeFixedWindow(*this, QSize(486, 108));

    Label1 = new QLabel(tr("Tree Name :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(8, 18);
    Label1->adjustSize();

    SaveTreeNameEdit = new QLineEdit(this);
    SaveTreeNameEdit->setObjectName(QStringLiteral("SaveTreeNameEdit"));
    SaveTreeNameEdit->setGeometry(96, 16, 369, 22);
    Label1->setBuddy(SaveTreeNameEdit);

    SaveDataButton = NewRoundedButton(QStringLiteral("SaveDataButton"), tr("Save"),
                                      QRect(104, 64, 137, 22), this);
    SaveDataButton->setDefault(true);
    CancelButton = NewRoundedButton(QStringLiteral("CancelButton"), tr("Cancel"),
                                    QRect(272, 64, 137, 22), this);
    // Tab goes name box, Save, Cancel.
    setTabOrder(SaveTreeNameEdit, SaveDataButton);
    setTabOrder(SaveDataButton, CancelButton);

    connect(SaveDataButton, &QPushButton::clicked, this, &TSaveDataFrm::SaveDataButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TSaveDataFrm::CancelButtonClick);

    FormCreate();
    GrowToHoldTexts(*this);
}

TSaveDataFrm::~TSaveDataFrm() {
    // Only clears the global while it still names this dialog, so destroying another instance
    // leaves the pointer to an open one in place.
    if (SaveDataFrm == this) SaveDataFrm = nullptr;
}

void TSaveDataFrm::FormCreate() {
    // Without a main window the box starts empty.
    if (Form1) SaveTreeNameEdit->setText(Form1->TreeName);
    // With the text selected, typing replaces the offered name instead of adding to it.
    SaveTreeNameEdit->selectAll();
    SaveTreeNameEdit->setFocus();
}

void TSaveDataFrm::SaveDataButtonClick() {
    const QString name = SaveTreeNameEdit->text();
    if (name.isEmpty()) {
        ShowMessageBox(this, QMessageBox::Information, tr("木に名前をつけてください。"));
        SaveTreeNameEdit->setFocus();
        return;
    }
    // With no main window there is nowhere to read the slot and parameters from: the dialog stays
    // open and nothing is written.
    if (!Form1) return;
    std::optional<WriteFailure> failure;
    QString file;
    {
        SettingsStore store;
        WriteIniFile(store, Form1->SaveTreeMemNum, Form1->params, name);
        // The failure and the file name are copied out here because both are needed after the
        // block ends the store's life.
        failure = store.writeFailure();
        file = store.fileName();
    }
    // A save that did not reach the disk must not pass for one: the user would close the
    // program believing the tree kept. The dialog stays open to try again or cancel.
    if (failure) {
        ShowMessageBox(this, QMessageBox::Critical,
                       tr("木「%1」を保存できませんでした。\n\nファイル：%2\n理由：%3")
                           .arg(name, file, FailureText::Write(*failure)));
        return;
    }
    // The name goes back only after a write that succeeded, so an error or a cancel leaves
    // Form1->TreeName as it was.
    Form1->TreeName = name;
    accept();
}

// Rejecting writes nothing and leaves Form1->TreeName untouched.
void TSaveDataFrm::CancelButtonClick() { reject(); }
