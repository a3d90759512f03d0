// SPDX-License-Identifier: GPL-3.0-or-later
// Closing the window writes the geometry and the tree parameters, nothing else.
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "app_fixture.h"
#include "file_size_limit.h"

namespace {

using CloseTest = AppTest;

TEST_F(CloseTest, ClosingWritesTheNineteenKeysAndANoLevelTreeComesBackWithFive) {
    {
        // A colour stored before the window opens; the close must leave it as it was (checked
        // below).
        SettingsStore store;
        store.setObject("$FF112233", "Application.TreeColor");
        store.synchronize();
    }
    {
        auto form = OpenShown();
        form->Button3->click();  // preset C
        // Fifteen presses are more than preset C's levels; the ASSERT checks that the count ends
        // at exactly zero.
        for (int i = 0; i < 15; ++i) form->CornerButtonBack->click();
        ASSERT_EQ(form->params.NB, 0);
        form->close();
    }
    // Read as a plain INI file rather than through the store, so every key the close wrote is
    // seen; the keys are sorted to match the alphabetical list.
    QSettings file(storePath, QSettings::IniFormat);
    QStringList keys = file.allKeys();
    keys.sort();
    const QStringList expected = {"Application.TreeColor",
                                  "Option.BranchDirection",
                                  "Option.BranchLengthVar",
                                  "Option.BranchWidthVar",
                                  "Option.Leaf",
                                  "Option.NumberOfDivision",
                                  "Option.RandomTree",
                                  "Option.TypeOfLeaf",
                                  "Option.WindingBranch",
                                  "Sylvanor.BranchLength",
                                  "Sylvanor.BranchWidth",
                                  "Sylvanor.CenterBranchLength",
                                  "Sylvanor.GRate",
                                  "Sylvanor.NumOfBranch",
                                  "Sylvanor.TreeLength",
                                  "Sylvanor.TreeWidth",
                                  "Window.Height",
                                  "Window.Left",
                                  "Window.Top",
                                  "Window.Width"};
    // Any key added or missing fails here, whatever its value.
    EXPECT_EQ(keys, expected);

    SettingsStore store;
    // The store keeps a level count of zero as written; it only turns into five when a window
    // reads it back.
    EXPECT_EQ(store.integerForKey("Sylvanor.NumOfBranch"), 0);
    EXPECT_EQ(store.integerForKey("Sylvanor.TreeLength"), 45);
    EXPECT_EQ(store.integerForKey("Sylvanor.CenterBranchLength"), 206);
    EXPECT_EQ(store.floatForKey("Sylvanor.GRate"), 0.919f);
    EXPECT_EQ(store.integerForKey("Option.TypeOfLeaf"), 2);
    EXPECT_EQ(store.integerForKey("Option.NumberOfDivision"), 1);
    EXPECT_TRUE(store.boolForKey("Option.BranchLengthVar"));
    EXPECT_EQ(store.integerForKey("Window.Width"), 800);
    EXPECT_EQ(store.integerForKey("Window.Height"), 600);
    EXPECT_EQ(store.stringForKey("Application.TreeColor"), QString("$FF112233"));

    // Opened without showing, over the file the close just wrote.
    auto again = Open();
    EXPECT_EQ(again->params.NB, 5);
    EXPECT_EQ(again->params.TL, 45);
    // The bar moved from its design value to the stored rate times 1000, and its handler took GR
    // back from it: the stored float, unchanged.
    EXPECT_EQ(again->params.GR, 0.919f);
    // The bar holds the rate times 1000: 0.919 × 1000 = 919.
    EXPECT_EQ(again->TrackBarGR->value(), 919);
}

// A close that cannot write (a full disk) says so, naming the file and the system's reason,
// and the settings saved before are still there.
TEST_F(CloseTest, ASettingsFileThatCannotBeWrittenIsToldAndKept) {
    {
        SettingsStore store;
        store.setInteger(9, "Sylvanor.NumOfBranch");
        store.setObject("Oak", "Memory1.Memo");
        store.synchronize();
    }
    // The raw bytes before the failed close, to compare byte for byte afterwards.
    QFile file(storePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    auto form = OpenShown();
    form->CornerButtonDraw->click();
    QString told;
    {
        // The limit holds only inside this block, so the close's write runs under it and the reads
        // after the block do not.
        FileSizeLimit limit(16);
        ASSERT_TRUE(limit.ok);
        // The close shows a modal box; its text is taken and its default button pressed.
        told = AnswerMessageBox([&] { form->close(); });
    }
    EXPECT_TRUE(told.contains(storePath)) << told.toStdString();
    // Both the system's reason and the failure itself are expected in Japanese, the language the
    // window is in here.
    EXPECT_TRUE(told.contains(QString::fromUtf8("ファイルが大きすぎます"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf8("保存できませんでした"))) << told.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The same bytes as before: the save that failed neither emptied nor partly overwrote the
    // file.
    EXPECT_EQ(file.readAll(), before);
}

}  // namespace
