// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's handlers: each writes its member from its control and draws; the presets set
// every parameter at once; the icon shows the about message.
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>

#include "app/main_window.h"
#include "app/track_bar.h"
#include "tree/presets.h"
#include "tree/round.h"

namespace {

/// A bar's position as the integer parameters take it: the nearest integer, halves to even.
int32_t Rounded(const TrackBar* bar) { return static_cast<int32_t>(Round(bar->position())); }

QString Decimal(int32_t v) { return QString::number(v); }

}  // namespace

void TForm1::TrackBarTWChange() {
    params.TW = Rounded(TrackBarTW);
    EditTW->setText(Decimal(params.TW));
    Sylvanor1();
}

void TForm1::TrackBarTLChange() {
    params.TL = Rounded(TrackBarTL);
    EditTL->setText(Decimal(params.TL));
    Sylvanor1();
}

void TForm1::TrackBarBLChange() {
    params.BL = Rounded(TrackBarBL);
    EditBL->setText(Decimal(params.BL));
    Sylvanor1();
}

void TForm1::TrackBarBWChange() {
    params.BW = Rounded(TrackBarBW);
    EditBW->setText(Decimal(params.BW));
    Sylvanor1();
}

void TForm1::TrackBarGRChange() {
    // The bar holds GR x 1000; GR keeps the position unrounded, the box shows tenths of a
    // percent.
    params.GR = TrackBarGR->position() / 1000;
    EditGR->setText(QString::asprintf("%3.1f", Rounded(TrackBarGR) / 10.0));
    Sylvanor1();
}

void TForm1::TrackBarCBLChange() {
    params.CBL = Rounded(TrackBarCBL);
    EditCBL->setText(Decimal(params.CBL));
    Sylvanor1();
}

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
            EditNB->setText(Decimal(params.NB));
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
    return ideo.repeated(3) + TForm1::tr("木を描くソフト Sylvanor for MacOSX") +
           ideo.repeated(3) + QStringLiteral("\r\n") + ideo.repeated(3) +
           QStringLiteral(" Sylvanor project") + ideo.repeated(4);
}

void TForm1::Image2Click() { QMessageBox::information(this, windowTitle(), AboutMessage()); }

void TForm1::CornerButtonOptionClick() {
    if (openSaveLoadWindow) openSaveLoadWindow();
}
