// SPDX-License-Identifier: GPL-3.0-or-later
// The naming dialog: asks for a tree's name and saves the main window's current parameters
// into the slot the save/load window chose. The slot and the name come in and go out through
// Form1->SaveTreeMemNum and Form1->TreeName.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TSaveDataFrm : public QDialog {
    Q_OBJECT
public:
    /// Builds the dialog and runs FormCreate. Owned by the save/load window that opens it.
    explicit TSaveDataFrm(QWidget* owner);
    ~TSaveDataFrm() override;

    QLabel* Label1;
    QLineEdit* SaveTreeNameEdit;  ///< the name, offered for editing; first in tab order
    QPushButton* SaveDataButton;  ///< also answers Enter in the name box
    QPushButton* CancelButton;

public slots:
    /// Offers Form1->TreeName in the name box, with the keyboard focus in it.
    void FormCreate();
    /// An empty name gets the one message of its own and leaves the dialog open; otherwise the
    /// slot Form1->SaveTreeMemNum is written (the store synchronized), the name goes back
    /// through Form1->TreeName and the dialog closes. A settings file that cannot be written is
    /// told in an error box naming it, and the dialog stays open.
    void SaveDataButtonClick();
    /// Closes without writing; Form1->TreeName keeps the name the dialog was opened with.
    void CancelButtonClick();
};

/// The naming dialog while it is open, otherwise null.
extern TSaveDataFrm* SaveDataFrm;
