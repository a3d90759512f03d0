// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's handlers: each writes its member from its control and draws; the presets set
// every parameter at once; the icon shows the about message.
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>

#include "app/main_window.h"
#include "app/message_box.h"
#include "app/track_bar.h"
#include "app/value_box_text.h"
#include "tree/extended.h"
#include "tree/presets.h"

void TForm1::BarMoved(TrackBar* bar) {
    // The member takes the bar's position (a whole member the nearest integer, halves to even;
    // the rate the position / 1000 unrounded), its box shows it, and the tree is drawn.
    for (const BarRow& row : bars) {
        if (row.bar != bar) continue;
        SetFromBarPosition(*row.member, bar->position(), params);
        row.box->setText(PositionBoxText(*row.member, bar->position()));
    }
    Sylvanor1();
}

void TForm1::TrackBarTWChange() { BarMoved(TrackBarTW); }
void TForm1::TrackBarTLChange() { BarMoved(TrackBarTL); }
void TForm1::TrackBarBLChange() { BarMoved(TrackBarBL); }
void TForm1::TrackBarBWChange() { BarMoved(TrackBarBW); }
void TForm1::TrackBarGRChange() { BarMoved(TrackBarGR); }
void TForm1::TrackBarCBLChange() { BarMoved(TrackBarCBL); }

// A radio handler runs for the button that was checked and for the one that was unchecked;
// only the checked one writes its value, both draw.

void TForm1::RadioButtonLFChange() {
    if (RadioButtonLF->isChecked()) params.LT = 1;
    Sylvanor1();
}

void TForm1::RadioButtonFWChange() {
    if (RadioButtonFW->isChecked()) params.LT = 2;
    Sylvanor1();
}

void TForm1::RadioButtonLF2Change() {
    if (RadioButtonLF2->isChecked()) params.LT = 3;
    Sylvanor1();
}

void TForm1::RadioButtonLRChange() {
    if (RadioButtonLR->isChecked()) params.ND = 1;
    Sylvanor1();
}

void TForm1::RadioButton2DivChange() {
    if (RadioButton2Div->isChecked()) params.ND = 2;
    Sylvanor1();
}

void TForm1::RadioButton3DivChange() {
    if (RadioButton3Div->isChecked()) {
        params.ND = 3;
        // Three branches grow as 3^levels: hold the count to the lower limit they have.
        const int64_t limit = int64_t{settings.MaxNB} - 5;
        if (params.NB > limit) {
            params.NB = static_cast<int32_t>(std::max<int64_t>(limit, INT32_MIN));
            EditNB->setText(QString::number(params.NB));
        }
    }
    Sylvanor1();
}

void TForm1::RadioButtonNormChange() {
    if (RadioButtonNorm->isChecked()) params.BDir = 0;
    Sylvanor1();
}

void TForm1::RadioButtonUpChange() {
    if (RadioButtonUp->isChecked()) params.BDir = 1;
    Sylvanor1();
}

void TForm1::RadioButtonDownChange() {
    if (RadioButtonDown->isChecked()) params.BDir = 2;
    Sylvanor1();
}

void TForm1::CheckBoxLFOnChange() {
    params.LFOn = CheckBoxLFOn->isChecked();
    Sylvanor1();
}

void TForm1::CheckBoxBLVChange() {
    params.BLVar = CheckBoxBLV->isChecked();
    Sylvanor1();
}

void TForm1::CheckBoxBWVChange() {
    params.BWVar = CheckBoxBWV->isChecked();
    Sylvanor1();
}

void TForm1::CheckBoxRDChange() {
    params.RandDiv = CheckBoxRD->isChecked();
    Sylvanor1();
}

void TForm1::CheckBoxWBChange() {
    params.WB = CheckBoxWB->isChecked();
    Sylvanor1();
}

void TForm1::ApplyPreset(const TreeParameters& preset) {
    // The level count is the preset's own, whatever the level limit is.
    params = preset;
    SetController();
    Sylvanor1();
}

void TForm1::Button1Click() { ApplyPreset(Preset('A')); }
void TForm1::Button2Click() { ApplyPreset(Preset('B')); }
void TForm1::Button3Click() { ApplyPreset(Preset('C')); }
void TForm1::Button4Click() { ApplyPreset(Preset('D')); }

QString AboutMessage() {
    const QString ideo(QChar(0x3000));
    return ideo.repeated(3) + TForm1::tr("木を描くソフト Sylvanor for MacOSX") + ideo.repeated(3) +
           QStringLiteral("\r\n") + ideo.repeated(3) + QStringLiteral(" Sylvanor project") +
           ideo.repeated(4);
}

void TForm1::Image2Click() { ShowMessageBox(this, QMessageBox::Information, AboutMessage()); }

void TForm1::CornerButtonOptionClick() {
    if (openSaveLoadWindow) openSaveLoadWindow();
}
