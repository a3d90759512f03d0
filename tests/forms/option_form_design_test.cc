// SPDX-License-Identifier: GPL-3.0-or-later
// The two windows as designed: captions, sizes, places, texts, focus and tab order, and the
// about message.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/clickable_image.h"
#include "forms/option_form.h"
#include "forms/save_data_form.h"
#include "forms_fixture.h"
#include "store/memory_slots.h"
#include "store/settings_store.h"

namespace {

using OptionFormDesign = FormsTest;

// Equal minimum and maximum sizes mean the window cannot be resized; the flags check requires that
// neither a close button nor minimise or maximise buttons are shown.
TEST_F(OptionFormDesign, SaveLoadWindowHasItsControlsAtTheirPlaces) {
    TOptionFrm form(window);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Save your favorite trees"));
    EXPECT_EQ(form.size(), QSize(548, 377));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(form.Label12->text(), QStringLiteral("Sylvanor for MacOSX -  Sylvanor project"));
    EXPECT_EQ(form.Label12->pos(), QPoint(64, 16));
    EXPECT_EQ(form.Image1->geometry(), QRect(16, 8, 33, 33));
    EXPECT_EQ(form.Panel1->geometry(), QRect(8, 48, 529, 281));
    EXPECT_EQ(form.Label11->text(), QStringLiteral("Tree Name"));
    EXPECT_EQ(form.Label11->pos(), QPoint(228, 3));
    EXPECT_EQ(form.CornerButtonSaveBmp->text(), QStringLiteral("Save to Image File..."));
    EXPECT_EQ(form.CornerButtonSaveBmp->geometry(), QRect(8, 336, 161, 22));
    EXPECT_EQ(form.ComboBox1->geometry(), QRect(176, 336, 65, 24));
    EXPECT_EQ(form.CornerButtonClose->text(), QStringLiteral("Close"));
    EXPECT_EQ(form.CornerButtonClose->geometry(), QRect(408, 336, 129, 22));
    for (QPushButton* rounded : {form.CornerButtonSaveBmp, form.CornerButtonClose})
        EXPECT_TRUE(rounded->styleSheet().contains(QStringLiteral("border-radius: 11px")));

    // Row n sits at y = 24 * n, so row 3 is at y 72 with its label at 75; nn pads to two digits,
    // so row 3 gives ButtonW03 and "Save 03", and findChild proves the array entry is the widget
    // of that name.
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        const int i = n - 1;
        const int y = 24 * n;
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(form.Label[i]->objectName(), QStringLiteral("Label%1").arg(n));
        EXPECT_EQ(form.Label[i]->text(), QString::number(n));
        // Only row 10, whose label is two digits wide, starts at x 8; the one-digit labels start
        // at 11.
        EXPECT_EQ(form.Label[i]->pos(), QPoint(n == 10 ? 8 : 11, y + 3));
        EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("ButtonW") + nn), form.ButtonW[i]);
        EXPECT_EQ(form.ButtonW[i]->text(), QStringLiteral("Save ") + nn);
        EXPECT_EQ(form.ButtonW[i]->geometry(), QRect(32, y, 80, 22));
        EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("ButtonR") + nn), form.ButtonR[i]);
        EXPECT_EQ(form.ButtonR[i]->text(), QStringLiteral("Read ") + nn);
        EXPECT_EQ(form.ButtonR[i]->geometry(), QRect(128, y, 80, 22));
        EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("Edit") + nn), form.Edit[i]);
        EXPECT_EQ(form.Edit[i]->geometry(), QRect(224, y, 230, 22));
        // The name fields take no focus, which keeps them out of the tab order checked below.
        EXPECT_EQ(form.Edit[i]->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("ButtonClear") + nn),
                  form.ButtonClear[i]);
        EXPECT_EQ(form.ButtonClear[i]->text(), QStringLiteral("Clear"));
        EXPECT_EQ(form.ButtonClear[i]->geometry(), QRect(467, y, 45, 22));
    }
}

// The slots are written inside a block, so the store object ends before the form is built; the
// Japanese name puts non-Latin text into one row of the grabbed picture.
TEST_F(OptionFormDesign, WindowsCanBeLookedAt) {
    if (LookDir().isEmpty()) GTEST_SKIP() << "set SYLVANOR_LOOK_DIR to keep the pictures";
    {
        SettingsStore store;
        WriteIniFile(store, SlotPrefix(1), TreeParameters(), QStringLiteral("Default tree"));
        WriteIniFile(store, SlotPrefix(4), TreeParameters(), QStringLiteral("桜の木"));
        WriteIniFile(store, SlotPrefix(10), TreeParameters(), QStringLiteral("Winter oak"));
    }
    TOptionFrm form(window);
    form.show();
    EXPECT_TRUE(form.grab().save(LookDir() + QStringLiteral("/option_form.png")));
    // The naming dialog fills its field from TreeName, so the name is set before the dialog is
    // created.
    window->TreeName = QStringLiteral("Winter oak");
    TSaveDataFrm dialog(&form);
    dialog.show();
    EXPECT_TRUE(dialog.grab().save(LookDir() + QStringLiteral("/save_data_form.png")));
}

TEST_F(OptionFormDesign, TabGoesDownTheSaveThenReadThenClearColumnsThenAlongTheBottom) {
    TOptionFrm form(window);
    form.show();
    QStringList expected;
    for (const char* column : {"ButtonW", "ButtonR", "ButtonClear"})
        for (int n = 1; n <= 10; ++n)
            expected << QString::fromLatin1(column) +
                            QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    // The expected order is 33 names: thirty buttons column by column, then the three bottom
    // controls.
    expected << QStringLiteral("CornerButtonSaveBmp") << QStringLiteral("ComboBox1")
             << QStringLiteral("CornerButtonClose");

    // The chain is followed from the first Save button, and only visible widgets that take Tab are
    // recorded; the loop stops when the chain comes back to that button, or once one more widget
    // than expected has been recorded, so a chain that never closes still ends.
    QStringList visited;
    QWidget* widget = form.ButtonW[0];
    // A do-while is needed because the starting widget is also the stop condition; a plain while
    // would end before recording it.
    do {
        if (widget->focusPolicy() & Qt::TabFocus && widget->isVisibleTo(&form))
            visited << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != form.ButtonW[0] && visited.size() <= expected.size());
    EXPECT_EQ(visited, expected);
}

TEST_F(OptionFormDesign, NamingDialogHasItsControlsAtTheirPlaces) {
    window->TreeName = QStringLiteral("Maple");
    TSaveDataFrm dialog(window);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sylvanor - Save data"));
    EXPECT_EQ(dialog.size(), QSize(486, 108));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("Tree Name :"));
    EXPECT_EQ(dialog.Label1->pos(), QPoint(8, 18));
    EXPECT_EQ(dialog.SaveTreeNameEdit->geometry(), QRect(96, 16, 369, 22));
    EXPECT_EQ(dialog.SaveTreeNameEdit->text(), QStringLiteral("Maple"));
    EXPECT_EQ(dialog.SaveDataButton->text(), QStringLiteral("Save"));
    EXPECT_EQ(dialog.SaveDataButton->geometry(), QRect(104, 64, 137, 22));
    EXPECT_EQ(dialog.CancelButton->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog.CancelButton->geometry(), QRect(272, 64, 137, 22));
    // Tab from the name field must reach the Save button next.
    EXPECT_EQ(dialog.SaveTreeNameEdit->nextInFocusChain(), dialog.SaveDataButton);
}

TEST_F(OptionFormDesign, IconClickShowsTheAboutMessage) {
    TOptionFrm form(window);
    form.show();
    QString text;
    bool answered = false;
    // The answer is set up before the click because the about box is modal and the click does not
    // return until the box is closed; answered shows afterwards that a box really appeared.
    AnswerModal<QMessageBox>(
        [&](QMessageBox* box) {
            text = box->text();
            EXPECT_EQ(box->icon(), QMessageBox::Information);
            box->button(QMessageBox::Ok)->click();
        },
        &answered);
    QTest::mouseClick(form.Image1, Qt::LeftButton);
    ASSERT_TRUE(answered);
    // The text, including the ideographic spaces and the CR-LF line break, must match exactly.
    EXPECT_EQ(text, QStringLiteral(
                        "\u3000\u3000\u3000木を描くソフト Sylvanor for MacOSX\u3000\u3000\u3000"
                        "\r\n\u3000\u3000\u3000 Sylvanor project\u3000\u3000\u3000\u3000"));
    // Closing the about message must leave the save/load window open.
    EXPECT_TRUE(form.isVisible());
}

}  // namespace
