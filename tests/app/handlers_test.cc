// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's handlers, the presets and SetController's blank drawings.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "app/tree_image.h"
#include "app_fixture.h"

namespace {

using HandlersTest = AppTest;

// Each row moves one bar and checks three things: the parameter it writes, the text of its value
// box, and that exactly one drawing pass ran with the tree in it. For GR, position 873 becomes
// 0.873 with the text "87.3", and 1500 becomes 1.5 with "150.0".
TEST_F(HandlersTest, TrackBarsWriteTheirMemberAndBoxAndDrawOnce) {
    auto form = Open();
    struct Row {
        // Pointers to members let one table cover every bar; they are applied to the form inside
        // the loop.
        TrackBar* TForm1::*bar;
        Extended position;
        // A lambda reads the member as Extended, so integer and fractional parameters compare
        // through the same field.
        std::function<Extended(const TreeParameters&)> member;
        Extended expected;
        QLineEdit* TForm1::*box;
        const char* text;
    };
    // Off-step positions show the rounding: TW 20.5 gives 20 and 21.5 gives 22, halves going to
    // the even neighbour. GR keeps the fraction, 873.4 / 1000, while its box still shows one
    // decimal.
    const Row rows[] = {
        {&TForm1::TrackBarTW, 33, [](auto& p) { return p.TW; }, 33, &TForm1::EditTW, "33"},
        {&TForm1::TrackBarTL, 3, [](auto& p) { return p.TL; }, 3, &TForm1::EditTL, "3"},
        {&TForm1::TrackBarBL, 150, [](auto& p) { return p.BL; }, 150, &TForm1::EditBL, "150"},
        {&TForm1::TrackBarBW, 1, [](auto& p) { return p.BW; }, 1, &TForm1::EditBW, "1"},
        {&TForm1::TrackBarGR, 873, [](auto& p) { return p.GR; }, Extended(873) / 1000,
         &TForm1::EditGR, "87.3"},
        {&TForm1::TrackBarGR, 1500, [](auto& p) { return p.GR; }, 1.5, &TForm1::EditGR, "150.0"},
        {&TForm1::TrackBarCBL, 299, [](auto& p) { return p.CBL; }, 299, &TForm1::EditCBL, "299"},
        // Positions between whole steps: halves go to the even neighbour, the rate keeps them.
        {&TForm1::TrackBarTW, 20.5, [](auto& p) { return p.TW; }, 20, &TForm1::EditTW, "20"},
        {&TForm1::TrackBarTW, 21.5, [](auto& p) { return p.TW; }, 22, &TForm1::EditTW, "22"},
        {&TForm1::TrackBarGR, ExtendedRatio(8734, 10), [](auto& p) { return p.GR; },
         ExtendedRatio(8734, 10) / 1000, &TForm1::EditGR, "87.3"},
    };
    for (const Row& r : rows) {
        TrackBar* bar = (*form).*r.bar;
        SCOPED_TRACE(bar->objectName().toStdString());
        // The counters are cleared per row, so they hold only what this one setPosition caused.
        form->Passes()->counts = {};
        bar->setPosition(r.position);
        EXPECT_EQ(r.member(form->params), r.expected);
        EXPECT_EQ(((*form).*r.box)->text(), r.text);
        EXPECT_EQ(form->Passes()->counts.all, 1);
        EXPECT_EQ(form->Passes()->counts.withTree, 1);
    }
}

// A click on a radio button writes its value into one member, and the click fires two handlers:
// the newly checked button's and the one its group unchecked.
TEST_F(HandlersTest, RadioButtonsWriteTheirValueAndBothEndsOfASwitchDraw) {
    auto form = Open();
    struct Row {
        QRadioButton* TForm1::*button;
        int32_t TreeParameters::*member;
        int32_t value;
    };
    // Each row chooses a button other than the one its group has checked at that moment; a click
    // on an already checked button would not switch the group, and the two-pass count would fail.
    const Row rows[] = {
        {&TForm1::RadioButtonFW, &TreeParameters::LT, 2},
        {&TForm1::RadioButtonLF2, &TreeParameters::LT, 3},
        {&TForm1::RadioButtonLF, &TreeParameters::LT, 1},
        {&TForm1::RadioButtonLR, &TreeParameters::ND, 1},
        {&TForm1::RadioButton3Div, &TreeParameters::ND, 3},
        {&TForm1::RadioButton2Div, &TreeParameters::ND, 2},
        {&TForm1::RadioButtonUp, &TreeParameters::BDir, 1},
        {&TForm1::RadioButtonDown, &TreeParameters::BDir, 2},
        {&TForm1::RadioButtonNorm, &TreeParameters::BDir, 0},
    };
    for (const Row& r : rows) {
        QRadioButton* button = (*form).*r.button;
        SCOPED_TRACE(button->objectName().toStdString());
        form->Passes()->counts = {};
        button->click();
        EXPECT_EQ(form->params.*r.member, r.value);
        // The newly checked button and the one its group unchecked each draw.
        EXPECT_EQ(form->Passes()->counts.all, 2);
    }
}

// Two clicks turn each option on and then off again, and each click draws once, so a pair makes
// two passes. The first EXPECT_TRUE relies on every box starting unchecked.
TEST_F(HandlersTest, CheckBoxesWriteTheirOption) {
    auto form = Open();
    const std::pair<QCheckBox * TForm1::*, bool TreeParameters::*> rows[] = {
        {&TForm1::CheckBoxLFOn, &TreeParameters::LFOn},
        {&TForm1::CheckBoxBLV, &TreeParameters::BLVar},
        {&TForm1::CheckBoxBWV, &TreeParameters::BWVar},
        {&TForm1::CheckBoxRD, &TreeParameters::RandDiv},
        {&TForm1::CheckBoxWB, &TreeParameters::WB},
    };
    for (const auto& [box, member] : rows) {
        SCOPED_TRACE(((*form).*box)->objectName().toStdString());
        form->Passes()->counts = {};
        ((*form).*box)->click();
        EXPECT_TRUE(form->params.*member);
        ((*form).*box)->click();
        EXPECT_FALSE(form->params.*member);
        EXPECT_EQ(form->Passes()->counts.all, 2);
    }
}

// After preset A, with its 11 levels, switching to three divisions lowers the count to 7 and
// updates the box. A count already at or below that, such as 6, is left as it is.
TEST_F(HandlersTest, ThreeBranchesHoldTheLevelCountToTheirLimit) {
    auto form = Open();
    form->Button1->click();  // preset A: 11 levels, two branches
    ASSERT_EQ(form->params.NB, 11);
    form->RadioButton3Div->click();
    EXPECT_EQ(form->params.NB, 7);
    EXPECT_EQ(form->EditNB->text(), "7");
    // The other divisions leave the count alone.
    form->RadioButton2Div->click();
    EXPECT_EQ(form->params.NB, 7);
    form->params.NB = 6;
    form->RadioButton3Div->click();
    EXPECT_EQ(form->params.NB, 6);
}

// The columns of each row's TreeParameters follow the header comment, in field order.
TEST_F(HandlersTest, PresetsSetEveryParameterAndDrawOneTreeAfterBlankOnes) {
    auto form = Open();
    struct Row {
        QPushButton* TForm1::*button;
        TreeParameters p;
        const char* gr;
    };
    // clang-format off
    const Row rows[] = {
        //                   TW  TL   BL  BW  GR                           CBL  NB  LFOn   LT BLVar BWVar RandDiv WB    ND BDir
        {&TForm1::Button1, {20, 135, 75, 36, ExtendedRatio(87, 100),   100, 11, false, 1, true, true, false, false, 2, 0}, "87.0"},
        {&TForm1::Button2, {10, 109, 71, 41, ExtendedRatio(851, 1000), 125, 7,  true,  1, true, true, false, false, 3, 0}, "85.1"},
        {&TForm1::Button3, {20, 45,  50, 56, ExtendedRatio(919, 1000), 206, 12, true,  2, true, true, false, false, 1, 0}, "91.9"},
        {&TForm1::Button4, {11, 109, 59, 69, ExtendedRatio(813, 1000), 152, 7,  true,  3, true, true, false, true,  3, 1}, "81.3"},
    };
    // clang-format on
    for (const Row& r : rows) {
        // Each preset click moves many controls. Their own handlers draw blank pictures, so all
        // exceeds one while withTree stays at exactly one, the tree drawn at the end.
        QPushButton* button = (*form).*r.button;
        SCOPED_TRACE(button->text().toStdString());
        form->Passes()->counts = {};
        button->click();
        const TreeParameters& p = form->params;
        EXPECT_EQ(p.TW, r.p.TW);
        EXPECT_EQ(p.TL, r.p.TL);
        EXPECT_EQ(p.BL, r.p.BL);
        EXPECT_EQ(p.BW, r.p.BW);
        EXPECT_EQ(p.GR, r.p.GR);  // the preset's own constant, not the bar's thousandths
        EXPECT_EQ(p.CBL, r.p.CBL);
        EXPECT_EQ(p.NB, r.p.NB);
        EXPECT_EQ(p.LFOn, r.p.LFOn);
        EXPECT_EQ(p.LT, r.p.LT);
        EXPECT_EQ(p.BLVar, r.p.BLVar);
        EXPECT_EQ(p.BWVar, r.p.BWVar);
        EXPECT_EQ(p.RandDiv, r.p.RandDiv);
        EXPECT_EQ(p.WB, r.p.WB);
        EXPECT_EQ(p.ND, r.p.ND);
        EXPECT_EQ(p.BDir, r.p.BDir);
        // The controls have to reflect the preset too: the level box, the GR box with one decimal,
        // and the TL bar.
        EXPECT_EQ(form->EditNB->text(), QString::number(r.p.NB));
        EXPECT_EQ(form->EditGR->text(), r.gr);
        EXPECT_EQ(form->TrackBarTL->value(), r.p.TL);
        // Every control's own drawing stayed blank; the tree came once, at the end.
        EXPECT_GT(form->Passes()->counts.all, 1);
        EXPECT_EQ(form->Passes()->counts.withTree, 1);
    }
}

// The limit is written and synchronized before Open, so the form reads 10 at start-up; the inner
// scope closes the store before the form opens its own.
TEST_F(HandlersTest, PresetKeepsItsLevelCountAboveALowLimit) {
    {
        SettingsStore store;
        store.setInteger(10, "Application.MaxNumOfBranch");
        store.synchronize();
    }
    auto form = Open();
    form->Button2->click();
    // A preset sets its count directly, so preset B keeps 7 levels with three divisions even where
    // a radio switch would have clamped it.
    EXPECT_EQ(form->params.NB, 7);  // three branches would allow only 5
    EXPECT_EQ(form->params.ND, 3);
}

// SetController pushes params into every control. Each control's handler then draws, but only
// blank pictures, and the level count the handlers may disturb is set back to 9. The radio buttons
// checked afterwards follow the 390 table: LT 3 → LF2, ND 1 → LR, BDir 2 → Down; GR 1.2 shows as
// "120.0".
TEST_F(HandlersTest, SetControllerDrawsOnlyBlankPicturesAndRestoresTheCount) {
    auto form = Open();
    TreeParameters p{33,   200,  90, 80, ExtendedRatio(12, 10), 250, 9, true, 3, true, true,
                     true, true, 1,  2};
    form->params = p;
    form->Passes()->counts = {};
    form->SetController();
    EXPECT_GT(form->Passes()->counts.all, 10);  // almost every control moved
    EXPECT_EQ(form->Passes()->counts.withTree, 0);
    EXPECT_TRUE(IsBlank(form->TreeBitmap()));
    EXPECT_EQ(form->params.NB, 9);
    EXPECT_EQ(form->EditNB->text(), "9");
    EXPECT_EQ(form->params.TL, 200);
    EXPECT_TRUE(form->RadioButtonLF2->isChecked());
    EXPECT_TRUE(form->RadioButtonLR->isChecked());
    EXPECT_TRUE(form->RadioButtonDown->isChecked());
    EXPECT_EQ(form->EditGR->text(), "120.0");
}

// The short wait lets the first paint land before counting starts. AnswerMessageBox clicks the
// icon, closes the box and returns its text, which is padded with ideographic spaces (QChar
// 0x3000). The final check allows paint passes only, so the click itself drew nothing.
TEST_F(HandlersTest, IconShowsTheAboutMessageAndDrawsNothing) {
    auto form = OpenShown();
    QTest::qWait(20);
    form->Passes()->counts = {};
    const QString text = AnswerMessageBox([&] { QTest::mouseClick(form->Image2, Qt::LeftButton); });
    const QString ideo(QChar(0x3000));
    EXPECT_EQ(text, ideo.repeated(3) + QString::fromUtf8("木を描くソフト Sylvanor for MacOSX") +
                        ideo.repeated(3) + "\r\n" + ideo.repeated(3) + " Sylvanor project" +
                        ideo.repeated(4));
    EXPECT_EQ(form->Passes()->counts.all - form->Passes()->counts.inPaint, 0);
}

// With no openSaveLoadWindow installed, a click must simply do nothing. Once a callable is set,
// each click calls it once.
TEST_F(HandlersTest, SaveLoadButtonOpensWhatIsInstalled) {
    auto form = Open();
    int opened = 0;
    form->CornerButtonOption->click();  // nothing installed: nothing happens
    form->openSaveLoadWindow = [&] { ++opened; };
    form->CornerButtonOption->click();
    EXPECT_EQ(opened, 1);
}

}  // namespace
