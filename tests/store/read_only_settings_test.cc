// SPDX-License-Identifier: GPL-3.0-or-later
// A settings file opened for reading only, as the renderer reads one: never a byte written to
// it or beside it, and a file that is not a settings file is an error that says why.
#include <QDir>
#include <QFile>
#include <vector>

#include "store/memory_slots.h"
#include "store/settings_store.h"
#include "store/startup_state.h"
#include "store_fixture.h"

namespace {

using ReadOnlySettingsTest = StoreTest;

struct Refusal {
    const char* what;
    QByteArray bytes;  // what the file holds; empty: no file at all
    const char* said;  // words of the error after the file's name
};

TEST_F(ReadOnlySettingsTest, AFileThatIsNotASettingsFileIsRefusedAndLeftAlone) {
    const std::vector<Refusal> refusals{
        {"missing", QByteArray(), "no such file"},
        {"binary",
         QByteArray("\x7f"
                    "ELF\0\0\x01garbage\n",
                    14),
         "it holds binary data, not text"},
        {"damaged", "[General]\nMemory1.Memo=\"Birch B\nSylvanor.TreeWidth=33\n",
         "line 2: a quotation mark is not closed"},
        {"another program's", "[core]\nbare = false\n[user]\n",
         "line 1: the section [core] is not [General], and 1 more problem"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("given.conf"));
        if (!r.bytes.isEmpty()) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(r.bytes);
        }
        const ReadOnlySettings opened = OpenSettingsReadOnly(file);
        EXPECT_FALSE(opened.store);
        EXPECT_EQ(opened.error.toStdString(), QStringLiteral("settings file \"%1\": %2")
                                                  .arg(file, QString::fromUtf8(r.said))
                                                  .toStdString());
        const QStringList left =
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        EXPECT_EQ(left, r.bytes.isEmpty() ? QStringList() : QStringList{"given.conf"});
        if (!r.bytes.isEmpty()) {
            EXPECT_EQ(bytesOf(file), r.bytes);
        }
    }
}

// 200 MB of nothing in particular (a sparse file, so the test itself stays small): refused by
// its size alone.
TEST_F(ReadOnlySettingsTest, AHugeFileIsRefusedByItsSize) {
    const QString file = pathIn(QStringLiteral("big.bin"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(out.resize(200 * 1024 * 1024));
    }
    const ReadOnlySettings opened = OpenSettingsReadOnly(file);
    EXPECT_FALSE(opened.store);
    EXPECT_TRUE(opened.error.contains(QStringLiteral("209715200 bytes long")))
        << opened.error.toStdString();
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".damaged")));

    const ReadOnlySettings folder = OpenSettingsReadOnly(dir.path());
    EXPECT_EQ(
        folder.error.toStdString(),
        QStringLiteral("settings file \"%1\": it is not a file").arg(dir.path()).toStdString());
}

TEST_F(ReadOnlySettingsTest, ASoundFileReadsAsTheStoreWouldAndWritesStayInMemory) {
    const QByteArray text =
        "[General]\n"
        "Sylvanor.TreeWidth=33\n"
        "Sylvanor.GRate=0.919\n"
        "Memory4.Memo=\"Oak, big\"\n"
        "Memory4.Sylvanor.TreeLength=150\n"
        "Application.TreeColor=$FF000000\n";
    writeFile(text);
    ReadOnlySettings opened = OpenSettingsReadOnly(path());
    ASSERT_TRUE(opened.store) << opened.error.toStdString();
    SettingsStore& store = *opened.store;
    const StartupState state = ReadStartupState(store);
    EXPECT_TRUE(state.warnings.isEmpty());
    EXPECT_EQ(state.params.TW, 33);
    EXPECT_EQ(state.params.GR, Extended(0.919f));
    EXPECT_EQ(argbOf(state.settings.TrColor), 0xFF000000u);
    EXPECT_EQ(LoadSlotNames(store)[3], QStringLiteral("Oak, big"));
    TreeParameters slot;
    ReadUserParam(store, SlotPrefix(4), slot);
    EXPECT_EQ(slot.TL, 150);

    WriteClosingState(store, state.window, state.params);
    EXPECT_EQ(store.integerForKey(QStringLiteral("Window.Width")), 800);
    EXPECT_FALSE(store.writeFailure());
    EXPECT_EQ(bytesOf(path()), text);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Sylvanor.conf"});
}

TEST_F(ReadOnlySettingsTest, AMissingFileMayReadAsEmpty) {
    ReadOnlySettings opened = OpenSettingsReadOnly(path(), /*missingIsEmpty=*/true);
    ASSERT_TRUE(opened.store);
    EXPECT_EQ(ReadStartupState(*opened.store).params.TW, 20);
    opened.store->setInteger(5, QStringLiteral("Sylvanor.TreeWidth"));
    opened.store->synchronize();
    EXPECT_FALSE(QFile::exists(path()));
}

// The user's own store, where a store is opened when no file is set: the same file QSettings
// itself would use.
TEST(SettingsStoreFile, TheUsersOwnIsWhereQSettingsKeepsIt) {
    SettingsStore::UseFile(QString());
    EXPECT_EQ(SettingsStore::FileInUse(),
              QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Sylvanor"),
                        QStringLiteral("Sylvanor"))
                  .fileName());
}

}  // namespace
