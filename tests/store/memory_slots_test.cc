// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/memory_slots.h"

#include "store/startup_state.h"
#include "store_fixture.h"

namespace {

using MemorySlotsTest = StoreTest;

// Fills the fifteen fields a slot stores. GR is the exact ratio 87/100, so the float read back can
// be told apart from it. BWVar is false, so a false boolean is written as well.
TreeParameters SomeTree() {
    TreeParameters p;
    p.TW = 33;
    p.TL = 222;
    p.BL = 111;
    p.BW = 44;
    p.GR = ExtendedRatio(87, 100);
    p.CBL = 250;
    p.NB = 9;
    p.LFOn = true;
    p.LT = 3;
    p.BLVar = true;
    p.BWVar = false;
    p.RandDiv = true;
    p.WB = true;
    p.ND = 1;
    p.BDir = 2;
    return p;
}

// The slot number is appended in decimal with no padding, so slot 10 is "Memory10" rather than a
// two-digit form for every slot.
TEST(SlotPrefix, NumbersWithoutLeadingZeros) {
    EXPECT_EQ(SlotPrefix(1), QStringLiteral("Memory1"));
    EXPECT_EQ(SlotPrefix(9), QStringLiteral("Memory9"));
    EXPECT_EQ(SlotPrefix(10), QStringLiteral("Memory10"));
}

// Sixteen parameter keys plus Memo make seventeen. The level count is written twice, once under
// "Sylvanor." and once as a bare "NumOfBranch", and GR is written as the text "0.87".
TEST_F(MemorySlotsTest, SaveWritesTheSeventeenKeysOfItsSlot) {
    {
        SettingsStore store;
        WriteIniFile(store, SlotPrefix(10), SomeTree(), QStringLiteral("Weeping willow"));
    }
    const QMap<QString, QString> expected{
        {"Memory10.Sylvanor.TreeWidth", "33"},
        {"Memory10.Sylvanor.TreeLength", "222"},
        {"Memory10.Sylvanor.BranchLength", "111"},
        {"Memory10.Sylvanor.BranchWidth", "44"},
        {"Memory10.Sylvanor.GRate", "0.87"},
        {"Memory10.Sylvanor.CenterBranchLength", "250"},
        {"Memory10.Sylvanor.NumOfBranch", "9"},
        {"Memory10.Option.Leaf", "true"},
        {"Memory10.Option.TypeOfLeaf", "3"},
        {"Memory10.Option.BranchLengthVar", "true"},
        {"Memory10.Option.BranchWidthVar", "false"},
        {"Memory10.Option.RandomTree", "true"},
        {"Memory10.Option.WindingBranch", "true"},
        {"Memory10.Option.NumberOfDivision", "1"},
        {"Memory10.Option.BranchDirection", "2"},
        {"Memory10.NumOfBranch", "9"},
        {"Memory10.Memo", "Weeping willow"},
    };
    // Comparing the whole key map fails on any extra key, not only on a wrong value.
    EXPECT_EQ(keysOnDisk(), expected);
}

TEST_F(MemorySlotsTest, LoadingGivesBackWhatWasSavedWithTheRateAsAFloat) {
    {
        SettingsStore store;
        WriteIniFile(store, SlotPrefix(4), SomeTree(), QStringLiteral("Pine"));
        // Only the level count under the tree keys is read; the second copy is not.
        store.setInteger(2, QStringLiteral("Memory4.NumOfBranch"));
        store.synchronize();
    }
    SettingsStore store;
    TreeParameters loaded;
    ReadUserParam(store, SlotPrefix(4), loaded);
    TreeParameters expected = SomeTree();
    expected.GR = 0.87f;
    EXPECT_EQ(loaded.TW, expected.TW);
    EXPECT_EQ(loaded.TL, expected.TL);
    EXPECT_EQ(loaded.BL, expected.BL);
    EXPECT_EQ(loaded.BW, expected.BW);
    EXPECT_EQ(loaded.GR, expected.GR);
    EXPECT_NE(loaded.GR, ExtendedRatio(87, 100));
    EXPECT_EQ(loaded.CBL, expected.CBL);
    EXPECT_EQ(loaded.NB, 9);
    EXPECT_EQ(loaded.LFOn, expected.LFOn);
    EXPECT_EQ(loaded.LT, expected.LT);
    EXPECT_EQ(loaded.BLVar, expected.BLVar);
    EXPECT_EQ(loaded.BWVar, expected.BWVar);
    EXPECT_EQ(loaded.RandDiv, expected.RandDiv);
    EXPECT_EQ(loaded.WB, expected.WB);
    EXPECT_EQ(loaded.ND, expected.ND);
    EXPECT_EQ(loaded.BDir, expected.BDir);
}

// Slot reads take no defaults and no limits: a slot with only a name loads zeros.
TEST_F(MemorySlotsTest, LoadingTakesNoDefaultsAndNoLimits) {
    writeFile(
        "[General]\n"
        "Memory2.Memo=Bare\n"
        "Memory3.Memo=Wild\nMemory3.Sylvanor.TreeLength=500\nMemory3.Sylvanor.NumOfBranch=99\n");
    SettingsStore store;
    // Starting from SomeTree instead of defaults means a field the read left untouched would keep
    // a non-zero value. Every field reading zero shows that absent keys overwrite the target.
    TreeParameters bare = SomeTree();
    ReadUserParam(store, SlotPrefix(2), bare);
    EXPECT_EQ(bare.TW, 0);
    EXPECT_EQ(bare.TL, 0);
    EXPECT_EQ(bare.GR, 0);
    EXPECT_EQ(bare.NB, 0);
    EXPECT_EQ(bare.LT, 0);
    EXPECT_EQ(bare.ND, 0);
    EXPECT_EQ(bare.BDir, 0);
    EXPECT_FALSE(bare.LFOn || bare.BLVar || bare.BWVar || bare.RandDiv || bare.WB);

    TreeParameters wild;
    ReadUserParam(store, SlotPrefix(3), wild);
    // 500 and 99 come through unclamped, since slot reads apply no limits.
    EXPECT_EQ(wild.TL, 500);
    EXPECT_EQ(wild.NB, 99);
}

// The file starts with four keys. Exactly 4 + 17 afterwards means the save added only slot 10's
// keys and removed nothing.
TEST_F(MemorySlotsTest, SavingTouchesNothingButItsSlot) {
    writeFile(
        "[General]\n"
        "Application.TreeColor=$FF000000\n"
        "Sylvanor.TreeWidth=12\n"
        "Memory1.Memo=Oak\nMemory1.Sylvanor.TreeWidth=7\n");
    {
        SettingsStore store;
        WriteIniFile(store, SlotPrefix(10), SomeTree(), QStringLiteral("Ash"));
    }
    const QMap<QString, QString> keys = keysOnDisk();
    EXPECT_EQ(keys.size(), 4 + 17);
    EXPECT_EQ(keys.value("Application.TreeColor"), "$FF000000");
    EXPECT_EQ(keys.value("Sylvanor.TreeWidth"), "12");
    EXPECT_EQ(keys.value("Memory1.Sylvanor.TreeWidth"), "7");
    EXPECT_EQ(keys.value("Memory1.Memo"), "Oak");
}

// The names are kept exactly as typed. A name of only spaces survives, and so does non-ASCII text
// containing a comma.
TEST_F(MemorySlotsTest, NamesAreStoredAsTypedAndClearedNamesRemoveOnlyTheNameKey) {
    {
        SettingsStore store;
        WriteIniFile(store, SlotPrefix(7), SomeTree(), QStringLiteral("Cherry"));
    }
    std::array<QString, kSlotCount> names;
    {
        SettingsStore store;
        names = LoadSlotNames(store);
    }
    EXPECT_EQ(names[6], QStringLiteral("Cherry"));
    for (int i = 0; i < kSlotCount; ++i) {
        if (i != 6) {
            EXPECT_TRUE(names[i].isEmpty()) << i;
        }
    }

    // The snapshot taken at load lets StoreSlotNames tell which rows this caller changed.
    const SlotNames loaded = names;
    names[6].clear();  // the user cleared slot 7
    names[0] = QStringLiteral("   ");
    names[9] = QString::fromUtf8("桜, 2本");
    {
        SettingsStore store;
        StoreSlotNames(store, loaded, names);
    }
    const QMap<QString, QString> keys = keysOnDisk();
    EXPECT_FALSE(keys.contains("Memory7.Memo"));
    EXPECT_EQ(keys.value("Memory7.Sylvanor.TreeWidth"), "33");
    // Slot 7 keeps its sixteen parameter keys, and the Memo keys of slots 1 and 10 add two, for 18
    // in all.
    EXPECT_EQ(keys.size(), 16 + 2);

    SettingsStore store;
    const std::array<QString, kSlotCount> again = LoadSlotNames(store);
    EXPECT_EQ(again[0], QStringLiteral("   "));
    EXPECT_EQ(again[6], QString());
    EXPECT_EQ(again[9], QString::fromUtf8("桜, 2本"));
}

// A row that was empty when the window opened and is empty when it closes leaves no name key,
// even one the file held empty; a name another window saved meanwhile stays.
TEST_F(MemorySlotsTest, EveryClosingRemovesTheKeysOfEmptyRows) {
    // Both rows start with an empty Memo key in the file.
    writeFile("[General]\nMemory3.Memo=\nMemory4.Memo=\n");
    SlotNames loaded;
    {
        SettingsStore store;
        loaded = LoadSlotNames(store);
    }
    {
        SettingsStore other;
        other.setObject(QStringLiteral("Oak"), QStringLiteral("Memory4.Memo"));
        other.synchronize();
    }
    {
        SettingsStore store;
        // Passing the same names twice means this caller changed no row. Memory3's empty key is
        // still removed, while Memory4, named "Oak" by the other store since the load, is kept.
        StoreSlotNames(store, loaded, loaded);
    }
    const QMap<QString, QString> keys = keysOnDisk();
    EXPECT_FALSE(keys.contains("Memory3.Memo"));
    EXPECT_EQ(keys.value("Memory4.Memo"), "Oak");
}

// Two windows open at once: what one saved or cleared meanwhile is not undone by the other
// storing the names it read before.
TEST_F(MemorySlotsTest, OnlyTheNamesACallerChangedAreStored) {
    {
        SettingsStore store;
        WriteIniFile(store, SlotPrefix(3), SomeTree(), QStringLiteral("Ash"));
        WriteIniFile(store, SlotPrefix(4), SomeTree(), QStringLiteral("Fir"));
    }
    SlotNames loaded;
    {
        SettingsStore store;
        loaded = LoadSlotNames(store);
    }
    {  // meanwhile, elsewhere: slot 2 saved, slot 3 cleared
        SettingsStore store;
        WriteIniFile(store, SlotPrefix(2), SomeTree(), QStringLiteral("fresh"));
        store.removeObjectForKey(QStringLiteral("Memory3.Memo"));
        store.synchronize();
    }
    SlotNames names = loaded;
    // Only rows 4 and 6 (indices 3 and 5) differ from the snapshot. The rows for slots 2 and 3
    // equal loaded, so this store must leave the other store's changes to them alone.
    names[3].clear();                    // this caller cleared slot 4
    names[5] = QStringLiteral("Larch");  // and named slot 6
    {
        SettingsStore store;
        StoreSlotNames(store, loaded, names);
    }
    SettingsStore store;
    const SlotNames now = LoadSlotNames(store);
    // Slot 2 keeps "fresh" although it was empty at load, and slot 3 stays cleared although it
    // held "Ash" at load.
    EXPECT_EQ(now[1], QStringLiteral("fresh"));
    EXPECT_EQ(now[2], QString());
    EXPECT_EQ(now[3], QString());
    EXPECT_EQ(now[5], QStringLiteral("Larch"));
}

}  // namespace
