// A settings file that cannot be read must not take the user's saved trees with it.
#include <QDir>
#include <QFile>
#include <vector>

#include "store/memory_slots.h"
#include "store/startup_state.h"
#include "store_fixture.h"

namespace {

using DamagedFileTest = StoreTest;

const QByteArray kGood =
    "[General]\n"
    "Sylvanor.TreeWidth=33\n"
    "Memory1.Memo=Oak\n"
    "Memory1.Sylvanor.TreeWidth=7\n";

struct Damage {
    const char* what;
    QByteArray bytes;
};

const std::vector<Damage> kDamages{
    {"a line that is no setting", kGood + "this line has no equals sign\n"},
    {"an unterminated section", kGood + "[Broken\nX=1\n"},
    {"binary data", kGood + QByteArray("\0\x01\x02garbage", 10)},
    {"text that is not UTF-8", kGood + "Memory2.Memo=Eiche gro\xdf\n"},
};

TEST_F(DamagedFileTest, StartsWithDefaultsAndKeepsTheOriginalThroughEveryWrite) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("Sylvanor.conf"));
        const QString copy = file + QStringLiteral(".damaged");
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(damage.bytes);
        }
        SettingsStore::UseFile(file);

        StartupState state;
        {
            SettingsStore store;
            state = ReadStartupState(store);
        }
        EXPECT_EQ(state.params.TW, 20);  // the default, not the 33 of the damaged file
        ASSERT_EQ(state.warnings.size(), 1);
        EXPECT_TRUE(state.warnings[0].contains(file)) << state.warnings[0].toStdString();
        EXPECT_TRUE(state.warnings[0].contains(copy)) << state.warnings[0].toStdString();
        EXPECT_EQ(bytesOf(copy), damage.bytes);

        {
            SettingsStore store;
            WriteClosingState(store, state.window, state.params);
        }
        {
            SettingsStore store;
            WriteIniFile(store, SlotPrefix(2), state.params, QStringLiteral("Birch"));
        }
        EXPECT_EQ(bytesOf(copy), damage.bytes);
        EXPECT_NE(bytesOf(file), damage.bytes);
    }
}

// What could be parsed of the damaged file is still there after it has been written afresh.
TEST_F(DamagedFileTest, SlotsThatCouldBeReadRemainAfterTheRewrite) {
    writeFile(kDamages[0].bytes);
    {
        SettingsStore store;
        (void)ReadStartupState(store);
    }
    {
        SettingsStore store;
        WriteClosingState(store, WindowPlacement{}, TreeParameters{});
    }
    const QMap<QString, QString> keys = keysOnDisk();
    EXPECT_EQ(keys.value("Memory1.Memo"), "Oak");
    EXPECT_EQ(keys.value("Memory1.Sylvanor.TreeWidth"), "7");
}

TEST_F(DamagedFileTest, AnEarlierCopyIsReusedWhenEqualAndNeverReplacedWhenNot) {
    const QByteArray damaged = kDamages[0].bytes;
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
    ASSERT_TRUE(QFile::copy(path(), again));
    ASSERT_TRUE(
        QFile::copy(path() + QStringLiteral(".damaged-2"), again + QStringLiteral(".damaged")));
    SettingsStore::UseFile(again);
    SettingsStore later;
    ASSERT_TRUE(later.fileTrouble());
    EXPECT_EQ(later.fileTrouble()->keptCopy, again + QStringLiteral(".damaged"));
    EXPECT_FALSE(QFile::exists(again + QStringLiteral(".damaged-2")));
}

// When no copy can be made the file is never written: what the run saves is kept in memory
// only, and the user is told so.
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
    EXPECT_TRUE(state.warnings[0].contains(QStringLiteral("will not write to it")))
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
    writeFile(kGood);
    SettingsStore store;
    const StartupState state = ReadStartupState(store);
    EXPECT_TRUE(state.warnings.isEmpty());
    EXPECT_EQ(state.params.TW, 33);
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".damaged")));
}

}  // namespace
