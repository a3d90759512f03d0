// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's arguments, one table: for each option and its bad values, the exit status, a
// part of the message and what was written (files, or the start of standard output).
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "cli/help_text.h"
#include "cli/member_assignment.h"
#include "cli/render_options.h"
#include "render_fixture.h"
#include "tree/recipe_text.h"

namespace {

// The bytes a PNG file starts with and the start of a JPEG: standard output must begin with them
// when -o - writes a picture there.
const QByteArray kPng("\x89PNG\r\n\x1a\n", 8);
const QByteArray kJpeg("\xFF\xD8\xFF", 3);

// One row of the table; the folder's files are compared with written as a whole list, so any extra
// or missing file fails the case.
struct ArgumentCase {
    QStringList args;  ///< "@" at the start of an argument stands for the test's folder
    int status;
    QString message;               ///< a part of standard error; empty: nothing at all
    QStringList written;           ///< the folder's files afterwards
    // Empty matches any output, since everything starts with it; a leading @ stands for the folder
    // here too.
    QByteArray outStart;           ///< what standard output starts with
    // False: the run goes through Run, which the --defaults case below meets as a given --settings
    // and refuses.
    bool withoutSettings = false;  ///< run without --settings (the user's store)
};

// gtest prints a failing case's parameter with this, as its arguments joined by spaces.
void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.args.join(' ').toStdString(); }

// The fixture supplies the folder dir, Run, RunAsGiven and Written; the table supplies the
// parameter.
class RenderArguments : public RenderTest, public ::testing::WithParamInterface<ArgumentCase> {};

// The range of an unsigned 32-bit seed, shared by every bad --seed case.
const QString kRange = "is not a whole number from 0 to 4294967295";

// The pixel caps in the messages follow from the 796 x 402 default picture: --scale 30 makes 23880
// x 12060 and --sheet 20x20 makes 15920 x 8040; the large recipe's 4096 x 4096 picture makes 16384
// x 16384 in a 4x4 sheet and 10 x 4096 x 0.5 = 20480 each way in a 10x10 sheet at half scale.
// --size 16384x16384 is within the size range but refused by the same cap. Without a % pattern,
// --count puts -001, -002 before the extension; %% writes a single %.
const ArgumentCase kCases[] = {
    // What each option does when it is right.
    {{"--version"}, 0, "", {}, "sylvanor-render 0.1\n"},
    {{"-V"}, 0, "", {}, "sylvanor-render "},
    {{"--help"}, 0, "", {}, "Usage: sylvanor-render"},
    {{"-h"}, 0, "", {}, "Usage: sylvanor-render"},
    {{"--list"}, 0, "", {}, "Presets (--preset):\n  A  TW=20 TL=135"},
    {{"--seed", "1", "-o", "-"}, 0, "", {}, kPng},
    {{"--seed", "1", "-o", "-", "--format", "jpg"}, 0, "", {}, kJpeg},
    // A single frame that keeps a comment (its recipe) is of the 1989 format.
    {{"--seed", "1", "--size", "30x20", "-o", "-", "--format", "gif"}, 0, "", {}, "GIF89a"},
    // "--" ends the options; -o takes its value attached too.
    {{"--seed", "1", "-o", "@t.png", "--"}, 0, "", {"t.png"}, ""},
    {{"--seed", "1", "-o@t.png"}, 0, "", {"t.png"}, ""},
    {{"--seed", "1", "--", "-o", "@t.png"}, 2, "unexpected argument \"-o\"", {}, ""},
    {{"--seed", "1", "-qo", "@t.png"}, 2, "unknown option \"-qo\"", {}, ""},
    // A recipe's own window is held to the caps, as --window is.
    {{"--recipe", "@huge-window.svg", "-o", "@t.png"},
     2,
     "--recipe: its window of 16388x16582: that makes 16384 x 16384 pixels",
     {"huge-window.svg"},
     ""},
    {{"--recipe", "@huge-window.svg", "-o", "@t.svg"}, 0, "", {"huge-window.svg", "t.svg"}, ""},
    // And a sprite sheet of its frames, before one is drawn.
    {{"--recipe", "@large-window.svg", "--sway", "@s.png", "--sheet", "4x4"},
     2,
     "--recipe: its window of 4100x4294: that makes 16384 x 16384 pixels",
     {"large-window.svg"},
     ""},
    {{"--recipe", "@large-window.svg", "--sway", "@s.png", "--sheet", "10x10", "--scale", "0.5"},
     2,
     "--recipe: its window of 4100x4294: that makes 20480 x 20480 pixels",
     {"large-window.svg"},
     ""},
    // What is there but is no file is said to be so, not to be missing.
    {{"--settings", "/dev/null", "-o", "@t.png"}, 2, "is not a file", {}, "", true},
    {{"--seed", "1", "-o", "@t", "--format", "PNG"}, 0, "", {"t"}, "@t\n"},
    {{"--seed", "1", "--size", "300x200", "-o", "@t.png"}, 0, "", {"t.png"}, "@t.png\n"},
    {{"--seed", "1", "--window", "304x398", "-o", "@t.bmp"}, 0, "", {"t.bmp"}, ""},
    {{"--seed", "1", "--scale", "0.5", "-o", "@t.tif"}, 0, "", {"t.tif"}, ""},
    {{"--seed", "1", "--background", "none", "-o", "@t.png"}, 0, "", {"t.png"}, ""},
    {{"--seed", "1", "--background", "#336699", "-o", "@t.svg"}, 0, "", {"t.svg"}, ""},
    {{"--seed", "1", "--background", "none", "-o", "@t.jpg"},
     0,
     "JPEG holds no transparency",
     {"t.jpg"},
     ""},
    {{"--seed", "1", "--quality", "10", "-o", "@t.jpeg"}, 0, "", {"t.jpeg"}, ""},
    {{"--seed", "1", "--count", "2", "-o", "@b-%02d.png"}, 0, "", {"b-01.png", "b-02.png"}, ""},
    {{"--seed", "1", "--count", "2", "-o", "@100%%-%d.gif"},
     0,
     "",
     {"100%-1.gif", "100%-2.gif"},
     ""},
    {{"--seed", "1", "-o", "@one-%03d.png"}, 0, "", {"one-001.png"}, ""},
    {{"-q", "--seed", "1", "--count", "2", "-o", "@c.png"}, 0, "", {"c-001.png", "c-002.png"}, ""},
    {{"--seed", "1", "--sheet", "2x1", "-o", "@s.png"}, 0, "", {"s.png"}, ""},
    {{"--seed", "1", "--sheet", "2x1", "-o", "@s-%%.svg"}, 0, "", {"s-%.svg"}, "@s-%.svg\n"},
    {{"--seed", "1", "--grow", "@g-%%.gif"}, 0, "", {"g-%.gif"}, ""},
    {{"--seed", "1", "--grow", "@g.gif", "--delay", "100"}, 0, "", {"g.gif"}, "@g.gif\n"},
    {{"--seed", "1", "--sway", "@w.gif", "--frames", "3"}, 0, "", {"w.gif"}, "@w.gif\n"},
    {{"--seed", "1", "--sway", "@w-%02d.png", "--frames", "2", "--wind", "0"},
     0,
     "",
     {"w-01.png", "w-02.png"},
     ""},
    {{"--seed", "1", "--sway", "@w.svg", "--frames", "1"}, 0, "", {"w.svg"}, ""},
    {{"--seed", "1", "--sway", "@w.png", "--sheet", "2x1"}, 0, "", {"w.png"}, ""},
    {{"--seed", "1", "--set", "TrColor=clRed", "-o", "@t.svg"},
     0,
     "TrColor is $000000FF",
     {"t.svg"},
     ""},
    {{"--seed", "1", "--set", "LfColor=transparent", "-o", "@t.svg"}, 0, "LfColor", {"t.svg"}, ""},
    {{"--seed", "1", "--set", "TrColor=#8B4513", "-o", "@t.svg"}, 0, "", {"t.svg"}, ""},
    // The cut tree is drawn (the trunk is taller than this picture: no branch to follow).
    {{"--seed", "1", "--set", "NB=20", "--size", "20x20", "-o", "@t.png"},
     0,
     "warning: NB=20 is more levels than a pass draws with ND=2; the tree is cut after level 19",
     {"t.png"},
     ""},
    // Bad values: status 2, one line naming the option, nothing written.
    {{"--seed", "-1", "-o", "@t.png"}, 2, "--seed: \"-1\" " + kRange, {}, ""},
    {{"--seed", "99999999999999999999", "-o", "@t.png"}, 2, kRange, {}, ""},
    {{"--seed", "4294967296", "-o", "@t.png"}, 2, kRange, {}, ""},
    {{"--seed=+5", "-o", "@t.png"}, 2, kRange, {}, ""},
    {{"--size", "0x10", "-o", "@t.png"}, 2, "--size: 0x10 is not from 1x1 to 16384x16384", {}, ""},
    {{"--size", "16385x10", "-o", "@t.png"}, 2, "--size", {}, ""},
    {{"--size", "big", "-o", "@t.png"}, 2, "--size: \"big\" is not WIDTHxHEIGHT", {}, ""},
    {{"--size", "300x200", "--window", "800x600", "-o", "@t.png"},
     2,
     "--size and --window",
     {},
     ""},
    {{"--window", "20000x20000", "-o", "@t.png"}, 2, "--window: 20000x20000 is not from", {}, ""},
    {{"--size", "16384x16384", "-o", "@t.png"},
     2,
     "--size: that makes 16384 x 16384 pixels",
     {},
     ""},
    {{"--scale", "0", "-o", "@t.png"}, 2, "--scale: \"0\" is not a number above 0", {}, ""},
    {{"--scale", "-2", "-o", "@t.png"}, 2, "--scale", {}, ""},
    {{"--scale", "nan", "-o", "@t.png"}, 2, "--scale", {}, ""},
    {{"--scale", "twice", "-o", "@t.png"}, 2, "--scale", {}, ""},
    {{"--scale", "30", "-o", "@t.png"}, 2, "--scale: that makes 23880 x 12060 pixels", {}, ""},
    {{"--background", "purplish", "-o", "@t.png"},
     2,
     "--background: \"purplish\" is not none",
     {},
     ""},
    {{"--quality", "101", "-o", "@t.jpg"},
     2,
     "--quality: \"101\" is not a whole number from 0",
     {},
     ""},
    {{"--quality", "50", "-o", "@t.png"}, 2, "--quality: only JPEG has a quality", {}, ""},
    {{"--format", "webp", "-o", "@t.png"}, 2, "--format: \"webp\" is not one of", {}, ""},
    {{"-o", "@t"}, 2, "has no known extension", {}, ""},
    {{"-o", "-", "--count", "2"}, 2, "-o -: --count writes one file per tree", {}, ""},
    {{"-o", "@a-%s.png"}, 2, "-o: \"%s.p\" in", {}, ""},
    {{"-o", "@a-%d-%d.png", "--count", "2"}, 2, "asks for more than one number", {}, ""},
    {{"--count", "0", "-o", "@t.png"}, 2, "--count", {}, ""},
    {{"--sheet", "0x2", "-o", "@t.png"}, 2, "--sheet: 0x2 is not from 1x1 to 32x32", {}, ""},
    {{"--sheet", "3x2", "--count", "2", "-o", "@t.png"}, 2, "--sheet draws one picture", {}, ""},
    {{"--sheet", "20x20", "-o", "@t.png"}, 2, "--sheet: that makes 15920 x 8040 pixels", {}, ""},
    {{"--grow", "@g.png"}, 2, "g.png\" does not end in .gif", {}, ""},
    {{"--grow", "@g.gif", "-o", "@t.gif"}, 2, "--grow names the file it writes", {}, ""},
    {{"--grow", "@g.gif", "--count", "2"}, 2, "--grow draws one tree", {}, ""},
    {{"--grow", "@g.gif", "--sheet", "2x2"}, 2, "--grow and --sheet", {}, ""},
    {{"--delay", "100", "-o", "@t.png"}, 2, "--delay: only --grow shows frames", {}, ""},
    {{"--grow", "@g.gif", "--delay", "-5"}, 2, "--delay: \"-5\" is not a whole number", {}, ""},
    {{"--grow", "-", "--quality", "50"}, 2, "only JPEG has a quality, and this writes GIF", {}, ""},
    {{"--sway", "@w.gif", "--wind", "5"}, 2, "--wind: \"5\" is not a number from 0 to 4", {}, ""},
    {{"--sway", "@w.gif", "--wind", "strong"}, 2, "--wind: \"strong\" is not a number", {}, ""},
    {{"--sway", "@w.gif", "--fps", "0"},
     2,
     "--fps: \"0\" is not a number from 0.01 to 100",
     {},
     ""},
    {{"--sway", "@w.gif", "--frames", "0"},
     2,
     "--frames: \"0\" is not a whole number from 1",
     {},
     ""},
    {{"--wind", "1", "-o", "@t.png"}, 2, "--wind: only --sway makes a loop of frames", {}, ""},
    {{"--sway", "@w.png"}, 2, "is one picture: write an animated .gif", {}, ""},
    {{"--sway", "@w.gif", "-o", "@t.png"}, 2, "--sway names the file it writes", {}, ""},
    {{"--sway", "@w.gif", "--grow", "@g.gif"}, 2, "--grow and --sway", {}, ""},
    {{"--sway", "-"}, 2, "--sway writes files", {}, ""},
    {{"--sway", "@w.png", "--sheet", "4x2", "--frames", "6"},
     2,
     "--sheet 4x2 holds 8 frames, but --frames says 6",
     {},
     ""},
    {{"--sway", "@w.svg", "--sheet", "2x1"}, 2, "a sprite sheet is made of pixels", {}, ""},
    {{"--sway", "@w.pdf", "--sheet", "2x1"}, 2, "a sprite sheet is made of pixels", {}, ""},
    {{"--defaults", "-o", "@t.png"},
     2,
     "--defaults ignores the stored settings and --settings",
     {},
     ""},
    {{"--defaults", "--slot", "1", "-o", "@t.png"}, 2, "--slot reads a saved tree", {}, "", true},
    {{"--set", "TW=1.5", "-o", "@t.png"}, 2, "--set: TW: \"1.5\" is not a whole number", {}, ""},
    {{"--set", "Height=3", "-o", "@t.png"}, 2, "no member is called \"Height\"", {}, ""},
    {{"--set", "TrColor=brownish", "-o", "@t.png"},
     2,
     "--set: TrColor: \"brownish\" is not a colour",
     {},
     ""},
    {{"--recipe", "@none.png", "-o", "@t.png"}, 2, "--recipe: Cannot read a recipe from", {}, ""},
    {{"--recipe", "@r.png", "--seed", "3", "-o", "@t.png"},
     2,
     "--recipe gives the tree and its seed, so --seed has no place",
     {},
     ""},
    {{"--recipe", "@r.png", "--preset", "A", "-o", "@t.png"},
     2,
     "so --preset has no place",
     {},
     ""},
    {{"--recipe", "@r.png", "--sheet", "2x2", "-o", "@t.png"},
     2,
     "so --sheet has no place",
     {},
     ""},
    {{"--help-all"}, 2, "unknown option --help-all", {}, ""},
    {{"-x"}, 2, "unknown option -x", {}, ""},
    {{"--seed"}, 2, "--seed needs a value: N", {}, ""},
    {{"--quiet=1", "-o", "@t.png"}, 2, "--quiet takes no value", {}, ""},
    {{"--seed", "1", "--seed", "2", "-o", "@t.png"}, 2, "--seed is given more than once", {}, ""},
    {{"tree.png"}, 2, "unexpected argument \"tree.png\"", {}, ""},
    {{"-"}, 2, "unexpected argument \"-\"", {}, ""},
    {{"--seed", "1"}, 2, "-o FILE is missing", {}, ""},
};

// Points an argument into the folder: @name becomes folder/name, and -o@name keeps -o attached to
// folder/name.
QString InFolder(const QString& text, const QString& folder) {
    // Checked first, because -o@ does not start with @ and would pass through unchanged.
    if (text.startsWith(QLatin1String("-o@"))) return "-o" + folder + "/" + text.mid(3);
    // Everything else, options and values alike, is passed as it is.
    return text.startsWith(u'@') ? folder + "/" + text.mid(1) : text;
}

/// SVGs whose recipes ask for a window whose picture is 16384 x 16384 pixels (within what a
/// recipe may say, beyond what the renderer makes of pixels) and 4096 x 4096 pixels.
void WriteWindowRecipe(const QString& folder, const QString& name) {
    // Any other name gets the large window.
    const bool huge = name == QLatin1String("huge-window.svg");
    // Starts from a default recipe's text, which holds Window=800x600 and Image=800x402; 14 and 13
    // are the lengths of those two items, replaced in place.
    std::string recipe = RecipeText(PassRecipe{});
    recipe.replace(recipe.find("Window=800x600"), 14,
                   huge ? "Window=16388x16582" : "Window=4100x4294");
    recipe.replace(recipe.find("Image=800x402"), 13,
                   huge ? "Image=16388x16384" : "Image=4100x4096");
    // Wrapped in an SVG's metadata element, the place the render tests read a recipe from.
    QFile file(folder + "/" + name);
    // ASSERT in a void helper returns from the helper only; the case goes on and fails on the
    // files it then finds.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns=\"http://www.w3.org/2000/svg\"><metadata>");
    file.write(recipe.c_str());
    file.write("</metadata></svg>\n");
}

}  // namespace

TEST_P(RenderArguments, StatusMessageAndWhatIsWritten) {
    const ArgumentCase& c = GetParam();
    // Recipe files are made only for cases that list them among the written files, since the
    // folder must end with exactly those files.
    for (const char* recipe : {"huge-window.svg", "large-window.svg"})
        if (c.written.contains(recipe)) WriteWindowRecipe(dir.path(), recipe);
    QStringList args;
    for (const QString& a : c.args) args << InFolder(a, dir.path());
    // withoutSettings cases run on the user's store as given; the rest go through Run.
    const RenderResult r = c.withoutSettings ? RunAsGiven(args) : Run(args);
    EXPECT_EQ(r.status, c.status) << qPrintable(r.err);
    // An empty message means standard error stays empty, warnings included.
    if (c.message.isEmpty()) {
        EXPECT_EQ(r.err, QString());
    } else {
        // Any message, error or warning, must carry the program's prefix and be exactly one line.
        EXPECT_TRUE(r.err.startsWith("sylvanor-render: ")) << qPrintable(r.err);
        // The message goes through InFolder as well, so a message starting with @ could name a
        // path in the folder.
        EXPECT_TRUE(r.err.contains(InFolder(c.message, dir.path()))) << qPrintable(r.err);
        EXPECT_EQ(r.err.count(u'\n'), 1) << qPrintable(r.err);
    }
    // Failing cases list no files, so a bad argument must leave nothing behind, not even a partial
    // picture.
    EXPECT_EQ(Written(), c.written);
    // Only a leading @ is replaced, giving the full path the renderer prints for a file it wrote.
    const QByteArray outStart =
        c.outStart.startsWith('@') ? (dir.path() + "/" + c.outStart.mid(1)).toUtf8() : c.outStart;
    // Only the first 80 characters are shown on failure, since standard output can hold a whole
    // picture.
    EXPECT_TRUE(r.out.startsWith(outStart)) << r.out.left(80).toStdString();
    // A failing run must print nothing to standard output.
    if (c.status != 0) {
        EXPECT_TRUE(r.out.isEmpty());
    }
}

/// A short readable name: the case's number and its arguments in letters and digits.
std::string CaseName(const ::testing::TestParamInfo<ArgumentCase>& info) {
    // The index comes first so names stay unique after the cut to 40 characters; gtest takes only
    // letters, digits and underscores in a parameter's name.
    std::string name = std::to_string(info.index);
    for (const QString& a : info.param.args) {
        name += '_';
        // A leading @ is dropped and anything not an ASCII letter or digit is skipped: case 3 with
        // --seed 1 becomes 3_seed_1.
        for (const QChar c : a.mid(a.startsWith('@') ? 1 : 0))
            if (c.isLetterOrNumber() && c.unicode() < 128) name += char(c.unicode());
    }
    return name.substr(0, 40);
}

// Each row of kCases becomes one test of StatusMessageAndWhatIsWritten, named by CaseName.
INSTANTIATE_TEST_SUITE_P(Table, RenderArguments, ::testing::ValuesIn(kCases), CaseName);

TEST(RenderHelp, NamesEveryOptionAndEveryMember) {
    const QString help = HelpText();
    for (const OptionSpec& option : RenderOptionTable())
        EXPECT_TRUE(help.contains(QStringLiteral("--") + option.name)) << option.name;
    for (const MemberInfo& m : MemberTable())
        EXPECT_TRUE(help.contains(QRegularExpression("\\n  " + QString(m.name) + " "))) << m.name;
    EXPECT_TRUE(help.contains("Without --defaults the user's stored settings apply"));
    // No line of the help may be longer than 79 characters.
    for (const QString& line : help.split(u'\n')) EXPECT_LE(line.size(), 79) << qPrintable(line);
}

TEST(RenderList, EveryMemberWithTypeRangeAndDefault) {
    const QStringList lines = ListText().split(u'\n');
    // Whole rows with their padded columns: name, type, range and default; each must occur in
    // exactly one line.
    for (const char* expected : {"  TW          integer  1 to 60     20         ",
                                 "  GR          number   0.5 to 1.5  0.87       ",
                                 "  LFOn        boolean  0 or 1      0          ",
                                 "  TrColor     colour   colour      $FF54300E  "}) {
        EXPECT_EQ(lines.filter(QString(expected)).size(), 1) << expected;
    }
    for (const MemberInfo& m : MemberTable())
        EXPECT_EQ(lines.filter(QRegularExpression("^  " + QString(m.name) + " ")).size(), 1)
            << m.name;
    // Presets A to D each open one line of the listing.
    for (const char* preset : {"  A  ", "  B  ", "  C  ", "  D  "})
        EXPECT_EQ(lines.filter(QRegularExpression(QString("^") + preset)).size(), 1) << preset;
}

TEST(RenderManual, DescribesEveryOption) {
    // The manual is read from the source tree, whose path the build passes in.
    QFile page(QStringLiteral(SYLVANOR_TEST_SOURCE_DIR) + "/packaging/sylvanor-render.1");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << qPrintable(page.fileName());
    const QString text = QString::fromUtf8(page.readAll());
    for (const OptionSpec& option : RenderOptionTable())
        EXPECT_TRUE(text.contains(QStringLiteral("\\-\\-") + option.name)) << option.name;
}
