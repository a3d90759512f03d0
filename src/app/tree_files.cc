// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's pictures as files and on the clipboard: saving the tree at a scale with its
// recipe inside, copying it, and opening the recipe a picture holds (chosen or dropped).
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>

#include "app/failure_text.h"
#include "app/main_window.h"
#include "app/pass_runner.h"
#include "export/atomic_write.h"
#include "export/image_file_writer.h"
#include "export/picture_file.h"
#include "export/picture_recipe.h"

namespace {

const QString kPictureFilter = QStringLiteral(
    "PNG (*.png);;JPEG (*.jpg *.jpeg);;TIFF (*.tif *.tiff);;GIF (*.gif);;BMP (*.bmp);;"
    "SVG (*.svg)");

}  // namespace

const PassRecipe& TForm1::TreeRecipe() const { return passRunner->recipe(); }

void TForm1::CopyPicture() { QGuiApplication::clipboard()->setImage(TreeBitmap()); }

QString TForm1::SaveTreeAs(const QString& path, int scale, bool transparent) {
    PictureOptions options;
    options.format = QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive)
                         ? ImageFormatForFile(path)
                         : QStringLiteral("svg");
    std::optional<FileFailure> failure;
    if (options.format.isEmpty()) {
        failure = SaveImage(QImage(), path);  // names the extension
    } else {
        options.scale = scale;
        if (transparent) options.background = 0u;
        const PassRecipe& recipe = TreeRecipe();
        // The operations of the picture shown, replayed at the scale: as sharp as the screen's.
        QByteArray bytes;
        failure = PictureBytes(passRunner->picture(), &recipe, options, bytes);
        if (failure)
            failure->file = path;
        else
            failure = ReplaceFile(path, bytes);
    }
    return failure ? FailureText::File(*failure) : QString();
}

void TForm1::SaveTree(int scale, bool transparent) {
    const QString proposed =
        QStringLiteral("MyTree%1.png").arg(scale == 1 ? QString() : QString("@%1x").arg(scale));
    const QString path =
        QFileDialog::getSaveFileName(this, tr("この木を保存"), proposed, kPictureFilter);
    if (path.isEmpty()) return;
    if (const QString error = SaveTreeAs(path, scale, transparent); !error.isEmpty())
        QMessageBox::critical(this, windowTitle(),
                              tr("保存できませんでした。") + QStringLiteral("\n\n") + error);
}

bool TForm1::OpenRecipeFrom(const QString& path) {
    PassRecipe recipe;
    if (const std::optional<FileFailure> failure = RecipeInPicture(path, recipe)) {
        auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                    tr("この画像からは木を開けません。") + QStringLiteral("\n\n") +
                                        FailureText::File(*failure),
                                    QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("RecipeRefused"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return false;
    }
    OpenRecipe(recipe);
    return true;
}

void TForm1::OpenRecipeFile() {
    const QString path = QFileDialog::getOpenFileName(
        this, tr("レシピを開く"), QString(),
        tr("画像 (*.png *.jpg *.jpeg *.tif *.tiff *.gif *.bmp *.svg)"));
    if (!path.isEmpty()) OpenRecipeFrom(path);
}
