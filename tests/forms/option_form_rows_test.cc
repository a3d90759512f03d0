// SPDX-License-Identifier: GPL-3.0-or-later
// The ten rows of the save/load window: save through the naming dialog, read, clear, and the
// name list stored on closing.
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "file_size_limit.h"
#include "forms/option_form.h"
#include "forms/save_data_form.h"
#include "forms_fixture.h"
#include "store/memory_slots.h"
#include "store/settings_store.h"

namespace {

// Drives the save/load window's rows directly. Every store access goes through a fresh
// SettingsStore, so each check sees what is stored at that moment rather than a form's copy.
class OptionFormRows : public FormsTest {
protected:
    /// The window as the user sees it, shown without a modal loop of its own so that the test
    /// can click it directly.
    std::unique_ptr<TOptionFrm> Open() {
        // The unique_ptr deletes the form at the end of the test even when it was never closed.
        auto form = std::make_unique<TOptionFrm>(window);
        form->show();
        return form;
    }

    // Slot numbers start at 1, while a form's row arrays start at 0, so Seed(5, ...) fills the row
    // at index 4.
    static void Seed(int n, const TreeParameters& params, const QString& name) {
        SettingsStore store;
        WriteIniFile(store, SlotPrefix(n), params, name);
    }

    static std::array<QString, kSlotCount> StoredNames() {
        SettingsStore store;
        return LoadSlotNames(store);
    }

    static TreeParameters StoredParams(int n) {
        TreeParameters p;
        SettingsStore store;
        ReadUserParam(store, SlotPrefix(n), p);
        return p;
    }
};

// The test runs twice: once for a slot that was never named and once for a slot already named
// "Willow".
TEST_F(OptionFormRows, CancelWritesNothingAndPutsTheOldNameBack) {
    for (const QString& old : {QString(), QStringLiteral("Willow")}) {
        SCOPED_TRACE(old.toStdString());
        if (!old.isEmpty()) Seed(5, Distinctive(), old);
        auto form = Open();
        // Comparing the store's bytes before and after the cancel shows that nothing at all was
        // written, not just the name.
        const QByteArray before = StoreBytes();
        QString offered;
        bool answered = false;
        AnswerModal<TSaveDataFrm>(
            [&](TSaveDataFrm* dialog) {
                offered = dialog->SaveTreeNameEdit->text();
                EXPECT_EQ(SaveDataFrm, dialog);
                // The typed text must not reach the row, the main window's TreeName or the store.
                QTest::keyClicks(dialog->SaveTreeNameEdit, QStringLiteral("typed then dropped"));
                QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
            },
            &answered);
        QTest::mouseClick(form->ButtonW[4], Qt::LeftButton);
        ASSERT_TRUE(answered);
        EXPECT_EQ(offered, old);
        EXPECT_EQ(form->Edit[4]->text(), old);
        EXPECT_EQ(window->TreeName, old);
        EXPECT_EQ(StoreBytes(), before);
        EXPECT_EQ(SaveDataFrm, nullptr);
        EXPECT_TRUE(form->isVisible());
    }
}

TEST_F(OptionFormRows, EmptyNameIsRefusedWithAMessageThenANamedSaveWritesTheSlot) {
    auto form = Open();
    window->params = Distinctive();
    QString message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool dialogStayed = false;
    bool answered = false;
    AnswerModal<TSaveDataFrm>(
        [&](TSaveDataFrm* dialog) {
            // While the dialog shows, the main window already holds slot 5's prefix as the save
            // target.
            EXPECT_EQ(window->SaveTreeMemNum, SlotPrefix(5));
            AnswerModal<QMessageBox>([&](QMessageBox* box) {
                message = box->text();
                icon = box->icon();
                EXPECT_EQ(box->buttons().size(), 1);
                // Every message box carries the main window's caption, not its own window's.
                EXPECT_EQ(box->windowTitle(), QStringLiteral("Sylvanor for MacOSX"));
                box->button(QMessageBox::Ok)->click();
            });
            // With the name box still empty, this click raises the information box. The dialog
            // stays open for a second try.
            QTest::mouseClick(dialog->SaveDataButton, Qt::LeftButton);
            dialogStayed = dialog->isVisible();
            // Leading and trailing spaces are typed on purpose. The later checks show the name is
            // stored untrimmed.
            QTest::keyClicks(dialog->SaveTreeNameEdit, QStringLiteral("  Oak "));
            QTest::mouseClick(dialog->SaveDataButton, Qt::LeftButton);
        },
        &answered);
    QTest::mouseClick(form->ButtonW[4], Qt::LeftButton);
    ASSERT_TRUE(answered);
    EXPECT_EQ(message, QStringLiteral("木に名前をつけてください。"));
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_TRUE(dialogStayed);
    // Stored at once, spaces and all, before the window closes.
    EXPECT_EQ(form->Edit[4]->text(), QStringLiteral("  Oak "));
    EXPECT_EQ(StoredNames()[4], QStringLiteral("  Oak "));
    ExpectSameSlotParams(Distinctive(), StoredParams(5));
}

// A plain file named "not-a-folder" stands where a directory would be needed, so the settings file
// below it can never be created.
TEST_F(OptionFormRows, ASaveTheSettingsFileRefusesIsToldAndNotPassedOffAsDone) {
    QFile blocker(folder.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unwritable = folder.filePath(QStringLiteral("not-a-folder/settings.ini"));
    // Points the settings store at that path for the rest of the test.
    SettingsStore::UseFile(unwritable);
    auto form = Open();
    QString message;
    bool dialogStayed = false;
    bool answered = false;
    AnswerModal<TSaveDataFrm>(
        [&](TSaveDataFrm* dialog) {
            AnswerModal<QMessageBox>([&](QMessageBox* box) {
                message = box->text();
                box->button(QMessageBox::Ok)->click();
            });
            QTest::keyClicks(dialog->SaveTreeNameEdit, QStringLiteral("Fir"));
            QTest::mouseClick(dialog->SaveDataButton, Qt::LeftButton);
            dialogStayed = dialog->isVisible();
            QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
        },
        &answered);
    QTest::mouseClick(form->ButtonW[5], Qt::LeftButton);
    ASSERT_TRUE(answered);
    // The failure message must name the file that refused the save.
    EXPECT_TRUE(message.contains(unwritable)) << message.toStdString();
    EXPECT_TRUE(dialogStayed);
    // Because the save failed, row 6 stays empty rather than showing "Fir".
    EXPECT_EQ(form->Edit[5]->text(), QString());
}

TEST_F(OptionFormRows, SavingOverANamedSlotOffersItsNameAndReplacesItWithoutAsking) {
    Seed(10, TreeParameters(), QStringLiteral("Birch"));
    auto form = Open();
    window->params = Distinctive();
    QString offered;
    bool focused = false;
    bool answered = false;
    AnswerModal<TSaveDataFrm>(
        [&](TSaveDataFrm* dialog) {
            offered = dialog->SaveTreeNameEdit->text();
            // The box the keyboard goes to once the dialog is active; whether the window
            // system made it active yet depends on the machine's load, not on the dialog.
            focused = dialog->focusWidget() == dialog->SaveTreeNameEdit;
            // end(false) moves the cursor to the end without selecting, so " 2" is appended to
            // "Birch" to give "Birch 2", instead of replacing a selection.
            dialog->SaveTreeNameEdit->end(false);
            QTest::keyClicks(dialog->SaveTreeNameEdit, QStringLiteral(" 2"));
            // Enter in the name box saves, as the Save button does.
            QTest::keyClick(dialog->SaveTreeNameEdit, Qt::Key_Return);
        },
        &answered);
    QTest::mouseClick(form->ButtonW[9], Qt::LeftButton);
    ASSERT_TRUE(answered);
    EXPECT_EQ(offered, QStringLiteral("Birch"));
    EXPECT_TRUE(focused);
    // Slot 10's prefix is the text "Memory10".
    EXPECT_EQ(window->SaveTreeMemNum, QStringLiteral("Memory10"));
    EXPECT_EQ(form->Edit[9]->text(), QStringLiteral("Birch 2"));
    EXPECT_EQ(StoredNames()[9], QStringLiteral("Birch 2"));
    ExpectSameSlotParams(Distinctive(), StoredParams(10));
}

TEST_F(OptionFormRows, ReadRedrawsTheMainWindowWhileTheWindowStaysOpen) {
    const TreeParameters saved = Distinctive();
    Seed(3, saved, QStringLiteral("Pine"));
    // These settings get values that differ from the defaults, so the test can show that reading a
    // slot changes only the tree parameters, not the window's settings.
    window->settings.MaxNB = 9;
    window->settings.LeafSize = 6;
    window->settings.DrawRange = 11;
    window->settings.TrColor = colourFromArgb(0xFF102030);
    const ApplicationSettings settingsBefore = window->settings;
    auto form = Open();
    // The pass counters are reset so that only the passes drawn by the read are counted.
    window->Passes()->counts = PassCounts();

    // ButtonR[2] reads slot 3 into the main window. The drawn passes and EditTW show that the
    // window was redrawn and its panel refilled.
    QTest::mouseClick(form->ButtonR[2], Qt::LeftButton);

    ExpectSameSlotParams(saved, window->params);
    EXPECT_GE(window->Passes()->counts.withTree, 1);
    EXPECT_EQ(window->EditTW->text(), QString::number(saved.TW));
    EXPECT_EQ(window->settings.MaxNB, settingsBefore.MaxNB);
    EXPECT_EQ(window->settings.LeafSize, settingsBefore.LeafSize);
    EXPECT_EQ(window->settings.DrawRange, settingsBefore.DrawRange);
    EXPECT_EQ(window->settings.TrColor, settingsBefore.TrColor);
    EXPECT_TRUE(form->isVisible());
}

// Clear empties only the row. The store keeps "Elm" until the window closes, and reading an empty
// row changes nothing and draws no pass.
TEST_F(OptionFormRows, AClearedRowIsNotReadAlthoughTheStoreStillNamesIt) {
    Seed(2, Distinctive(), QStringLiteral("Elm"));
    auto form = Open();
    const TreeParameters before = window->params;
    window->Passes()->counts = PassCounts();

    QTest::mouseClick(form->ButtonClear[1], Qt::LeftButton);
    QTest::mouseClick(form->ButtonR[1], Qt::LeftButton);

    EXPECT_EQ(form->Edit[1]->text(), QString());
    EXPECT_EQ(StoredNames()[1], QStringLiteral("Elm"));
    ExpectSameSlotParams(before, window->params);
    EXPECT_EQ(window->Passes()->counts.all, 0);
}

TEST_F(OptionFormRows, EveryClosingStoresTheNamesAndKeepsAClearedSlotsParameters) {
    // The three ways a user can close the window. Each one must store the name list.
    const std::vector<std::pair<const char*, std::function<void(TOptionFrm&)>>> doors{
        {"Close button",
         [](TOptionFrm& f) { QTest::mouseClick(f.CornerButtonClose, Qt::LeftButton); }},
        {"Esc", [](TOptionFrm& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"window manager", [](TOptionFrm& f) { f.close(); }},
    };
    for (const auto& [door, close] : doors) {
        SCOPED_TRACE(door);
        // Both slots are seeded again on every pass, because the previous pass's closing stored
        // slot 2 as cleared.
        Seed(2, Distinctive(), QStringLiteral("Elm"));
        Seed(7, TreeParameters(), QStringLiteral("Ash"));
        auto form = Open();
        QTest::mouseClick(form->ButtonClear[1], Qt::LeftButton);
        close(*form);
        EXPECT_FALSE(form->isVisible());

        const auto names = StoredNames();
        EXPECT_EQ(names[1], QString());
        EXPECT_EQ(names[6], QStringLiteral("Ash"));
        // The cleared slot's parameters stay behind until the next save into it.
        ExpectSameSlotParams(Distinctive(), StoredParams(2));
        // A new form reads the stored list, so its row 2 must be empty too. The temporary form is
        // deleted at the end of the statement.
        EXPECT_EQ(Open()->Edit[1]->text(), QString());
    }
}

// Two save/load windows open at once, as two running Sylvanors have them: each stores only
// the names it changed, so neither erases what the other saved or cleared.
TEST_F(OptionFormRows, TwoWindowsOpenAtOnceKeepEachOthersChanges) {
    Seed(3, TreeParameters(), QStringLiteral("Ash"));
    // b reads the names before a saves, so b's row 2 stays empty even after a's save.
    auto b = Open();  // reads the names first: slot 2 empty, slot 3 "Ash"
    auto a = Open();
    window->params = Distinctive();
    bool answered = false;
    AnswerModal<TSaveDataFrm>(
        [](TSaveDataFrm* dialog) {
            QTest::keyClicks(dialog->SaveTreeNameEdit, QStringLiteral("fresh"));
            QTest::mouseClick(dialog->SaveDataButton, Qt::LeftButton);
        },
        &answered);
    // a saves "fresh" into slot 2. Then b clears its row 3, which showed "Ash".
    QTest::mouseClick(a->ButtonW[1], Qt::LeftButton);
    ASSERT_TRUE(answered);
    QTest::mouseClick(b->ButtonClear[2], Qt::LeftButton);

    // b stores only the slot it cleared, so a's "fresh" survives even though b's row 2 showed
    // nothing.
    b->close();
    EXPECT_EQ(StoredNames()[1], QStringLiteral("fresh"));
    EXPECT_EQ(StoredNames()[2], QString());
    // a stores only slot 2, so slot 3 stays cleared even though a still shows "Ash".
    a->close();  // still shows "Ash" in row 3, but did not change it
    const auto names = StoredNames();
    EXPECT_EQ(names[1], QStringLiteral("fresh"));
    EXPECT_EQ(names[2], QString());
    ExpectSameSlotParams(Distinctive(), StoredParams(2));
    EXPECT_EQ(Open()->Edit[1]->text(), QStringLiteral("fresh"));
}

TEST_F(OptionFormRows, ANameListTheFileRefusesIsTold) {
    Seed(2, Distinctive(), QStringLiteral("Elm"));
    auto form = Open();
    QTest::mouseClick(form->ButtonClear[1], Qt::LeftButton);
    QString told;
    bool answered = false;
    {
        // The limit is scoped to this block, so only the name list written on closing runs into
        // it. The later read of the store's bytes happens after the limit has ended.
        FileSizeLimit limit(16);
        ASSERT_TRUE(limit.ok);
        AnswerModal<QMessageBox>(
            [&](QMessageBox* box) {
                told = box->text();
                box->button(QMessageBox::Ok)->click();
            },
            &answered);
        form->close();
    }
    ASSERT_TRUE(answered);
    // The message must carry both the settings file's path and the reason for the failure.
    EXPECT_TRUE(told.contains(folder.filePath(QStringLiteral("settings.ini"))))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("ファイルが大きすぎます"))) << told.toStdString();
    // On disk, as the next run reads it (this process may still hold the change to retry).
    EXPECT_TRUE(StoreBytes().contains("Memory2.Memo=Elm\n"));
}

}  // namespace
