// SPDX-License-Identifier: GPL-3.0-or-later
// The strict check of a settings file's text: what the INI reader would misread is a problem
// with its line number, and every other setting line is kept.
#include "store/settings_file_check.h"

#include <gtest/gtest.h>

#include <QFile>
#include <optional>
#include <vector>

#include "store/checked_text_values.h"
#include "store/memory_slots.h"
#include "store/settings_store.h"
#include "store_fixture.h"

namespace {

using Kind = SettingsProblemKind;

struct LineCase {
    QByteArray line;
    std::optional<Kind> problem;  // nullopt: the line reads as written
};

// One line between two good ones; the problem, if any, is on line 2.
TEST(CheckSettingsText, EachLineReadsAsWrittenOrIsAProblem) {
    const std::vector<LineCase> cases{
        // What the reader takes as written.
        {"", std::nullopt},
        {"; a comment", std::nullopt},
        {"[General]", std::nullopt},
        {" [ general ] ", std::nullopt},
        {"  Memory1.Memo = Oak  ", std::nullopt},
        {"Memory1.Memo=", std::nullopt},
        {"Memory1.Memo=\"Birch; \\\"A\\\", \xe6\x9c\xa8 \\\\ x=y\"", std::nullopt},
        {"Memory1.Memo=a,b", std::nullopt},  // a list, joined again with ", "
        {"Memory1.Memo=@@Variant(0)", std::nullopt},
        {"Memory1.Memo=@home", std::nullopt},
        {"Memory1.Memo=tab\\there\\nnl \\x1\x7f \\0 \\? \\'", std::nullopt},
        {"Application.TreeColor=$FF54300E", std::nullopt},
        {"Memory10.NumOfBranch=9", std::nullopt},
        // Keys of no use to Sylvanor, which Qt reads and writes back as they are: a note added by
        // hand, a misspelt key, a slot beyond the tenth.
        {"Application.MyNote=hello", std::nullopt},
        {"Sylvanor.TreeWidht=40", std::nullopt},
        {"memory1.memo=x", std::nullopt},
        {"Memory11.Memo=x", std::nullopt},
        {"Memory0.Memo=x", std::nullopt},
        {"My_Own-Key.2=x", std::nullopt},
        // What it would misread.
        {"Memory1.Memo=\"Birch B", Kind::OpenQuote},
        {"Memory1.Memo=Oak \"big", Kind::OpenQuote},
        {"Memory1.Memo=Oak ; big", Kind::CutValue},
        {"Memory1.Memo=a\\", Kind::JoinedLine},
        {"Memory1.Memo=a\\;b", Kind::UnknownEscape},
        {"Memory1.Memo=a\\xz", Kind::UnknownEscape},
        {"Memory1.Memo=@Variant(\\0\\0\\0\\x7f)", Kind::TypedValue},
        {"Memory1.Memo=\"@ByteArray(zz)\"", Kind::TypedValue},
        {"Memory1.Memo=x, @Rect(1 2 3 4)", Kind::TypedValue},
        {"[]", Kind::BadSection},
        {"[Other]", Kind::BadSection},
        {"[General] x", Kind::BadSection},
        {"[General", Kind::BadSection},
        {"#comment", Kind::NotASetting},
        {"just words", Kind::NotASetting},
        // Keys Qt reads as another key, or writes back in another form.
        {"Memory1%2EMemo=x", Kind::MisreadKey},
        {"Memory1\\Memo=x", Kind::MisreadKey},
        {"Window/Left=3", Kind::MisreadKey},
        {"My Note=x", Kind::MisreadKey},
        {"=5", Kind::MisreadKey},
        {"Memory1.Memo=gro\xdf", Kind::NotText},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const SettingsTextCheck check =
            CheckSettingsText("Sylvanor.TreeWidth=33\n" + c.line + "\nMemory2.Memo=Elm\n");
        if (!c.problem) {
            EXPECT_TRUE(check.sound());
            continue;
        }
        ASSERT_EQ(check.problemCount, 1);
        EXPECT_EQ(check.problems[0].kind, *c.problem);
        EXPECT_EQ(check.problems[0].line, 2);
        EXPECT_EQ(check.cleanText, "[General]\nSylvanor.TreeWidth=33\nMemory2.Memo=Elm\n");
        EXPECT_EQ(check.cleanLines, 2);
    }
}

// The stray quote of a hand edit: the reader would swallow every line up to the next quote;
// the check keeps each of them, and what it keeps the reader takes as written.
TEST(CheckSettingsText, LinesAfterABadOneStillCount) {
    const QByteArray text =
        "[General]\r\n"
        "Memory1.Memo=\"Birch B\r\n"
        "Memory1.Sylvanor.TreeWidth=7\r"
        "Memory10.Memo=\"Yew, old\"\n"
        "[]\n"
        "Application.TreeColor=$FF000000\n";
    const SettingsTextCheck check = CheckSettingsText(text);
    ASSERT_EQ(check.problemCount, 2);
    EXPECT_EQ(check.problems[0].kind, Kind::OpenQuote);
    EXPECT_EQ(check.problems[0].line, 2);
    EXPECT_EQ(check.problems[1].kind, Kind::BadSection);
    EXPECT_EQ(check.problems[1].line, 5);
    const auto values = ValuesOfCheckedText(check.cleanText);
    ASSERT_TRUE(values);
    const QHash<QString, QString> expected{{"Memory1.Sylvanor.TreeWidth", "7"},
                                           {"Memory10.Memo", "Yew, old"},
                                           {"Application.TreeColor", "$FF000000"}};
    EXPECT_EQ(*values, expected);
}

TEST(CheckSettingsText, AByteOrderMarkAtTheStartIsNoDamage) {
    const SettingsTextCheck check =
        CheckSettingsText("\xEF\xBB\xBF[General]\nSylvanor.TreeWidth=33\n");
    EXPECT_TRUE(check.sound());
    EXPECT_EQ(check.cleanLines, 1);
    // Anywhere else it is not text the reader expects.
    EXPECT_FALSE(CheckSettingsText("[General]\n\xEF\xBB\xBFSylvanor.TreeWidth=33\n").sound());
}

TEST(CheckSettingsText, BinaryAndHugeTextsAreSaidToBeSoOnce) {
    const SettingsTextCheck binary = CheckSettingsText(QByteArray("\0\x01\n\x02garbage\0\n", 13));
    ASSERT_EQ(binary.problemCount, 1);
    EXPECT_EQ(binary.problems[0].kind, Kind::Binary);
    EXPECT_EQ(ProblemInEnglish(binary.problems[0]), "it holds binary data, not text");

    const SettingsTextCheck huge = CheckSettingsText(QByteArray(kLargestSettingsFile + 1, 'x'));
    ASSERT_EQ(huge.problemCount, 1);
    EXPECT_EQ(huge.problems[0].kind, Kind::TooLarge);
    EXPECT_EQ(huge.cleanLines, 0);

    // Many bad lines: the first few are listed, all are counted.
    const SettingsTextCheck many = CheckSettingsText(QByteArray(500, '\n').replace("\n", "x\n"));
    EXPECT_EQ(many.problemCount, 500);
    EXPECT_EQ(many.problems.size(), size_t(SettingsTextCheck::kListedProblems));
    EXPECT_EQ(ProblemsInEnglish(many.problems, many.problemCount),
              "line 1: neither a setting, a section nor a comment, and 499 more problems");
}

using CheckWhatTheStoreWrites = StoreTest;

// Whatever the program itself writes must pass, or a saved name would cost its slot.
TEST_F(CheckWhatTheStoreWrites, EverySlotAndNameTheStoreWritesPasses) {
    const std::vector<QString> names{
        QStringLiteral("   "),
        QStringLiteral(" Oak "),
        QStringLiteral("Oak, big; old=yes"),
        QStringLiteral("@Variant(0)"),
        QStringLiteral("\"quoted\" \\ back"),
        QStringLiteral("two\nlines\tand\r\x01\x7f"),
        QString::fromUtf8("桜の木 🌸"),
        QStringLiteral("[General]"),
        QStringLiteral("#;=,\\x"),
        QStringLiteral("\\"),
    };
    {
        SettingsStore store;
        for (int n = 1; n <= kSlotCount; ++n) {
            TreeParameters p;
            p.GR = ExtendedRatio(1, 10) * n;
            p.NB = -n;
            WriteIniFile(store, SlotPrefix(n), p, names[n - 1]);
        }
        store.setObject(QStringLiteral("clRed"), QStringLiteral("Application.LeafColor"));
        store.setInteger(-2147483648LL, QStringLiteral("Window.Left"));
        store.synchronize();
    }
    const SettingsTextCheck check = CheckSettingsText(bytesOf(path()));
    EXPECT_TRUE(check.sound())
        << ProblemsInEnglish(check.problems, check.problemCount).toStdString();
    EXPECT_EQ(check.cleanLines, kSlotCount * 17 + 2);
}

}  // namespace
