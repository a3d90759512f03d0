// SPDX-License-Identifier: GPL-3.0-or-later
// A write the file system refuses is told with the system's reason, and the file stays as it
// was.
#include "store/write_failure.h"

#include <QDir>
#include <QFile>
#include <cerrno>

#include "file_size_limit.h"
#include "store/settings_store.h"
#include "store/startup_state.h"
#include "store_fixture.h"

namespace {

using WriteFailureTest = StoreTest;

TEST_F(WriteFailureTest, ARefusedWriteIsToldWithTheReasonAndTheFileStays) {
    {
        SettingsStore store;
        store.setObject(QStringLiteral("Oak"), QStringLiteral("Memory1.Memo"));
        store.synchronize();
        EXPECT_FALSE(store.writeFailure());
    }
    const QByteArray before = bytesOf(path());
    {
        FileSizeLimit limit(16);
        ASSERT_TRUE(limit.ok);
        SettingsStore store;
        WriteClosingState(store, WindowPlacement{}, TreeParameters{});
        ASSERT_TRUE(store.writeFailure());
        EXPECT_EQ(store.writeFailure()->kind, WriteFailure::SystemRefused);
        EXPECT_EQ(store.writeFailure()->systemError, EFBIG);
    }
    EXPECT_EQ(bytesOf(path()), before);
    // The scratch file that found the reason is gone again.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Sylvanor.conf"});
}

TEST_F(WriteFailureTest, AFileWhereTheFolderShouldBeIsNamed) {
    writeFile("");
    const QString inside = path() + QStringLiteral("/Sylvanor.conf");
    EXPECT_EQ(WriteFailureReason(inside),
              QStringLiteral("\"%1\" is a file, not a folder").arg(path()));
}

}  // namespace
