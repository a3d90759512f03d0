// SPDX-License-Identifier: GPL-3.0-or-later
// The tree's pictures leaving and entering the window: saved at a scale with the recipe inside,
// copied, and a picture's recipe opened (chosen or dropped) to show that very tree.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "app/pass_runner.h"
#include "app/tree_menu.h"
#include "app_fixture.h"
#include "export/picture_recipe.h"
#include "tree/presets.h"
#include "tree/recipe_text.h"

namespace {

using TreeFilesTest = AppTest;

// Saves at scale 2 and checks the file was drawn again rather than pixel-doubled. In a doubled
// copy each pixel at an even x equals its neighbour at x+1, so counting the pairs that differ
// tells the two apart; thin strokes and leaves redrawn give more than 1000 such pairs.
TEST_F(TreeFilesTest, SavedTwiceAsLargeTheTreeIsDrawnAgainNotEnlarged) {
    auto form = OpenShown();
    form->Button4->click();  // preset D: thin strokes and leaves
    const QImage one = ShownPicture(*form);
    const QString two = dir.filePath("tree@2x.png");
    // SaveTreeAs returns an empty string on success and a message otherwise; the scale multiplies
    // the shown picture's size, so a 400x200 picture comes out 800x400.
    ASSERT_EQ(form->SaveTreeAs(two, 2, false), "");
    const QImage twice(two);
    ASSERT_EQ(twice.size(), one.size() * 2);
    // A copy enlarged by doubling would repeat every pixel in the next column.
    int differ = 0;
    for (int y = 0; y < twice.height(); ++y)
        for (int x = 0; x + 1 < twice.width(); x += 2)
            differ += twice.pixel(x, y) != twice.pixel(x + 1, y);
    EXPECT_GT(differ, 1000);
    PassRecipe kept;
    // The recipe read back out of the PNG must give the same text as the window's current recipe,
    // so the file alone is enough to draw this tree again.
    ASSERT_EQ(ReadPictureRecipe(two, kept), "");
    EXPECT_EQ(RecipeText(kept), RecipeText(form->TreeRecipe()));

    // Transparent, and as SVG and PDF.
    ASSERT_EQ(form->SaveTreeAs(dir.filePath("clear.png"), 4, true), "");
    const QImage clear(dir.filePath("clear.png"));
    EXPECT_EQ(clear.size(), one.size() * 4);
    // With the transparent flag set, the corner pixel must have alpha 0.
    EXPECT_EQ(qAlpha(clear.pixel(0, 0)), 0);
    ASSERT_EQ(form->SaveTreeAs(dir.filePath("tree.svg"), 2, true), "");
    ASSERT_EQ(ReadPictureRecipe(dir.filePath("tree.svg"), kept), "");
    ASSERT_EQ(form->SaveTreeAs(dir.filePath("tree.pdf"), 2, true), "");
    ASSERT_EQ(ReadPictureRecipe(dir.filePath("tree.pdf"), kept), "");
    // SVG and PDF carry the recipe too; `kept` is overwritten by each read, so these checks test
    // the PDF's copy.
    EXPECT_EQ(kept.params, form->params);
    EXPECT_EQ(kept.background, std::optional<uint32_t>(0u)) << "shown on nothing";
    // A format SaveTreeAs does not write gives a non-empty message instead of an empty one.
    EXPECT_FALSE(form->SaveTreeAs(dir.filePath("tree.webp"), 1, false).isEmpty());
}

// Opening the recipe replaces preset C's tree with the saved one, sets the panel's text and check
// boxes to match, and redraws the same pixels. The open is a single undo step, so one Undo brings
// preset C back.
TEST_F(TreeFilesTest, OpeningAPicturesRecipeShowsThatTreeAndCanBeUndone) {
    auto form = OpenShown();
    form->Button2->click();
    form->CheckBoxWB->click();
    const QImage saved = ShownPicture(*form);
    const QString path = dir.filePath("b.png");
    ASSERT_EQ(form->SaveTreeAs(path, 1, false), "");
    const TreeParameters savedParams = form->params;

    form->Button3->click();
    ShownPicture(*form);
    ASSERT_TRUE(form->OpenRecipeFrom(path));
    EXPECT_EQ(form->params, savedParams);
    EXPECT_EQ(form->EditNB->text(), QString::number(savedParams.NB));
    EXPECT_TRUE(form->CheckBoxWB->isChecked());
    EXPECT_EQ(ShownPicture(*form), saved);

    form->Undo();
    EXPECT_EQ(form->params, Preset('C'));
}

TEST_F(TreeFilesTest, APictureTheWindowCannotHoldIsRefusedAndChangesNothing) {
    auto form = OpenShown();
    // A picture without a recipe, and recipes (the renderer draws them) with a value outside
    // what the panel's controls can show: the box names the value and the panel's range.
    QImage plain(40, 30, QImage::Format_RGB32);
    plain.fill(Qt::green);
    plain.save(dir.filePath("plain.png"));
    const TreeParameters shown = form->params;
    // Both recipes copy the shown tree's recipe and change one value: TW 999 lies past the panel's
    // 1–60, and GR 1.6 past 0.5–1.5.
    PassRecipe wide = form->TreeRecipe(), fast = wide;
    wide.params.TW = 999;
    fast.params.GR = 1.6f;
    for (const auto& [name, recipe] : {std::pair{"wide.png", wide}, std::pair{"fast.png", fast}}) {
        // The recipe text goes in under kRecipeKey. plain.png was saved before this loop, so it
        // carries no recipe.
        plain.setText(QLatin1String(kRecipeKey), QString::fromStdString(RecipeText(recipe)));
        plain.save(dir.filePath(name));
    }
    const struct {
        const char* file;
        const char* told;
    } rows[] = {
        {"plain.png", "木のレシピが入っていません"},
        {"wide.png", "レシピの TW は 999 で、パネルで選べる範囲（1〜60）の外です。"},
        {"fast.png", "レシピの GR は 1.6 で、パネルで選べる範囲（0.5〜1.5）の外です。"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        // Each refusal returns false, leaves a box named RecipeRefused, and must not touch params,
        // the TW field or the undo history.
        EXPECT_FALSE(form->OpenRecipeFrom(dir.filePath(row.file)));
        auto* box = form->findChild<QMessageBox*>("RecipeRefused");
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().contains(QString::fromUtf8(row.told))) << box->text().toStdString();
        EXPECT_EQ(box->windowTitle(), "Sylvanor for MacOSX");
        // The renderer's name, where the box names it, is never broken at its hyphen.
        if (box->text().contains("sylvanor-render")) {
            EXPECT_EQ(box->textFormat(), Qt::RichText);
            EXPECT_TRUE(box->text().contains("white-space:nowrap\">sylvanor-render</span>"));
        }
        EXPECT_EQ(form->params, shown);
        EXPECT_EQ(form->EditTW->text(), QString::number(shown.TW));
        EXPECT_FALSE(form->CanUndo());
        // Deleting the box makes sure the next row's findChild finds that row's box and not this
        // one.
        delete box;
    }
}

TEST_F(TreeFilesTest, APictureDroppedOnTheTreeOpensItsRecipe) {
    auto form = OpenShown();
    form->Button1->click();
    const QString path = dir.filePath("a.png");
    ASSERT_EQ(form->SaveTreeAs(path, 1, false), "");
    form->Button3->click();

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    // The drag enter must be accepted before the drop is sent. The drop then opens a.png's recipe,
    // turning preset C back into A.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->Image1, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->Image1, &drop);
    EXPECT_EQ(form->params, Preset('A'));
}

TEST_F(TreeFilesTest, TheTreesMenuHoldsItsActionsWithTheirShortcutsAndCopies) {
    auto form = OpenShown();
    auto* menu = form->findChild<TreeMenu*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->copy->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_EQ(menu->undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(menu->redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    EXPECT_TRUE(menu->redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    EXPECT_TRUE(form->actions().contains(menu->undo));  // the shortcut works in the whole window
    EXPECT_EQ(form->Image1->contextMenuPolicy(), Qt::CustomContextMenu);

    menu->copy->trigger();
    // Both images are converted to RGB32, so that a difference in pixel format alone cannot fail
    // the comparison.
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              form->TreeBitmap().convertToFormat(QImage::Format_RGB32));
    // As a PNG too, encoded once, with the tree's recipe inside.
    const QByteArray png = QGuiApplication::clipboard()->mimeData()->data("image/png");
    EXPECT_EQ(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32),
              form->TreeBitmap().convertToFormat(QImage::Format_RGB32));
    PassRecipe pasted;
    // The PNG bytes on the clipboard carry the recipe: an empty QString means it was read, and its
    // text must match the tree's.
    EXPECT_EQ(ReadPictureRecipeBytes(png, QStringLiteral("pasted"), pasted), QString());
    EXPECT_EQ(RecipeText(pasted), RecipeText(form->TreeRecipe()));

    // Moving TW from 20 to 30 makes one undo step, so undo gives 20 and redo gives 30 again.
    form->TrackBarTW->setValue(30);
    menu->undo->trigger();
    EXPECT_EQ(form->params.TW, 20);
    menu->redo->trigger();
    EXPECT_EQ(form->params.TW, 30);
    // Checking the steady action is what SteadyShape reports back.
    menu->steady->setChecked(true);
    EXPECT_TRUE(form->SteadyShape());
}

}  // namespace
