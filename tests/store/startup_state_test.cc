// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/startup_state.h"

#include <QFile>
#include <vector>

#include "store_fixture.h"

namespace {

using StartupStateTest = StoreTest;

// Compares the fifteen fields one at a time, so a failure names the field that differs.
void ExpectSameParameters(const TreeParameters& a, const TreeParameters& b) {
    EXPECT_EQ(a.TW, b.TW);
    EXPECT_EQ(a.TL, b.TL);
    EXPECT_EQ(a.BL, b.BL);
    EXPECT_EQ(a.BW, b.BW);
    EXPECT_EQ(a.GR, b.GR);
    EXPECT_EQ(a.CBL, b.CBL);
    EXPECT_EQ(a.NB, b.NB);
    EXPECT_EQ(a.LFOn, b.LFOn);
    EXPECT_EQ(a.LT, b.LT);
    EXPECT_EQ(a.BLVar, b.BLVar);
    EXPECT_EQ(a.BWVar, b.BWVar);
    EXPECT_EQ(a.RandDiv, b.RandDiv);
    EXPECT_EQ(a.WB, b.WB);
    EXPECT_EQ(a.ND, b.ND);
    EXPECT_EQ(a.BDir, b.BDir);
}

// Gives the values ReadStartupState uses for keys that are absent. TrColor as the signed 32-bit
// number -11259890 is the same bits as ARGB 0xFF54300E, since 0x100000000 - 0xFF54300E = 0xABCFF2
// = 11259890.
void ExpectDefaults(const StartupState& s) {
    EXPECT_EQ(s.window.Left, 0);
    EXPECT_EQ(s.window.Top, 0);
    EXPECT_EQ(s.window.Width, 800);
    EXPECT_EQ(s.window.Height, 600);
    const TreeParameters& p = s.params;
    EXPECT_EQ(p.TW, 20);
    EXPECT_EQ(p.TL, 115);
    EXPECT_EQ(p.BL, 75);
    EXPECT_EQ(p.BW, 36);
    EXPECT_EQ(p.GR, ExtendedRatio(87, 100));
    EXPECT_EQ(p.CBL, 100);
    EXPECT_EQ(p.NB, 5);
    EXPECT_FALSE(p.LFOn);
    EXPECT_EQ(p.LT, 1);
    EXPECT_FALSE(p.BLVar || p.BWVar || p.RandDiv || p.WB);
    EXPECT_EQ(p.ND, 2);
    EXPECT_EQ(p.BDir, 0);
    const ApplicationSettings& a = s.settings;
    EXPECT_EQ(a.MaxNB, 12);
    EXPECT_EQ(a.LeafSize, 3);
    EXPECT_EQ(a.DrawRange, 5);
    EXPECT_EQ(a.TrColor, -11259890);
    // Each colour member is paired with its default ARGB, and colourFromArgb turns that into the
    // member's own type for the comparison.
    const std::vector<std::pair<Colour, uint32_t>> colours{
        {a.TrColor, 0xFF54300E},    {a.ChgColor, 0x00060404},   {a.FlColor, 0xEEFFAAAA},
        {a.CFlColor, 0xEEFFCCCC},   {a.LfColor, 0xEE00DD44},    {a.CLfColor, 0xEE00BB33},
        {a.Lf2aColor, 0xEEF7E726},  {a.CLf2aColor, 0x55F7E726}, {a.Lf2bColor, 0xEEFFDD33},
        {a.CLf2bColor, 0x55FFDD33}, {a.Lf2cColor, 0xEEFB4816},  {a.CLf2cColor, 0x55FB4816},
        {a.Lf2dColor, 0xEEF01A02},  {a.CLf2dColor, 0x55F01A02}};
    for (const auto& [member, argb] : colours) EXPECT_EQ(member, colourFromArgb(argb));
}

TEST_F(StartupStateTest, EmptyStoreGivesTheDefaults) {
    SettingsStore store;
    const StartupState state = ReadStartupState(store);
    ExpectDefaults(state);
    EXPECT_TRUE(state.warnings.isEmpty());
}

// A stored 0 is a missing key; GR takes its default only at exactly 0.
TEST_F(StartupStateTest, StoredZerosAreMissingKeys) {
    // Every key holds 0 or false, and the result is still exactly the defaults. A stored zero
    // counts as missing, and false is already each flag's default.
    writeFile(
        "[General]\n"
        "Window.Left=0\nWindow.Top=0\nWindow.Width=0\nWindow.Height=0\n"
        "Sylvanor.TreeWidth=0\nSylvanor.TreeLength=0\nSylvanor.BranchLength=0\n"
        "Sylvanor.BranchWidth=0\nSylvanor.GRate=0\nSylvanor.CenterBranchLength=0\n"
        "Sylvanor.NumOfBranch=0\nOption.Leaf=false\nOption.TypeOfLeaf=0\n"
        "Option.BranchLengthVar=false\nOption.BranchWidthVar=false\nOption.RandomTree=false\n"
        "Option.NumberOfDivision=0\nOption.BranchDirection=0\nOption.WindingBranch=false\n"
        "Application.MaxNumOfBranch=0\nApplication.LeafSize=0\nApplication.DrawRange=0\n");
    SettingsStore store;
    ExpectDefaults(ReadStartupState(store));

    // A second file is used, and the values are set and read in the same store without
    // synchronize. GR at 1e-30 is not exactly 0, so it is kept. Width 0 falls back to 800 while
    // Height 700 is kept, so each window field is checked on its own.
    SettingsStore::UseFile(pathIn(QStringLiteral("tiny-rate.conf")));
    SettingsStore tiny;
    tiny.setFloat(1e-30f, QStringLiteral("Sylvanor.GRate"));
    tiny.setInteger(0, QStringLiteral("Window.Width"));
    tiny.setInteger(700, QStringLiteral("Window.Height"));
    const StartupState state = ReadStartupState(tiny);
    EXPECT_EQ(state.params.GR, 1e-30f);
    EXPECT_EQ(state.window.Width, 800);
    EXPECT_EQ(state.window.Height, 700);
}

TEST_F(StartupStateTest, StoredValuesAreUsedWithoutRangeChecks) {
    // The values lie outside any sensible range (Left -3000, NB 40, DrawRange -1) and come through
    // unchanged. The colours use several spellings: $AARRGGBB, the signed decimal -16777216
    // (0xFF000000), clBlack, a quoted hex with leading spaces, and lower-case clred.
    writeFile(
        "[General]\n"
        "Window.Left=-3000\nWindow.Top=5000\nWindow.Width=500\nWindow.Height=300\n"
        "Sylvanor.TreeWidth=61\nSylvanor.TreeLength=500\nSylvanor.BranchLength=9\n"
        "Sylvanor.BranchWidth=151\nSylvanor.GRate=0.919\nSylvanor.CenterBranchLength=301\n"
        "Sylvanor.NumOfBranch=40\nOption.Leaf=true\nOption.TypeOfLeaf=7\n"
        "Option.BranchLengthVar=true\nOption.BranchWidthVar=true\nOption.RandomTree=true\n"
        "Option.NumberOfDivision=3\nOption.BranchDirection=2\nOption.WindingBranch=true\n"
        "Application.MaxNumOfBranch=20\nApplication.LeafSize=1\nApplication.DrawRange=-1\n"
        "Application.TreeColor=$FF000000\nApplication.TreeColorParam=-16777216\n"
        "Application.LeafColor=clBlack\nApplication.CenterLeafColor=\"  0x11223344\"\n"
        "Application.CenterLeafColor2d=clred\n");
    SettingsStore store;
    const StartupState s = ReadStartupState(store);
    EXPECT_TRUE(s.warnings.isEmpty()) << s.warnings.join('\n').toStdString();
    EXPECT_EQ(s.window.Left, -3000);
    EXPECT_EQ(s.window.Top, 5000);
    EXPECT_EQ(s.window.Width, 500);
    EXPECT_EQ(s.window.Height, 300);
    TreeParameters expected;
    expected.TW = 61;
    expected.TL = 500;
    expected.BL = 9;
    expected.BW = 151;
    // Written as the exact float nearest 0.919, so that equality with the stored float holds.
    expected.GR = 0.91900002956390380859375f;  // the float the store keeps
    expected.CBL = 301;
    expected.NB = 40;
    expected.LFOn = true;
    expected.LT = 7;
    expected.BLVar = expected.BWVar = expected.RandDiv = expected.WB = true;
    expected.ND = 3;
    expected.BDir = 2;
    ExpectSameParameters(s.params, expected);
    EXPECT_EQ(s.settings.MaxNB, 20);
    EXPECT_EQ(s.settings.LeafSize, 1);
    EXPECT_EQ(s.settings.DrawRange, -1);
    EXPECT_EQ(s.settings.TrColor, colourFromArgb(0xFF000000));
    EXPECT_EQ(s.settings.ChgColor, colourFromArgb(0xFF000000));
    EXPECT_EQ(s.settings.LfColor, 0);
    EXPECT_EQ(s.settings.CLfColor, 0x11223344);
    EXPECT_EQ(s.settings.CLf2dColor, 0x000000FF);
    // FlowerColor is not in the file at all.
    EXPECT_EQ(s.settings.FlColor, colourFromArgb(0xEEFFAAAA));  // missing: the default
}

// A colour text that does not convert keeps the colour's default, and the user is told which
// key held what; the store is left as it was for the user to mend.
TEST_F(StartupStateTest, BadColourTextKeepsItsDefaultAndIsReported) {
    // The trailing space inside the quotes makes "$FF000000 " fail to convert, and an empty value
    // counts as a bad colour, not a missing one. LeafColor2a converts and is used.
    const QByteArray file =
        "[General]\n"
        "Application.TreeColor=\"$FF000000 \"\n"
        "Application.LeafColor=greenish\n"
        "Application.FlowerColor=\n"
        "Application.LeafColor2a=$FF112233\n";
    writeFile(file);
    StartupState s;
    {
        // The store lives in its own scope, so the byte comparison below also shows that reading
        // and destroying it wrote nothing back.
        SettingsStore store;
        s = ReadStartupState(store);
    }
    EXPECT_EQ(s.settings.TrColor, colourFromArgb(0xFF54300E));
    EXPECT_EQ(s.settings.LfColor, colourFromArgb(0xEE00DD44));
    EXPECT_EQ(s.settings.FlColor, colourFromArgb(0xEEFFAAAA));
    EXPECT_EQ(s.settings.Lf2aColor, colourFromArgb(0xFF112233));
    // The warnings come in the order TreeColor, LeafColor, FlowerColor, and each names the key,
    // the stored text and the default used.
    ASSERT_EQ(s.warnings.size(), 3);
    EXPECT_EQ(s.warnings[0].toStdString(),
              "The setting \"Application.TreeColor\" holds \"$FF000000 \", which is not a "
              "colour; $FF54300E was used instead. The stored text was left unchanged.");
    EXPECT_TRUE(
        s.warnings[1].contains(QStringLiteral("\"Application.LeafColor\" holds \"greenish\"")));
    EXPECT_TRUE(s.warnings[1].contains(QStringLiteral("$EE00DD44")));
    EXPECT_TRUE(s.warnings[2].contains(QStringLiteral("\"Application.FlowerColor\" holds \"\"")));
    EXPECT_EQ(bytesOf(path()), file);
}

TEST_F(StartupStateTest, ClosingWritesTheNineteenKeysAndNothingElse) {
    TreeParameters params;
    params.NB = 0;
    params.GR = ExtendedRatio(87, 100);
    params.LFOn = true;
    {
        SettingsStore store;
        // No synchronize is called, yet the keys are on disk once the store is gone. Four window
        // keys, seven Sylvanor keys and eight Option keys make the nineteen, and no Application
        // key is among them.
        WriteClosingState(store, WindowPlacement{-10, 20, 900, 700}, params);
    }
    const QMap<QString, QString> expected{
        {"Window.Left", "-10"},
        {"Window.Top", "20"},
        {"Window.Width", "900"},
        {"Window.Height", "700"},
        {"Sylvanor.TreeWidth", "20"},
        {"Sylvanor.TreeLength", "115"},
        {"Sylvanor.BranchLength", "75"},
        {"Sylvanor.BranchWidth", "36"},
        {"Sylvanor.GRate", "0.87"},
        {"Sylvanor.CenterBranchLength", "100"},
        {"Sylvanor.NumOfBranch", "0"},
        {"Option.Leaf", "true"},
        {"Option.TypeOfLeaf", "1"},
        {"Option.BranchLengthVar", "false"},
        {"Option.BranchWidthVar", "false"},
        {"Option.RandomTree", "false"},
        {"Option.NumberOfDivision", "2"},
        {"Option.BranchDirection", "0"},
        {"Option.WindingBranch", "false"},
    };
    EXPECT_EQ(keysOnDisk(), expected);

    // The next start reads them back; a tree closed with no levels comes back with five.
    SettingsStore store;
    const StartupState s = ReadStartupState(store);
    EXPECT_EQ(s.params.NB, 5);
    EXPECT_EQ(s.params.GR, 0.87f);
    EXPECT_TRUE(s.params.LFOn);
    EXPECT_EQ(s.window.Left, -10);
    EXPECT_EQ(s.window.Width, 900);
}

TEST_F(StartupStateTest, ApplicationKeysSurviveAnyNumberOfRuns) {
    writeFile(
        "[General]\n"
        "Application.TreeColor=clRed\n"
        "Application.LeafSize=1\n"
        "Application.LeafColor=not a colour\n");
    // Each run reads with one store and closes with another. The three Application keys, a bad
    // colour text among them, are never rewritten, so they stay as typed beside the nineteen
    // closing keys.
    for (int run = 0; run < 3; ++run) {
        SettingsStore opening;
        const StartupState s = ReadStartupState(opening);
        SettingsStore closing;
        WriteClosingState(closing, s.window, s.params);
    }
    const QMap<QString, QString> keys = keysOnDisk();
    EXPECT_EQ(keys.size(), 19 + 3);
    EXPECT_EQ(keys.value("Application.TreeColor"), "clRed");
    EXPECT_EQ(keys.value("Application.LeafSize"), "1");
    EXPECT_EQ(keys.value("Application.LeafColor"), "not a colour");
}

}  // namespace

namespace {

// Lines Sylvanor does not know (a note added by hand) and a byte-order mark an editor put first
// are no damage: start-up warns of nothing, copies nothing aside, and close keeps the note.
TEST_F(StartupStateTest, AnUnknownKeyAndAByteOrderMarkSurviveStartAndClose) {
    // The byte-order mark comes first and the note is a key Sylvanor does not use. Neither causes
    // a warning, a .damaged copy beside the file, or the note's loss at close.
    writeFile("\xEF\xBB\xBF[General]\nApplication.MyNote=hello\nSylvanor.TreeWidth=7\n");
    SettingsStore opening;
    const StartupState s = ReadStartupState(opening);
    EXPECT_TRUE(s.warnings.isEmpty()) << s.warnings.join(' ').toStdString();
    EXPECT_EQ(s.params.TW, 7);
    SettingsStore closing;
    WriteClosingState(closing, s.window, s.params);
    EXPECT_FALSE(QFile::exists(path() + ".damaged"));
    EXPECT_TRUE(bytesOf(path()).contains("\nApplication.MyNote=hello\n")) << bytesOf(path()).data();
}

}  // namespace
