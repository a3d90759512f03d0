// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: what an empty store, stored values and odd stored values put into the window.
#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTest>

#include "app/tree_image.h"
#include "app_fixture.h"

namespace {

using StartupTest = AppTest;

TEST_F(StartupTest, EmptyStoreShowsTheDefaultsNotTheDesignValues) {
    auto form = Open();
    EXPECT_EQ(form->windowTitle(), "Sylvanor for MacOSX");
    EXPECT_EQ(form->frameGeometry(), QRect(0, 0, 800, 600));

    // The design state (TL 120, BW 30, GR 920, CBL 115, NB "0") never survives start-up.
    EXPECT_EQ(form->TrackBarTW->value(), 20);
    EXPECT_EQ(form->TrackBarTL->value(), 115);
    EXPECT_EQ(form->TrackBarBL->value(), 75);
    EXPECT_EQ(form->TrackBarBW->value(), 36);
    EXPECT_EQ(form->TrackBarGR->value(), 870);
    EXPECT_EQ(form->TrackBarCBL->value(), 100);
    EXPECT_EQ(form->EditTW->text(), "20");
    EXPECT_EQ(form->EditTL->text(), "115");
    EXPECT_EQ(form->EditBL->text(), "75");
    EXPECT_EQ(form->EditBW->text(), "36");
    EXPECT_EQ(form->EditGR->text(), "87.0");
    EXPECT_EQ(form->EditCBL->text(), "100");
    EXPECT_EQ(form->EditNB->text(), "5");

    // Green leaves selected but not switched on, two branches, no bias, no random option.
    EXPECT_TRUE(form->RadioButtonLF->isChecked());
    EXPECT_FALSE(form->CheckBoxLFOn->isChecked());
    EXPECT_TRUE(form->RadioButton2Div->isChecked());
    EXPECT_TRUE(form->RadioButtonNorm->isChecked());
    for (QCheckBox* box :
         {form->CheckBoxBLV, form->CheckBoxBWV, form->CheckBoxRD, form->CheckBoxWB})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();

    const TreeParameters defaults;
    EXPECT_EQ(form->params.TL, 115);
    EXPECT_EQ(form->params.BW, 36);
    EXPECT_EQ(form->params.GR, defaults.GR);
    EXPECT_EQ(form->params.CBL, 100);
    EXPECT_EQ(form->params.NB, 5);
    EXPECT_EQ(form->settings.MaxNB, 12);

    // The first layout, from the outer size: 31.5 goes to the even 32.
    EXPECT_EQ(form->Panel2->geometry(), QRect(32, 409, 737, 161));
    EXPECT_EQ(form->Image1->geometry(), QRect(0, 0, 800, 402));

    // One tree drawn: its trunk, 23 pixels thick, stands on the bitmap's bottom at x 400.
    EXPECT_EQ(form->Passes()->counts.withTree, 1);
    const QImage& bitmap = form->TreeBitmap();
    EXPECT_EQ(bitmap.size(), QSize(796, 402));
    EXPECT_EQ(bitmap.pixel(400, 380), 0xFF54300Eu);
    EXPECT_EQ(bitmap.pixel(420, 380), 0xFFFFFFFFu);
}

TEST_F(StartupTest, ControlsCarryTheirNamesTextsAndFocusRules) {
    auto form = Open();
    struct Row {
        const char* name;
        const char* text;
    };
    const Row labels[] = {{"Label1", "幹の太さ"},          {"Label2", "幹の長さ"},
                          {"Label3", "左右の枝の長さ(%)"}, {"Label4", "次の枝の角度"},
                          {"Label5", "次の角度の変化(%)"}, {"Label6", "真ん中の枝長(%)"},
                          {"Label7", "プリセット："},      {"Label8", "ユーザ設定："}};
    for (const Row& r : labels) {
        auto* label = form->findChild<QLabel*>(r.name);
        ASSERT_NE(label, nullptr) << r.name;
        EXPECT_EQ(label->text(), QString::fromUtf8(r.text)) << r.name;
    }
    const Row buttons[] = {{"CornerButtonDraw", "枝を増やす"},
                           {"CornerButtonBack", "枝を減らす"},
                           {"CornerButtonRedraw", "書き直す"},
                           {"CornerButtonOption", "保存／読み込み"},
                           {"RadioButtonLF", "緑葉"},
                           {"RadioButtonLF2", "紅葉"},
                           {"RadioButtonFW", "花"},
                           {"CheckBoxLFOn", "付ける"},
                           {"CheckBoxBLV", "長さのゆらぎ"},
                           {"CheckBoxBWV", "広がりのゆらぎ"},
                           {"CheckBoxRD", "時々枝が折れる"},
                           {"CheckBoxWB", "枝がくねる"},
                           {"RadioButton2Div", "枝2本"},
                           {"RadioButton3Div", "枝3本"},
                           {"RadioButtonLR", "左右交互"},
                           {"RadioButtonUp", "枝上向き"},
                           {"RadioButtonDown", "下向き"},
                           {"RadioButtonNorm", "普通"},
                           {"Button1", "A"},
                           {"Button4", "D"}};
    for (const Row& r : buttons) {
        auto* button = form->findChild<QAbstractButton*>(r.name);
        ASSERT_NE(button, nullptr) << r.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(r.text)) << r.name;
    }

    // Places inside their parents, as designed.
    EXPECT_EQ(form->TrackBarGR->geometry(), QRect(222, 110, 126, 19));
    EXPECT_EQ(form->EditNB->geometry(), QRect(502, 17, 33, 22));
    EXPECT_EQ(form->CornerButtonOption->geometry(), QRect(602, 131, 120, 22));
    EXPECT_EQ(form->RadioButtonNorm->parentWidget(), form->Panel4);
    EXPECT_EQ(form->RadioButtonNorm->pos(), QPoint(160, 3));
    EXPECT_EQ(form->Button3->geometry(), QRect(664, 82, 28, 22));
    EXPECT_EQ(form->TrackBarTL->minimum(), 3);
    EXPECT_EQ(form->TrackBarTL->maximum(), 400);
    EXPECT_EQ(form->TrackBarGR->minimum(), 500);
    EXPECT_EQ(form->TrackBarGR->maximum(), 1500);

    // Only the three tree buttons (and the toggles) take keyboard focus.
    EXPECT_EQ(form->EditTW->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(form->EditTW->isReadOnly());
    EXPECT_EQ(form->TrackBarTW->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(form->Button1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(form->CornerButtonOption->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(form->CornerButtonDraw->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(form->CornerButtonRedraw->focusPolicy(), Qt::NoFocus);
}

// A stored position out of reach comes back far enough for the title bar to be taken hold
// of; a stored size below the smallest opens at the size the window keeps.
TEST_F(StartupTest, StoredWindowGeometryIsBroughtWithinReachAndTheMinimum) {
    {
        SettingsStore store;
        store.setInteger(-3000, "Window.Left");
        store.setInteger(45, "Window.Top");
        store.setInteger(500, "Window.Width");
        store.setInteger(700, "Window.Height");
        store.synchronize();
    }
    auto form = Open();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(form->frameGeometry(), QRect(screen.left() - 800 + 100, 45, 800, 700));
    form->show();
    EXPECT_EQ(form->frameGeometry().size(), QSize(800, 700));
    EXPECT_EQ(form->Image1->geometry(), QRect(0, 0, form->width(), form->height() - 169));
}

// The largest integers a hand edit can store: no arithmetic on them may overflow (the
// sanitizer build stops at the first that does), and the window still opens on the screen.
TEST_F(StartupTest, ExtremeStoredGeometryOpensOnTheScreen) {
    for (const int64_t value : {int64_t{INT32_MAX}, int64_t{INT32_MIN}}) {
        SCOPED_TRACE(value);
        {
            SettingsStore store;
            for (const char* key : {"Window.Left", "Window.Top", "Window.Width", "Window.Height"})
                store.setInteger(value, key);
            store.synchronize();
        }
        auto form = Open();
        form->show();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.intersects(form->frameGeometry())) << form->frameGeometry().x();
        form->close();
    }
}

TEST_F(StartupTest, StoredHeightWithoutWidthTakesTheDefaultWidth) {
    {
        SettingsStore store;
        store.setInteger(0, "Window.Width");
        store.setInteger(700, "Window.Height");
        store.synchronize();
    }
    auto form = Open();
    EXPECT_EQ(form->frameGeometry().size(), QSize(800, 700));
}

// A stored value beyond its bar's range comes back limited when the bar moves.
TEST_F(StartupTest, StoredValuesOutsideTheBarsComeBackLimited) {
    {
        SettingsStore store;
        store.setInteger(500, "Sylvanor.TreeLength");
        store.setInteger(100, "Sylvanor.TreeWidth");
        store.setInteger(-7, "Sylvanor.BranchWidth");
        store.setFloat(2.0f, "Sylvanor.GRate");
        store.synchronize();
    }
    auto form = Open();
    EXPECT_EQ(form->TrackBarTL->value(), 400);
    EXPECT_EQ(form->params.TL, 400);
    EXPECT_EQ(form->EditTL->text(), "400");
    EXPECT_EQ(form->params.TW, 60);
    EXPECT_EQ(form->EditTW->text(), "60");
    EXPECT_EQ(form->params.BW, 1);
    EXPECT_EQ(form->EditBW->text(), "1");
    EXPECT_EQ(form->params.GR, 1.5);
    EXPECT_EQ(form->EditGR->text(), "150.0");
}

TEST_F(StartupTest, ValueBeyondABarAlreadyAtItsEndIsKept) {
    auto form = Open();
    form->params.TL = 400;
    form->SetController();
    ASSERT_EQ(form->TrackBarTL->value(), 400);
    // No change of the bar, no handler: the member keeps what was loaded.
    form->params.TL = 500;
    form->SetController();
    EXPECT_EQ(form->TrackBarTL->value(), 400);
    EXPECT_EQ(form->params.TL, 500);
    EXPECT_EQ(form->EditTL->text(), "500");
}

TEST_F(StartupTest, UnknownKindOfLeafLeavesItsGroupAlone) {
    {
        SettingsStore store;
        store.setInteger(7, "Option.TypeOfLeaf");
        store.setInteger(9, "Option.NumberOfDivision");
        store.synchronize();
    }
    auto form = Open();
    EXPECT_EQ(form->LeafGroup->checkedButton(), nullptr);
    EXPECT_EQ(form->params.LT, 7);
    // Any division other than 1 and 3 checks two branches, whose handler then writes 2.
    EXPECT_TRUE(form->RadioButton2Div->isChecked());
    EXPECT_EQ(form->params.ND, 2);
}

TEST_F(StartupTest, BadColourTextIsReportedOnceAfterTheWindowOpens) {
    {
        SettingsStore store;
        store.setObject("brownish", "Application.TreeColor");
        store.synchronize();
    }
    auto form = Open();
    // The tree still comes, in the default trunk colour.
    EXPECT_EQ(form->TreeBitmap().pixel(400, 380), 0xFF54300Eu);
    EXPECT_EQ(form->findChild<QMessageBox*>("StartupWarnings"), nullptr);

    form->show();
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = form->findChild<QMessageBox*>("StartupWarnings")) && box->isVisible());
    EXPECT_TRUE(box->text().contains("Application.TreeColor"));
    EXPECT_TRUE(box->text().contains("brownish"));
    box->button(QMessageBox::Ok)->click();
    QTRY_COMPARE(form->findChild<QMessageBox*>("StartupWarnings"), nullptr);

    // Shown once: showing the window again brings no second box.
    form->hide();
    form->show();
    QTest::qWait(50);
    EXPECT_EQ(form->findChild<QMessageBox*>("StartupWarnings"), nullptr);
}

TEST_F(StartupTest, AbsurdStoredWindowSizeIsCappedAndReported) {
    {
        SettingsStore store;
        store.setInteger(200000, "Window.Width");
        store.setInteger(700, "Window.Height");
        store.synchronize();
    }
    auto form = Open();
    EXPECT_EQ(form->frameGeometry().size(), QSize(8192, 700));
    ASSERT_EQ(form->startupWarnings.size(), 1);
    EXPECT_TRUE(form->startupWarnings.front().contains("200000"));
}

}  // namespace
