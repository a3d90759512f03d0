// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture the renderer writes holds its recipe, and --recipe draws that very tree again.
#include <gtest/gtest.h>

#include "export/picture_recipe.h"
#include "render_fixture.h"
#include "tree/recipe_text.h"

namespace {

TEST_F(RenderTest, ARecipeDrawsTheSamePictureAgainInEveryFormat) {
    for (const char* ext : {"png", "svg", "pdf", "jpg", "gif", "tif", "bmp"}) {
        SCOPED_TRACE(ext);
        const QString a = Path(QString("a.%1").arg(ext)), b = Path(QString("b.%1").arg(ext));
        ASSERT_EQ(Run({"--seed", "5", "--preset", "D", "-o", a}).status, 0);
        const RenderResult again = Run({"--recipe", a, "-o", b});
        ASSERT_EQ(again.status, 0) << again.err.toStdString();
        // The same operations drawn the same way: the same file, byte for byte.
        EXPECT_EQ(Contents(QString("a.%1").arg(ext)), Contents(QString("b.%1").arg(ext)));
        // And from any of them, the PNG of that tree.
        ASSERT_EQ(Run({"--recipe", a, "-o", Path("from.png")}).status, 0);
        ASSERT_EQ(Run({"--seed", "5", "--preset", "D", "-o", Path("direct.png")}).status, 0);
        EXPECT_EQ(Picture("from.png"), Picture("direct.png"));
    }
}

TEST_F(RenderTest, ARecipeTakesSetAndTheOutputOptionsAfterIt) {
    ASSERT_EQ(Run({"--seed", "9", "--preset", "B", "-o", Path("a.png")}).status, 0);
    ASSERT_EQ(Run({"--recipe", Path("a.png"), "--set", "TW=4", "--scale", "2", "--background",
                   "none", "-o", Path("b.png")})
                  .status,
              0);
    const QImage b = Picture("b.png");
    EXPECT_EQ(b.size(), Picture("a.png").size() * 2);
    EXPECT_EQ(qAlpha(b.pixel(0, 0)), 0);
    PassRecipe recipe;
    ASSERT_EQ(ReadPictureRecipe(Path("b.png"), recipe), "");
    EXPECT_EQ(recipe.params.TW, 4);
    EXPECT_EQ(recipe.params.ND, 3);  // preset B's, from the first picture
}

// The recipe keeps what its picture was shown on; --background still says otherwise.
TEST_F(RenderTest, ARecipeKeepsItsBackground) {
    for (const char* background : {"none", "skyblue"}) {
        SCOPED_TRACE(background);
        ASSERT_EQ(Run({"--seed", "4", "--background", background, "-o", Path("a.png")}).status, 0);
        ASSERT_EQ(Run({"--recipe", Path("a.png"), "-o", Path("again.png")}).status, 0);
        EXPECT_EQ(Picture("again.png"), Picture("a.png"));
        ASSERT_EQ(
            Run({"--recipe", Path("a.png"), "--background", "white", "-o", Path("w.png")}).status,
            0);
        EXPECT_EQ(Picture("w.png").pixel(0, 0), 0xFFFFFFFFu);
    }
    // A picture on the pass's own white says nothing of it: its recipe is as it always was.
    ASSERT_EQ(Run({"--seed", "4", "-o", Path("plain.png")}).status, 0);
    PassRecipe recipe;
    ASSERT_EQ(ReadPictureRecipe(Path("plain.png"), recipe), "");
    EXPECT_EQ(RecipeText(recipe).find("Background"), std::string::npos);
}

TEST_F(RenderTest, AGrowingTreeHoldsTheWholeTreesRecipe) {
    ASSERT_EQ(Run({"--seed", "3", "--grow", Path("g.gif")}).status, 0);
    ASSERT_EQ(Run({"--seed", "3", "-o", Path("whole.png")}).status, 0);
    ASSERT_EQ(Run({"--recipe", Path("g.gif"), "-o", Path("again.png")}).status, 0);
    EXPECT_EQ(Picture("again.png"), Picture("whole.png"));
}

}  // namespace
