// SPDX-License-Identifier: GPL-3.0-or-later
// The save/load window: ten rows for the ten saved-tree slots (save, read, name, clear), the
// about icon and product line, the image export and a Close button. Opened modally from the
// main window and destroyed when it closes, so every opening reads the slot names afresh.
//
// The names in the rows are a working copy: Clear only empties a row, and the store learns of
// it when the window closes (FormClose). A save writes its slot, name included, at once.
#pragma once

#include <QDialog>
#include <array>

#include "forms/save_dialog.h"
#include "store/memory_slots.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class ClickableImage;

class TOptionFrm : public QDialog {
    Q_OBJECT
public:
    /// Builds the window and runs FormCreate. `owner` is the main window.
    explicit TOptionFrm(QWidget* owner);
    ~TOptionFrm() override;

    ClickableImage* Image1;  ///< the about icon
    QLabel* Label12;         ///< the product line
    QFrame* Panel1;          ///< holds the ten rows and the heading
    QLabel* Label11;         ///< "Tree Name" over the name boxes
    /// Row n (1 to 10) at index n - 1; the widgets' object names carry the row number as their
    /// names in the design do ("Label5", "ButtonW05", "ButtonR05", "Edit05", "ButtonClear05").
    std::array<QLabel*, kSlotCount> Label;
    std::array<QPushButton*, kSlotCount> ButtonW;
    std::array<QPushButton*, kSlotCount> ButtonR;
    std::array<QLineEdit*, kSlotCount> Edit;  ///< slot names; read-only, never focused
    std::array<QPushButton*, kSlotCount> ButtonClear;
    QPushButton* CornerButtonSaveBmp;
    QComboBox* ComboBox1;  ///< the format that the export proposes
    TSaveDialog SaveDialog1;
    QPushButton* CornerButtonClose;

    /// Closes the window, through any door (Close, Esc, the window manager), running FormClose
    /// first.
    void done(int result) override;

public slots:
    /// Puts the product line in place and loads the ten names from the store.
    void FormCreate();
    /// Stores the names this window changed (a cleared row removes its name key), then
    /// synchronizes. Runs on every closing. A row it did not change is left as the store has
    /// it, so a save another Sylvanor made meanwhile into that slot is kept.
    void FormClose();

    /// Save into slot n: asks for the name in the naming dialog, which writes the slot; the row
    /// then shows the name saved, or after a cancel the name it had.
    void ButtonW01Click();
    void ButtonW02Click();
    void ButtonW03Click();
    void ButtonW04Click();
    void ButtonW05Click();
    void ButtonW06Click();
    void ButtonW07Click();
    void ButtonW08Click();
    void ButtonW09Click();
    void ButtonW10Click();

    /// Read slot n into the main window's parameters, the panel and the picture; a row without
    /// a name is ignored. The window stays open.
    void ButtonR01Click();
    void ButtonR02Click();
    void ButtonR03Click();
    void ButtonR04Click();
    void ButtonR05Click();
    void ButtonR06Click();
    void ButtonR07Click();
    void ButtonR08Click();
    void ButtonR09Click();
    void ButtonR10Click();

    /// Empties row n's name; the store follows when the window closes.
    void ButtonClear01Click();
    void ButtonClear02Click();
    void ButtonClear03Click();
    void ButtonClear04Click();
    void ButtonClear05Click();
    void ButtonClear06Click();
    void ButtonClear07Click();
    void ButtonClear08Click();
    void ButtonClear09Click();
    void ButtonClear10Click();

    /// The about message.
    void Image1Click();
    void CornerButtonCloseClick();

    /// Proposes "MyTree01." with the chosen format's extension, and that extension as the
    /// default, dropping any folder an earlier save left in the dialog.
    void ComboBox1Change();
    /// Asks for a file name and writes the main window's tree bitmap, as the last drawing pass
    /// left it and at its own pixel size, in the format the name's extension names. A failure
    /// is shown in an error box naming the file and the reason; the window stays open and no
    /// part of a file is left behind.
    void CornerButtonSaveBmpClick();

private:
    void SaveSlot(int n);
    void ReadSlot(int n);
    void ClearSlot(int n);

    /// The names as the store holds them as far as this window knows: read on opening, and
    /// a row's name once this window saved it.
    SlotNames storedNames;
};

/// The save/load window while it is open, otherwise null.
extern TOptionFrm* OptionFrm;
