// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms_fixture.h"

#include <QFile>

#include "forms/option_form_opener.h"
#include "store/settings_store.h"

// The store is pointed at a file in the temporary folder before the window is created, so the new
// window reads and writes only that empty store; Form1 must be set before InstallOptionFrmOpener
// and show, for code that reaches the window through the global.
void FormsTest::SetUp() {
    ASSERT_TRUE(folder.isValid());
    SettingsStore::UseFile(folder.filePath(QStringLiteral("settings.ini")));
    window = new TForm1;
    Form1 = window;
    InstallOptionFrmOpener(*window);
    window->show();
}

// The window is deleted first, and then Form1 is cleared so no test after this one sees a dangling
// global; the empty path unhooks the store from the folder, which is removed with the fixture.
void FormsTest::TearDown() {
    delete window;
    Form1 = nullptr;
    SettingsStore::UseFile(QString());
}

// An empty array is returned both when the file was never created and when it is empty, so
// "nothing was written" holds either way.
QByteArray FormsTest::StoreBytes() const {
    QFile file(folder.filePath(QStringLiteral("settings.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TreeParameters FormsTest::Distinctive() {
    TreeParameters p;
    p.TW = 31;
    p.TL = 97;
    p.BL = 68;
    p.BW = 41;
    p.GR = ExtendedRatio(93, 100);
    p.CBL = 120;
    p.NB = 4;
    p.LFOn = true;
    p.LT = 3;
    p.BLVar = true;
    p.BWVar = true;
    p.RandDiv = false;
    p.WB = true;
    p.ND = 3;
    p.BDir = 1;
    return p;
}

QString LookDir() { return qEnvironmentVariable("SYLVANOR_LOOK_DIR"); }

// GR goes through float on both sides because a slot keeps the rate as a 32-bit float; a rate such
// as 93/100 read back from a slot need not equal the wider value it was saved from.
void ExpectSameSlotParams(const TreeParameters& expected, const TreeParameters& actual) {
    EXPECT_EQ(expected.TW, actual.TW);
    EXPECT_EQ(expected.TL, actual.TL);
    EXPECT_EQ(expected.BL, actual.BL);
    EXPECT_EQ(expected.BW, actual.BW);
    EXPECT_EQ(static_cast<float>(expected.GR), static_cast<float>(actual.GR));
    EXPECT_EQ(expected.CBL, actual.CBL);
    EXPECT_EQ(expected.NB, actual.NB);
    EXPECT_EQ(expected.LFOn, actual.LFOn);
    EXPECT_EQ(expected.LT, actual.LT);
    EXPECT_EQ(expected.BLVar, actual.BLVar);
    EXPECT_EQ(expected.BWVar, actual.BWVar);
    EXPECT_EQ(expected.RandDiv, actual.RandDiv);
    EXPECT_EQ(expected.WB, actual.WB);
    EXPECT_EQ(expected.ND, actual.ND);
    EXPECT_EQ(expected.BDir, actual.BDir);
}
