// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/settings_store.h"

#include <QFile>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "store_fixture.h"

namespace {

using SettingsStoreTest = StoreTest;

// Copies the float's four bytes into an integer so that the comparisons below see the sign of
// -0.0f and the exact bits of a denormal; comparing the floats themselves would let -0.0f equal
// 0.0f.
uint32_t BitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Each typed getter gives its kind's zero value for an absent key, while stringForKey gives
// nullopt. A key that is simply absent does not count as file trouble.
TEST_F(SettingsStoreTest, MissingKeysReadAsZeroValues) {
    SettingsStore store;
    EXPECT_EQ(store.integerForKey(QStringLiteral("Sylvanor.TreeWidth")), 0);
    EXPECT_EQ(store.floatForKey(QStringLiteral("Sylvanor.GRate")), 0.0f);
    EXPECT_FALSE(store.boolForKey(QStringLiteral("Option.Leaf")));
    EXPECT_EQ(store.stringForKey(QStringLiteral("Memory1.Memo")), std::nullopt);
    EXPECT_FALSE(store.fileTrouble());
}

// What one run writes, the next run reads: the file is parsed afresh, so every value went
// through its text.
TEST_F(SettingsStoreTest, TypedValuesSurviveTheFile) {
    {
        // The writing store lives in its own scope, so it is gone before the file is copied and
        // read by a second store.
        SettingsStore store;
        store.setInteger(-11259890, QStringLiteral("Sylvanor.TreeWidth"));
        // (1 << 32) | 5 is 4294967301, which needs more than 32 bits; the read below expects 5.
        store.setInteger(int64_t{1} << 32 | 5, QStringLiteral("Window.Left"));
        store.setFloat(0.919f, QStringLiteral("Sylvanor.GRate"));
        store.setBool(true, QStringLiteral("Option.Leaf"));
        store.setBool(false, QStringLiteral("Option.BranchLengthVar"));
        store.setObject(QStringLiteral("$FF54300E"), QStringLiteral("Application.TreeColor"));
        store.synchronize();
    }
    // The second store reads a copy of what the first one wrote, so every value it returns came
    // back through the file's text.
    const QString copy = pathIn(QStringLiteral("next-run.conf"));
    ASSERT_TRUE(QFile::copy(path(), copy));
    SettingsStore::UseFile(copy);
    SettingsStore store;
    EXPECT_EQ(store.integerForKey(QStringLiteral("Sylvanor.TreeWidth")), -11259890);
    EXPECT_EQ(store.integerForKey(QStringLiteral("Window.Left")), 5);  // the low 32 bits
    EXPECT_EQ(store.floatForKey(QStringLiteral("Sylvanor.GRate")), 0.919f);
    // Widened to long double, the float nearest 0.919 is exactly 0.91900002956390380859375. The
    // read therefore gives that float, not a value rounded some other way.
    EXPECT_EQ(static_cast<long double>(store.floatForKey(QStringLiteral("Sylvanor.GRate"))),
              0.91900002956390380859375L);
    EXPECT_TRUE(store.boolForKey(QStringLiteral("Option.Leaf")));
    EXPECT_FALSE(store.boolForKey(QStringLiteral("Option.BranchLengthVar")));
    EXPECT_EQ(store.stringForKey(QStringLiteral("Application.TreeColor")),
              QStringLiteral("$FF54300E"));
    // A value set with setInteger also reads back through stringForKey as its decimal text.
    EXPECT_EQ(store.stringForKey(QStringLiteral("Sylvanor.TreeWidth")),
              QStringLiteral("-11259890"));
}

// Eleven keys that hold a rate: the main one and each slot's.
QString FloatKey(size_t i) {
    // Index 0 gives the main key and 1 to 10 give Memory1 to Memory10, one key for each of the
    // eleven values below.
    return i == 0 ? QStringLiteral("Sylvanor.GRate")
                  : QStringLiteral("Memory%1.Sylvanor.GRate").arg(i);
}

TEST_F(SettingsStoreTest, FloatsComeBackBitForBit) {
    // The values test the hard cases of float text: the sign bit of -0.0f, a large integer-valued
    // float, both ends of the finite range, the smallest normal and the smallest denormal, and the
    // float one step above 1.
    const std::vector<float> values{0.87f,
                                    0.919f,
                                    0.1f,
                                    1.0f / 3.0f,
                                    -0.0f,
                                    123456792.0f,
                                    FLT_MAX,
                                    -FLT_MAX,
                                    FLT_MIN,
                                    std::numeric_limits<float>::denorm_min(),
                                    std::nextafter(1.0f, 2.0f)};
    {
        SettingsStore store;
        for (size_t i = 0; i < values.size(); ++i) {
            store.setFloat(values[i], FloatKey(i));
        }
        store.synchronize();
    }
    const QString copy = pathIn(QStringLiteral("next-run.conf"));
    ASSERT_TRUE(QFile::copy(path(), copy));
    SettingsStore::UseFile(copy);
    SettingsStore store;
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(BitsOf(store.floatForKey(FloatKey(i))), BitsOf(values[i])) << values[i];
    }
    // The text on disk is the short form "0.87", not a long decimal expansion, and it still reads
    // back bit for bit.
    EXPECT_EQ(keysOnDisk().value(FloatKey(0)), QStringLiteral("0.87"));
}

// Holds one value as raw file text, together with what integerForKey, floatForKey, boolForKey and
// stringForKey must each return for it.
struct KindCase {
    const char* value;  // as a person might have typed it after "=" in the file
    int32_t integer;
    float real;
    bool boolean;
    const char16_t* text;
};

// A value of another kind reads as the zero value of the kind asked for; numbers in any of
// the file's spellings read as numbers.
TEST_F(SettingsStoreTest, ValuesOfAnotherKindReadAsZero) {
    // Worked cases: "4294967295" reads as integer -1 but as float 4294967295.0f, and "1.9"
    // truncates to 1. "99999999999999999999" is 0 as an integer yet 1e20f as a float. The quoted "
    // 42 " keeps its spaces as text but reads as 42. A value is true as a bool exactly where its
    // number is nonzero.
    const std::vector<KindCase> cases{
        {"20", 20, 20.0f, true, u"20"},
        {"-7", -7, -7.0f, true, u"-7"},
        {"+7", 7, 7.0f, true, u"+7"},
        {"0", 0, 0.0f, false, u"0"},
        {"4294967295", -1, 4294967295.0f, true, u"4294967295"},
        {"1.9", 1, 1.9f, true, u"1.9"},
        {"-1.9", -1, -1.9f, true, u"-1.9"},
        {"true", 1, 1.0f, true, u"true"},
        {"FALSE", 0, 0.0f, false, u"FALSE"},
        {"\" 42 \"", 42, 42.0f, true, u" 42 "},
        {"abc", 0, 0.0f, false, u"abc"},
        {"12abc", 0, 0.0f, false, u"12abc"},
        {"$FF", 0, 0.0f, false, u"$FF"},
        {"nan", 0, 0.0f, false, u"nan"},
        {"inf", 0, 0.0f, false, u"inf"},
        {"1e400", 0, 0.0f, false, u"1e400"},
        {"99999999999999999999", 0, 1e20f, true, u"99999999999999999999"},
        {"", 0, 0.0f, false, u""},
        {"1,2", 0, 0.0f, false, u"1, 2"},  // the INI reader makes a list of it
    };
    int n = 0;
    for (const KindCase& c : cases) {
        // Each case gets its own numbered file, so no case reads a value left by the one before.
        const QString file = pathIn(QStringLiteral("kind-%1.conf").arg(++n));
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(QByteArray("[General]\nSylvanor.TreeWidth=") + c.value + "\n");
        }
        // As in every test here, UseFile is called before the store is made.
        SettingsStore::UseFile(file);
        SettingsStore store;
        const QString key = QStringLiteral("Sylvanor.TreeWidth");
        EXPECT_EQ(store.integerForKey(key), c.integer) << c.value;
        EXPECT_EQ(store.floatForKey(key), c.real) << c.value;
        EXPECT_EQ(store.boolForKey(key), c.boolean) << c.value;
        EXPECT_EQ(store.stringForKey(key), QString::fromUtf16(c.text)) << c.value;
    }
}

// Dotted keys are flat names, not groups: they stay in [General] as they are, so a person
// can find and edit them.
TEST_F(SettingsStoreTest, DottedKeysStayFlatInTheFile) {
    {
        // Written out of key order to show how they land in the file.
        SettingsStore store;
        store.setBool(true, QStringLiteral("Memory10.Option.Leaf"));
        store.setFloat(0.87f, QStringLiteral("Sylvanor.GRate"));
        store.setInteger(115, QStringLiteral("Sylvanor.TreeLength"));
        store.synchronize();
    }
    // The keys come out sorted under one [General] section, with the dots kept as they are. The
    // bool is written as true and the float in its short form.
    EXPECT_EQ(bytesOf(path()),
              "[General]\n"
              "Memory10.Option.Leaf=true\n"
              "Sylvanor.GRate=0.87\n"
              "Sylvanor.TreeLength=115\n");
}

TEST_F(SettingsStoreTest, TextsComeBackExactly) {
    // The texts hold leading and trailing spaces, the INI reader's special characters, something
    // that looks like a typed value, quotes and backslashes, a newline and tab, characters outside
    // the basic plane, and a null QString. They go to Memory1.Memo through Memory9.Memo.
    const std::vector<QString> texts{
        QStringLiteral("   "),
        QStringLiteral(" Oak "),
        QStringLiteral("Oak, big; old=yes"),
        QStringLiteral("@Variant(0)"),
        QStringLiteral("\"quoted\" \\ back"),
        QStringLiteral("two\nlines\tand tab"),
        QString::fromUtf8("桜の木 🌸"),
        QStringLiteral("$FF54300E"),
        QString(),
    };
    {
        SettingsStore store;
        for (size_t i = 0; i < texts.size(); ++i) {
            store.setObject(texts[i], QStringLiteral("Memory%1.Memo").arg(i + 1));
        }
        store.synchronize();
    }
    const QString copy = pathIn(QStringLiteral("next-run.conf"));
    ASSERT_TRUE(QFile::copy(path(), copy));
    SettingsStore::UseFile(copy);
    SettingsStore store;
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(store.stringForKey(QStringLiteral("Memory%1.Memo").arg(i + 1)), texts[i])
            << texts[i].toStdString();
    }
}

TEST_F(SettingsStoreTest, RemovalLeavesNoKey) {
    {
        SettingsStore store;
        store.setObject(QStringLiteral("Oak"), QStringLiteral("Memory7.Memo"));
        store.setInteger(5, QStringLiteral("Memory7.NumOfBranch"));
        store.synchronize();
    }
    {
        SettingsStore store;
        // The removed key already reads as nullopt before synchronize, and the other key of the
        // slot stays on disk.
        store.removeObjectForKey(QStringLiteral("Memory7.Memo"));
        EXPECT_EQ(store.stringForKey(QStringLiteral("Memory7.Memo")), std::nullopt);
        store.synchronize();
    }
    EXPECT_EQ(keysOnDisk().keys(), QStringList{QStringLiteral("Memory7.NumOfBranch")});
}

}  // namespace
