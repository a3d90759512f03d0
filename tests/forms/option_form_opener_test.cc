// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's save/load button: a fresh modal window per click, gone when it closes.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/main_window.h"
#include "forms/option_form.h"
#include "forms/save_data_form.h"
#include "forms_fixture.h"
#include "store/memory_slots.h"
#include "store/settings_store.h"

namespace {

using OptionFormOpener = FormsTest;

// Each click on the main window's option corner button must build a new TOptionFrm whose parent is
// the main window, run it modally, and have it deleted by the time the click returns. Both the
// guarded pointer and the global OptionFrm must then be null.
TEST_F(OptionFormOpener, EachClickOpensAFreshModalWindowThatIsGoneWhenItCloses) {
    {
        // The store exists only inside this block, so the form reads slots 2 and 4 through a store
        // of its own.
        SettingsStore store;
        WriteIniFile(store, SlotPrefix(2), TreeParameters(), QStringLiteral("Elm"));
        WriteIniFile(store, SlotPrefix(4), TreeParameters(), QStringLiteral("Oak"));
    }
    QPointer<TOptionFrm> first;
    QString firstRow2;
    bool answered = false;
    AnswerModal<TOptionFrm>(
        [&](TOptionFrm* form) {
            first = form;
            EXPECT_EQ(OptionFrm, form);
            EXPECT_EQ(form->parent(), window);
            EXPECT_TRUE(form->isModal());
            // Edit[1] is row 2, which shows slot 2's name. It is read before ButtonClear[1]
            // empties it.
            firstRow2 = form->Edit[1]->text();
            QTest::mouseClick(form->ButtonClear[1], Qt::LeftButton);
            QTest::mouseClick(form->CornerButtonClose, Qt::LeftButton);
        },
        &answered);
    QTest::mouseClick(window->CornerButtonOption, Qt::LeftButton);
    ASSERT_TRUE(answered);
    EXPECT_EQ(firstRow2, QStringLiteral("Elm"));
    // A QPointer becomes null when its object is destroyed, so this shows the window was deleted,
    // not merely hidden.
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(OptionFrm, nullptr);

    // The second window reads the names as the first one's closing left them.
    QString secondRow2, secondRow4;
    answered = false;
    AnswerModal<TOptionFrm>(
        [&](TOptionFrm* form) {
            secondRow2 = form->Edit[1]->text();
            secondRow4 = form->Edit[3]->text();
            QTest::keyClick(form, Qt::Key_Escape);
        },
        &answered);
    QTest::mouseClick(window->CornerButtonOption, Qt::LeftButton);
    ASSERT_TRUE(answered);
    // Row 2 comes back empty because closing the first window stored its cleared name. Slot 4 was
    // never touched and keeps "Oak".
    EXPECT_EQ(secondRow2, QString());
    EXPECT_EQ(secondRow4, QStringLiteral("Oak"));
    EXPECT_EQ(OptionFrm, nullptr);
    EXPECT_TRUE(window->findChildren<TOptionFrm*>().isEmpty());
}

// ButtonW[0] saves into row 1. The nested handler cancels the naming dialog, whose parent must be
// the option form. When mouseClick returns, the dialog and the global SaveDataFrm are already
// gone.
TEST_F(OptionFormOpener, TheNamingDialogIsOwnedByTheWindowAndGoneAfterItsModalCall) {
    QPointer<TSaveDataFrm> dialog;
    bool answered = false;
    AnswerModal<TOptionFrm>(
        [&](TOptionFrm* form) {
            AnswerModal<TSaveDataFrm>([&](TSaveDataFrm* d) {
                dialog = d;
                EXPECT_EQ(d->parent(), form);
                EXPECT_EQ(SaveDataFrm, d);
                QTest::mouseClick(d->CancelButton, Qt::LeftButton);
            });
            QTest::mouseClick(form->ButtonW[0], Qt::LeftButton);
            EXPECT_TRUE(dialog.isNull());
            EXPECT_EQ(SaveDataFrm, nullptr);
            form->close();
        },
        &answered);
    QTest::mouseClick(window->CornerButtonOption, Qt::LeftButton);
    ASSERT_TRUE(answered);
}

}  // namespace
