// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/recipe_text.h"

#include <gtest/gtest.h>

#include <cstring>

#include "render/pass_picture.h"

namespace {

/// What is wrong with the text in English, or the empty text when it reads.
std::string Problem(std::string_view text, PassRecipe& recipe) {
    // ReadRecipe gives a problem only when the text does not read, so the empty string stands for
    // success in the comparisons below.
    const std::optional<RecipeProblem> problem = ReadRecipe(text, recipe);
    return problem ? RecipeProblemInEnglish(*problem) : std::string();
}

/// A recipe with an unusual value in every field, so that each one must survive on its own.
PassRecipe Unusual() {
    PassRecipe r;
    // Fields go in declaration order and include both ends of a 32-bit int; the lowest is written
    // -2147483647 - 1 because 2147483648 on its own does not fit an int.
    r.params = {-7,   2147483647, 150, -2147483647 - 1, ExtendedRatio(87, 100), 299, 19, true, 7, true, false, true,
                true, 3,          2};
    // This replaces the 87/100 set just above with 1/30, whose binary expansion never ends.
    r.params.GR = ExtendedRatio(1, 10) / 3;  // every bit of the extended value matters
    r.settings.LeafSize = -4;
    r.settings.DrawRange = 0;
    // The colours take the extremes: only the lowest bit, every bit, and only the top bit.
    r.settings.TrColor = colourFromArgb(0x00000001);
    r.settings.ChgColor = colourFromArgb(0xFFFFFFFF);
    r.settings.CLf2dColor = colourFromArgb(0x80000000);
    // 0.1f has no exact binary form, so reading it back equal shows the float is carried to the
    // bit.
    r.window = {1924, 1278, 1920.5f, 0.1f};
    r.startState = 4294967295u;
    r.fillColor = 0x12345678;
    return r;
}

TEST(RecipeText, EveryFieldReadsBackAsWritten) {
    const PassRecipe written = Unusual();
    const std::string text = RecipeText(written);
    // rfind from position 0 can only match at the start, so this checks that the text begins with
    // the header line.
    EXPECT_EQ(text.rfind("Sylvanor-Recipe 1\n", 0), 0u) << text;
    PassRecipe read;
    ASSERT_EQ(Problem(text, read), "");
    EXPECT_EQ(RecipeText(read), text);
    // The first ten bytes of GR are compared as raw memory rather than by value.
    EXPECT_EQ(std::memcmp(&read.params.GR, &written.params.GR, 10), 0);
    EXPECT_EQ(read.window.imageHeight, 0.1f);
    EXPECT_EQ(read.settings.CLf2dColor, written.settings.CLf2dColor);
    EXPECT_EQ(read.startState, written.startState);
    EXPECT_EQ(read.fillColor, written.fillColor);

    // The same recipe draws the same operations.
    PictureRecorder a, b;
    DrawPass(written, a);
    DrawPass(read, b);
    EXPECT_EQ(a.picture(), b.picture());
}

TEST(RecipeText, HandEditedTextWithCommentsAndWindowsLineEndsReads) {
    std::string text = "# kept from a picture\r\n\r\n" + RecipeText(PassRecipe{});
    // The prefix is 25 characters with its newlines at 22 and 24, so searching from 30 leaves them
    // alone; each later newline becomes \r\n and the search resumes 2 past it, after the inserted
    // pair.
    for (size_t at = text.find('\n', 30); at != std::string::npos; at = text.find('\n', at + 2))
        text.replace(at, 1, "\r\n");
    PassRecipe read;
    EXPECT_EQ(Problem(text, read), "");
}

TEST(RecipeText, BadTextIsRefusedWithItsReasonAndChangesNothing) {
    const std::string good = RecipeText(PassRecipe{});
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // Cutting at LfColor drops that key and everything after it; keeping 9 more characters leaves
    // just LfColor=$, a colour with no digits. 2147483648 is one past the largest 32-bit int.
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {"", "empty"},
        {"\x89PNG\r\n", "not a recipe"},
        {replaced("Sylvanor-Recipe 1", "Sylvanor-Recipe 2"), "version 2 is not known"},
        {replaced("Sylvanor-Recipe 1", "Sylvanor-Recipe"), "version is missing"},
        {good.substr(0, good.find("LfColor")), "LfColor is missing (the recipe may be cut short)"},
        {good.substr(0, good.find("LfColor") + 9), "LfColor: \"$\" is not a colour"},
        {replaced("TW=20", "TW=20.5"), "TW: \"20.5\" is not a whole number"},
        {replaced("TW=20", "TW=2147483648"), "TW: \"2147483648\" is not a whole number"},
        {replaced("GR=", "GR=nan#"), "GR: "},
        {replaced("LFOn=0", "LFOn=yes"), "LFOn: \"yes\" is not 0 or 1"},
        {replaced("TrColor=$FF54300E", "TrColor=brown"), "TrColor: \"brown\" is not a colour"},
        {replaced("Window=800x600", "Window=800"), "Window: \"800\" is not WIDTHxHEIGHT"},
        {replaced("Window=800x600", "Window=20004x600"), "outside 1x1 to 16384x16384"},
        {replaced("Window=800x600", "Window=4x600"), "outside 1x1"},
        {replaced("Window=800x600", "Window=-2147483648x600"), "outside 1x1"},
        {replaced("Window=800x600", "Window=800x-2147483648"), "outside 1x1"},
        {replaced("Image=800x402", "Image=800xinf"), "Image: "},
        {replaced("State=0", "State=-1"), "State: \"-1\" is not a whole number from 0"},
        {replaced("TW=20", "TW=20\nTW=21"), "TW is given twice"},
        {replaced("TW=20", "Trunk=20"), "unknown key \"Trunk\""},
        {replaced("TW=20", "TW 20"), "is not KEY=VALUE"},
    };
    for (const auto& c : cases) {
        // Reading into Unusual rather than a default recipe shows that a refused text leaves every
        // field as it was, including those read before the problem was found.
        PassRecipe recipe = Unusual();
        const std::string problem = Problem(c.text, recipe);
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem << "\nwanted: " << c.says;
        EXPECT_EQ(RecipeText(recipe), RecipeText(Unusual())) << "changed by: " << c.says;
    }
}

}  // namespace
