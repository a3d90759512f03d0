// SPDX-License-Identifier: GPL-3.0-or-later
// A settings file that cannot be read as written must not take the user's saved trees with
// it: it is kept aside as it was, and what still reads cleanly carries over.
#include <QDir>
#include <QFile>
#include <vector>

#include "store/memory_slots.h"
#include "store/startup_state.h"
#include "store_fixture.h"

namespace {

using DamagedFileTest = StoreTest;

// A store as the program leaves it: the close keys, slot 1 in full, slot 10's name, and an
// appearance setting put there by hand. `damage` replaces the line "Memory1.Memo=Oak".
QByteArray StoreWith(const QByteArray& damage) {
    QByteArray text =
        "[General]\n"
        "Application.TreeColor=$FF102030\n"
        "Memory1.Memo=Oak\n";
    text.replace("Memory1.Memo=Oak", damage);
    const char* slot[] = {"Sylvanor.TreeWidth=7",       "Sylvanor.TreeLength=222",
                          "Sylvanor.BranchLength=111",  "Sylvanor.BranchWidth=44",
                          "Sylvanor.GRate=0.93",        "Sylvanor.CenterBranchLength=250",
                          "Sylvanor.NumOfBranch=9",     "Option.Leaf=true",
                          "Option.TypeOfLeaf=3",        "Option.BranchLengthVar=true",
                          "Option.BranchWidthVar=true", "Option.RandomTree=true",
                          "Option.WindingBranch=true",  "Option.NumberOfDivision=1",
                          "Option.BranchDirection=2",   "NumOfBranch=9"};
    for (const char* line : slot) text += QByteArray("Memory1.") + line + "\n";
    text += "Memory10.Memo=Yew\nSylvanor.TreeWidth=33\nWindow.Width=1000\n";
    return text;
}

struct Damage {
    const char* what;
    QByteArray line;
    const char* told;  // the words of the warning that say what is wrong
};

const std::vector<Damage> kDamages{
    {"a stray quotation mark", "Memory1.Memo=\"Birch B", "line 3: a quotation mark is not closed"},
    {"a section without a name", "[]", "line 3: the section [] is not [General]"},
    {"a cut value", "Memory1.Memo=Oak; big",
     "line 3: a \";\" outside quotation marks cuts the value"},
    {"a line that is no setting", "this line has no equals sign",
     "line 3: neither a setting, a section nor a comment"},
    {"text that is not UTF-8", "Memory1.Memo=Eiche gro\xdf", "line 3: not UTF-8 text"},
    {"binary data", QByteArray("\0\x01\x02garbage", 10), "it holds binary data, not text"},
};

// The damage of the issue: after opening and the next close, slot 1 keeps its sixteen
// parameters, slot 10 its name, the appearance setting stays, and the original is kept.
TEST_F(DamagedFileTest, WhatReadsCleanlyCarriesOverAndTheOriginalIsKept) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("Sylvanor.conf"));
        const QString copy = file + QStringLiteral(".damaged");
        const QByteArray original = StoreWith(damage.line);
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(original);
        }
        SettingsStore::UseFile(file);

        StartupState state;
        {
            SettingsStore store;
            state = ReadStartupState(store);
        }
        EXPECT_EQ(state.params.TW, 33);
        EXPECT_EQ(state.window.Width, 1000);
        EXPECT_EQ(argbOf(state.settings.TrColor), 0xFF102030u);
        ASSERT_TRUE(state.fileTrouble);
        EXPECT_EQ(state.fileTrouble->file, file);
        EXPECT_EQ(state.fileTrouble->keptCopy, copy);
        ASSERT_EQ(state.warnings.size(), 1);
        const QString& warning = state.warnings[0];
        EXPECT_TRUE(warning.contains(file)) << warning.toStdString();
        EXPECT_TRUE(warning.contains(copy)) << warning.toStdString();
        EXPECT_TRUE(warning.contains(QString::fromUtf8(damage.told))) << warning.toStdString();
        EXPECT_EQ(bytesOf(copy), original);

        {
            SettingsStore store;
            WriteClosingState(store, state.window, state.params);
        }
        SettingsStore store;
        TreeParameters slot;
        ReadUserParam(store, SlotPrefix(1), slot);
        EXPECT_EQ(slot.TW, 7);
        EXPECT_EQ(slot.TL, 222);
        EXPECT_EQ(slot.GR, Extended(0.93f));
        EXPECT_EQ(slot.BDir, 2);
        EXPECT_EQ(slot.NB, 9);
        EXPECT_EQ(store.integerForKey(QStringLiteral("Memory1.NumOfBranch")), 9);
        EXPECT_EQ(LoadSlotNames(store)[9], QStringLiteral("Yew"));
        EXPECT_EQ(store.stringForKey(QStringLiteral("Application.TreeColor")),
                  QStringLiteral("$FF102030"));
        EXPECT_EQ(bytesOf(copy), original);
        // Told once: the file is sound from then on, and no second copy is made.
        EXPECT_FALSE(QFile::exists(copy + QStringLiteral("-2")));
    }
}

// What could be read of the damaged file is on disk after the next close, as the next run
// parses it afresh.
TEST_F(DamagedFileTest, SlotsThatCouldBeReadRemainAfterTheRewrite) {
    writeFile(StoreWith("this line has no equals sign"));
    {
        SettingsStore store;
        (void)ReadStartupState(store);
    }
    {
        SettingsStore store;
        WriteClosingState(store, WindowPlacement{}, TreeParameters{});
    }
    const QMap<QString, QString> keys = keysOnDisk();
    EXPECT_EQ(keys.value("Memory10.Memo"), "Yew");
    EXPECT_EQ(keys.value("Memory1.Sylvanor.TreeWidth"), "7");
    EXPECT_EQ(keys.value("Application.TreeColor"), "$FF102030");
    EXPECT_EQ(keys.value("Sylvanor.TreeWidth"), "20");
}

TEST_F(DamagedFileTest, AnEarlierCopyIsReusedWhenEqualAndNeverReplacedWhenNot) {
    const QByteArray damaged = kDamages[0].line + "\n";
    const QString first = path() + QStringLiteral(".damaged");
    {
        QFile earlier(first);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier incident\n");
    }
    writeFile(damaged);
    SettingsStore store;
    ASSERT_TRUE(store.fileTrouble());
    EXPECT_EQ(store.fileTrouble()->keptCopy, path() + QStringLiteral(".damaged-2"));
    EXPECT_EQ(bytesOf(first), "an earlier incident\n");
    EXPECT_EQ(bytesOf(path() + QStringLiteral(".damaged-2")), damaged);

    // A later run on the same damage finds its own copy again instead of making another.
    const QString again = pathIn(QStringLiteral("again.conf"));
    {
        QFile out(again);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(damaged);
    }
    ASSERT_TRUE(
        QFile::copy(path() + QStringLiteral(".damaged-2"), again + QStringLiteral(".damaged")));
    SettingsStore::UseFile(again);
    SettingsStore later;
    ASSERT_TRUE(later.fileTrouble());
    EXPECT_EQ(later.fileTrouble()->keptCopy, again + QStringLiteral(".damaged"));
    EXPECT_FALSE(QFile::exists(again + QStringLiteral(".damaged-2")));
}

// When no copy can be made the file is never written: what still reads cleanly is used, what
// the run saves is kept in memory only, and the user is told so.
TEST_F(DamagedFileTest, WithoutACopyTheFileIsNeverWritten) {
    const QByteArray damaged = StoreWith(kDamages[0].line);
    writeFile(damaged);
    for (int n = 1; n <= 99; ++n) {  // every name a copy could take holds something else
        QFile other(path() + QStringLiteral(".damaged") +
                    (n == 1 ? QString() : QStringLiteral("-%1").arg(n)));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("another incident\n");
    }
    StartupState state;
    {
        SettingsStore store;
        state = ReadStartupState(store);
        ASSERT_TRUE(store.fileTrouble());
        EXPECT_TRUE(store.fileTrouble()->writesBlocked);
        EXPECT_TRUE(store.fileTrouble()->keptCopy.isEmpty());
    }
    EXPECT_EQ(state.params.TW, 33);
    ASSERT_EQ(state.warnings.size(), 1);
    EXPECT_TRUE(state.warnings[0].contains(QStringLiteral("nothing is written")))
        << state.warnings[0].toStdString();
    {
        SettingsStore store;
        WriteIniFile(store, SlotPrefix(5), state.params, QStringLiteral("Elm"));
        WriteClosingState(store, state.window, state.params);
    }
    SettingsStore store;
    EXPECT_EQ(LoadSlotNames(store)[4], QStringLiteral("Elm"));
    EXPECT_EQ(LoadSlotNames(store)[9], QStringLiteral("Yew"));
    EXPECT_EQ(bytesOf(path()), damaged);
}

TEST_F(DamagedFileTest, AFileThatCannotBeOpenedIsNeverWritten) {
    ASSERT_TRUE(QDir().mkpath(path()));  // a folder where the file should be
    StartupState state;
    {
        SettingsStore store;
        state = ReadStartupState(store);
        ASSERT_TRUE(store.fileTrouble());
        EXPECT_TRUE(store.fileTrouble()->writesBlocked);
    }
    ASSERT_EQ(state.warnings.size(), 1);
    EXPECT_TRUE(state.warnings[0].contains(QStringLiteral("it is not a file")))
        << state.warnings[0].toStdString();
    EXPECT_TRUE(state.warnings[0].contains(QStringLiteral("nothing is written")))
        << state.warnings[0].toStdString();
    {
        SettingsStore store;
        WriteIniFile(store, SlotPrefix(5), state.params, QStringLiteral("Elm"));
        WriteClosingState(store, state.window, state.params);
    }
    SettingsStore store;
    EXPECT_EQ(LoadSlotNames(store)[4], QStringLiteral("Elm"));
    EXPECT_TRUE(QFileInfo(path()).isDir());
    EXPECT_TRUE(QDir(path()).isEmpty());
}

TEST_F(DamagedFileTest, ASoundFileIsLeftAlone) {
    const QByteArray sound = StoreWith("Memory1.Memo=Oak");
    writeFile(sound);
    SettingsStore store;
    const StartupState state = ReadStartupState(store);
    EXPECT_TRUE(state.warnings.isEmpty());
    EXPECT_EQ(state.params.TW, 33);
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".damaged")));
    EXPECT_EQ(bytesOf(path()), sound);
}

}  // namespace
