// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's pictures as files and on the clipboard: saving the tree at a scale with its
// recipe inside, copying it, and opening the recipe a picture holds (chosen or dropped).
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <type_traits>

#include "app/failure_text.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/pass_runner.h"
#include "export/atomic_write.h"
#include "export/image_file_writer.h"
#include "export/picture_file.h"
#include "export/picture_formats.h"
#include "export/picture_recipe.h"
#include "tree/member_table.h"

namespace {

bool KeepsTransparency(const PictureFormat& format) { return format.keepsTransparency; }

/// Whether the picture may be saved in path's format: a transparent tree in a format that
/// keeps no transparency comes out on white, and the user says whether that is what they want.
bool AgreedToWhite(QWidget* parent, const QString& path, bool transparent) {
    const PictureFormat* format = FormatOfFile(path);
    if (!transparent || !format || format->keepsTransparency) return true;
    QPointer<QMessageBox> box =
        NewMessageBox(parent, QMessageBox::Question,
                      QCoreApplication::translate(
                          "TForm1", "%1 は透明な背景を保てないため、白い背景で保存します。")
                          .arg(format->label),
                      QMessageBox::Save | QMessageBox::Cancel, QStringLiteral("OnWhiteQuestion"));
    const bool agreed = box->exec() == QMessageBox::Save;
    delete box.data();
    return agreed;
}

}  // namespace

const PassRecipe& TForm1::TreeRecipe() const { return passRunner->recipe(); }

void TForm1::CopyPicture() { QGuiApplication::clipboard()->setImage(TreeBitmap()); }

QString TForm1::SaveTreeAs(const QString& path, int scale, bool transparent) {
    const PictureFormat* format = FormatOfFile(path);
    PictureOptions options;
    std::optional<FileFailure> failure;
    if (!format) {
        failure = SaveImage(QImage(), path);  // names the extension
    } else {
        options.format = format->name;
        options.scale = scale;
        if (transparent) options.background = 0u;
        // The recipe says what the picture is shown on, so it is drawn again on the same.
        PassRecipe recipe = TreeRecipe();
        recipe.background = options.background;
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
    // Saving without a background offers only the formats that keep it.
    QString chosen = FileDialogEntry(*FormatOfFile(proposed));
    QString path = QFileDialog::getSaveFileName(
        this, tr("この木を保存"), proposed,
        FileDialogFilter(transparent ? KeepsTransparency : nullptr), &chosen);
    if (path.isEmpty()) return;
    // A name typed without an extension takes the chosen format's, as save dialogs do.
    if (QFileInfo(path).suffix().isEmpty())
        for (const PictureFormat& format : PictureFormats())
            if (FileDialogEntry(format) == chosen) path += "." + format.extensions.first();
    if (!AgreedToWhite(this, path, transparent)) return;
    if (const QString error = SaveTreeAs(path, scale, transparent); !error.isEmpty())
        ShowMessageBox(this, QMessageBox::Critical,
                       tr("保存できませんでした。") + QStringLiteral("\n\n") + error);
}

QString TForm1::OutsideThePanel(const TreeParameters& p) const {
    // The window holds only what its panel can show: a value the controls cannot hold would be
    // drawn once and then lost at the next change.
    for (const MemberInfo& member : MemberTable()) {
        if (!member.isTreeParameter() || WithinPanelRange(member, p)) continue;
        const ApplicationSettings none;
        const QString value = WithMember(member, p, none, [](const auto& v) {
            // A float as short as names it (0.8734, not 0.873399973).
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_floating_point_v<T> || std::is_same_v<T, Extended>)
                return QString::number(static_cast<double>(v), 'g', 7);
            else
                return QString::number(v);
        });
        const auto end = [&](int32_t bound) {
            return QString::number(static_cast<double>(bound) / member.scale, 'g', 10);
        };
        return tr("レシピの %1 は %2 で、パネルで選べる範囲（%3〜%4）の外です。"
                  "sylvanor-render ならこの木を描けます。")
            .arg(QString::fromLatin1(member.name), value, end(member.low), end(member.high));
    }
    return QString();
}

bool TForm1::OpenRecipeFrom(const QString& path) {
    PassRecipe recipe;
    QString reason;
    if (const std::optional<FileFailure> failure = RecipeInPicture(path, recipe))
        reason = FailureText::File(*failure);
    else
        reason = OutsideThePanel(recipe.params);
    if (!reason.isEmpty()) {
        QMessageBox* box =
            NewMessageBox(this, QMessageBox::Warning,
                          tr("この画像からは木を開けません。") + QStringLiteral("\n\n") + reason,
                          QMessageBox::Ok, QStringLiteral("RecipeRefused"));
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
        tr("画像 (%1)").arg("*." + ExtensionList(QStringLiteral(" *."))));
    if (!path.isEmpty()) OpenRecipeFrom(path);
}
