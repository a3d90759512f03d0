// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/failure_text.h"

#include <cerrno>

#include "export/picture_formats.h"
#include "tree/recipe_text.h"

// Known error numbers get our own wording, and any other number gets qt_error_string's words for
// it. Error number 0 means no number was given: SystemReason(0, "") returns the "reason unknown"
// text and SystemReason(0, "x") returns "x".
QString FailureText::SystemReason(int systemError, const QString& words) {
    switch (systemError) {
        case 0:
            return words.isEmpty() ? tr("理由はわかりません") : words;
        case ENOSPC:
            return tr("ディスクに空きがありません");
        case EDQUOT:
            return tr("ディスクの使用量の上限に達しました");
        case EFBIG:
            return tr("ファイルが大きすぎます");
        // Both refusals read the same to the user.
        case EACCES:
        case EPERM:
            return tr("アクセスが許可されていません");
        case EROFS:
            return tr("読み取り専用のファイルシステムです");
        case ENOENT:
            return tr("そのファイルやフォルダはありません");
        case ENOTDIR:
            return tr("パスの途中にフォルダでないものがあります");
        case EISDIR:
            return tr("フォルダです");
        case ENAMETOOLONG:
            return tr("名前が長すぎます");
        case EIO:
            return tr("入出力エラーが起きました");
        case ENOMEM:
            return tr("メモリが足りません");
        default:
            return qt_error_string(systemError);
    }
}

// Every sentence puts the file's name first. Read and write failures add the system's reason for
// their error number.
QString FailureText::File(const FileFailure& f) {
    const QString name = f.file;
    switch (f.kind) {
        case FileFailureKind::CannotWrite:
            return tr("「%1」に保存できませんでした：%2")
                .arg(name, SystemReason(f.systemError, f.systemWords));
        case FileFailureKind::CannotRead:
            return tr("「%1」を読めませんでした：%2")
                .arg(name, SystemReason(f.systemError, f.systemWords));
        // Failures about the extension list the accepted extensions, so the message itself shows
        // what to type.
        case FileFailureKind::NoExtension:
            return tr("「%1」に保存できませんでした：名前に形式を選ぶ拡張子がありません"
                      "（%2 のどれか）")
                .arg(name, ExtensionList());
        case FileFailureKind::UnknownExtension:
            return tr("「%1」に保存できませんでした：拡張子「.%2」の形式には保存できません"
                      "（%3 のどれか）")
                .arg(name, f.detail, ExtensionList());
        case FileFailureKind::EmptyPicture:
            return tr("「%1」に保存できませんでした：絵がありません").arg(name);
        case FileFailureKind::NoEncoder:
            return tr("「%1」に保存できませんでした：%2 形式で書く部品（Qt の画像形式"
                      "プラグイン）が入っていません")
                .arg(name, f.detail.toUpper());
        case FileFailureKind::NoMemory:
            // The width and height are filled one at a time as numbers, giving for example "8000 ×
            // 6000".
            return tr("「%1」に保存できませんでした：%2 × %3 の絵にはメモリが足りません")
                .arg(name)
                .arg(f.width)
                .arg(f.height);
        case FileFailureKind::EncoderFailed:
            return tr("「%1」に保存できませんでした：絵をこの形式にできませんでした").arg(name);
        case FileFailureKind::TooLarge:
            return tr("「%1」は木の絵にしては大きすぎます").arg(name);
        case FileFailureKind::NotAFile:
            return tr("「%1」はファイルではありません").arg(name);
        case FileFailureKind::NotAPicture:
            return tr("「%1」は知っている形式の画像ではありません").arg(name);
        case FileFailureKind::NoRecipe:
            return tr("「%1」には木のレシピが入っていません").arg(name);
        case FileFailureKind::RecipeUnreadable:
            return tr("「%1」のレシピは壊れていて読めません").arg(name);
        case FileFailureKind::DamagedRecipe:
            // A damaged recipe is described by Recipe, with its line and key, after the file's
            // name.
            return tr("「%1」のレシピは使えません：%2").arg(name, Recipe(f.recipe));
    }
    // Reached only for a kind outside the listed ones; the bare file name is returned.
    return name;
}

// The key and the text come from std::string and are converted once here for every case that uses
// them.
QString FailureText::Recipe(const RecipeProblem& p) {
    const QString key = QString::fromStdString(p.key);
    const QString text = QString::fromStdString(p.text);
    switch (p.kind) {
        case RecipeProblemKind::Empty:
        // An empty text and one that is not a recipe get the same sentence.
        case RecipeProblemKind::NotARecipe:
            return tr("レシピの形をしていません");
        case RecipeProblemKind::NoVersion:
            return tr("%1 行目にレシピの版がありません").arg(p.line);
        case RecipeProblemKind::UnknownVersion:
            // Names both the version found and the one this program reads, for example 3 against
            // 2.
            return tr("レシピの版 %1 はこのプログラムでは読めません（読めるのは版 %2）")
                .arg(p.version)
                .arg(kRecipeVersion);
        case RecipeProblemKind::NotKeyValue:
            return tr("%1 行目の「%2」は「名前=値」の形ではありません").arg(p.line).arg(text);
        case RecipeProblemKind::UnknownKey:
            return tr("%1 行目の「%2」は知らない名前です").arg(p.line).arg(key);
        case RecipeProblemKind::KeyTwice:
            return tr("%1 行目：%2 が二度あります").arg(p.line).arg(key);
        case RecipeProblemKind::BadValue:
            // After the line number fills %1, a single arg call fills %2 with the key and %3 with
            // the value.
            return tr("%1 行目：%2 の値「%3」は使えません").arg(p.line).arg(key, text);
        case RecipeProblemKind::Missing:
            return tr("%1 がありません（レシピが途中で切れているようです）").arg(key);
    }
    return QString();
}

// A system refusal carries only an error number. NotKnown falls through to SystemReason(0), which
// is the "reason unknown" text.
QString FailureText::Write(const WriteFailure& f) {
    switch (f.kind) {
        case WriteFailure::SystemRefused:
            return SystemReason(f.systemError);
        case WriteFailure::FolderIsFile:
            return tr("「%1」はフォルダではなくファイルです").arg(f.path);
        case WriteFailure::FolderNotMade:
            return tr("フォルダ「%1」を作れませんでした").arg(f.path);
        case WriteFailure::NotKnown:
            break;
    }
    return SystemReason(0);
}

QString FailureText::SettingsProblem(const struct SettingsProblem& p) {
    // Most kinds give the line the problem is on. Unreadable, TooLarge, BadSection, MisreadKey and
    // UnknownEscape also show the detail.
    switch (p.kind) {
        case SettingsProblemKind::Unreadable:
            return tr("開けません（%1）").arg(p.detail);
        case SettingsProblemKind::NotAFile:
            return tr("ファイルではありません");
        case SettingsProblemKind::TooLarge:
            return tr("%1 バイトもあり、設定ファイルではありません").arg(p.detail);
        case SettingsProblemKind::Binary:
            return tr("テキストではありません");
        case SettingsProblemKind::NotText:
            return tr("%1 行目が UTF-8 のテキストではありません").arg(p.line);
        case SettingsProblemKind::BadSection:
            return tr("%1 行目の %2 は [General] ではありません").arg(p.line).arg(p.detail);
        case SettingsProblemKind::NotASetting:
            return tr("%1 行目は設定でも節でもコメントでもありません").arg(p.line);
        case SettingsProblemKind::MisreadKey:
            return tr("%1 行目のキー「%2」は別のキーとして読まれます").arg(p.line).arg(p.detail);
        case SettingsProblemKind::OpenQuote:
            return tr("%1 行目の引用符が閉じていません").arg(p.line);
        case SettingsProblemKind::CutValue:
            return tr("%1 行目の値が引用符の外の「;」で切れます").arg(p.line);
        case SettingsProblemKind::JoinedLine:
            return tr("%1 行目が行末の「\\」で次の行とつながります").arg(p.line);
        case SettingsProblemKind::UnknownEscape:
            return tr("%1 行目の「%2」は使えないエスケープです").arg(p.line).arg(p.detail);
        case SettingsProblemKind::TypedValue:
            return tr("%1 行目の値が @…(…) の形で、テキストではありません").arg(p.line);
    }
    return QString();
}

QString FailureText::SettingsTrouble(const SettingsFileTrouble& trouble) {
    // Only the first problem is described. An empty list leaves this part empty.
    QString what = trouble.problems.empty() ? QString() : SettingsProblem(trouble.problems.front());
    if (trouble.problemCount > 1)
        what = tr("%1（ほかに %n か所）", nullptr, trouble.problemCount - 1).arg(what);
    QString text = tr("設定ファイル「%1」を正しく読めませんでした（%2）。").arg(trouble.file, what);
    // The kept copy is named only when one was made.
    if (!trouble.keptCopy.isEmpty())
        text += tr("元のファイルは「%1」として残しました。").arg(trouble.keptCopy);
    // The last sentence depends on writesBlocked: either this run will not write to the file, or
    // everything readable was carried over.
    text += trouble.writesBlocked
                ? tr("読める設定と保存した木は使えますが、控えを作れないため、"
                     "この設定ファイルには書き込みません。今回の変更は保存されません。")
                : tr("読める設定と保存した木はそのまま引き継ぎました。");
    return text;
}

QString FailureText::Colour(const ColourNotConverted& c) {
    // The stored text is left unchanged; only this run uses the replacement colour.
    return tr("設定「%1」の「%2」は色ではないため、代わりに %3 を使いました。"
              "保存された値はそのままです。")
        .arg(c.key, c.text, c.used);
}
