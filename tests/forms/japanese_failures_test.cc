// SPDX-License-Identifier: GPL-3.0-or-later
// In the Japanese window, the boxes that tell of a failure say it all in Japanese: the reasons
// that come from the files, the recipes and the store are worded by the window, not passed on
// in the English of the lower layers or of the system.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "app/window_language.h"
#include "file_size_limit.h"
#include "forms/option_form.h"
#include "forms/save_dialog.h"
#include "forms_fixture.h"
#include "store/settings_store.h"

namespace {

/// Two Latin words in a row, once the file names are taken out: an English sentence or a
/// piece of one. Single words stay allowed (UTF-8, Qt, [General], a key or a format's name).
bool HoldsEnglish(QString text, const QStringList& names) {
    // The longest first, so that a name holding another goes whole.
    QStringList longestFirst = names;
    std::sort(longestFirst.begin(), longestFirst.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& name : longestFirst) text.remove(name);
    static const QRegularExpression words(QStringLiteral("[A-Za-z]{2,}\\s+[A-Za-z]{2,}"));
    return text.contains(words);
}

bool HoldsJapanese(const QString& text) {
    return text.contains(QRegularExpression(QStringLiteral("[\\x{3040}-\\x{30ff}]")));
}

class JapaneseFailures : public FormsTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(InstallTranslators(WindowLanguage::Japanese));
        FormsTest::SetUp();
    }
    void TearDown() override {
        TSaveDialog::Prompt = &TSaveDialog::AskWithFileDialog;
        FormsTest::TearDown();
    }

    /// The text of the error box the save/load window's export shows for `path`.
    QString ExportTo(const QString& path, bool fullDisk = false) {
        TOptionFrm form(window);
        form.show();
        TSaveDialog::Prompt = [path](TSaveDialog& dialog, QWidget*) {
            dialog.FileName = path;
            return true;
        };
        QString told;
        std::unique_ptr<FileSizeLimit> limit;
        if (fullDisk) limit = std::make_unique<FileSizeLimit>(16);
        AnswerModal<QMessageBox>([&](QMessageBox* box) {
            told = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(form.CornerButtonSaveBmp, Qt::LeftButton);
        return told;
    }

    /// The text of the box a refused picture brings when its recipe is opened.
    QString OpenRecipe(const QString& path) {
        EXPECT_FALSE(window->OpenRecipeFrom(path));
        auto* box = window->findChild<QMessageBox*>(QStringLiteral("RecipeRefused"));
        if (!box) return QString();
        const QString text = box->text();
        delete box;
        return text;
    }

    /// The text of the warnings a new window over `settings` shows after it opened.
    QString StartOver(const QByteArray& settings) {
        const QString file = folder.filePath(QStringLiteral("damaged.ini"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(settings);
        out.close();
        SettingsStore::UseFile(file);
        TForm1 other;
        other.show();
        QTest::qWait(50);
        auto* box = other.findChild<QMessageBox*>(QStringLiteral("StartupWarnings"));
        const QString text = box ? box->text() : QString();
        Form1 = window;
        SettingsStore::UseFile(folder.filePath(QStringLiteral("settings.ini")));
        return text;
    }

    /// The text of the box a close on a full disk brings.
    QString CloseOnAFullDisk() {
        window->CornerButtonDraw->click();
        QString told;
        FileSizeLimit limit(16);
        AnswerModal<QMessageBox>([&](QMessageBox* box) {
            told = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        window->close();
        return told;
    }
};

TEST_F(JapaneseFailures, NoBoxShowsAnEnglishSentence) {
    const QString plain = folder.filePath(QStringLiteral("plain.png"));
    QImage(40, 30, QImage::Format_RGB32).save(plain);
    const QString damaged = folder.filePath(QStringLiteral("damaged.png"));
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.setText(QStringLiteral("Sylvanor-Recipe"),
                        QStringLiteral("Sylvanor-Recipe 1\nTW=thick\n"));
        picture.save(damaged);
    }
    const QString fileInTheWay = folder.filePath(QStringLiteral("file"));
    QFile(fileInTheWay).open(QIODevice::WriteOnly);

    struct Case {
        const char* what;
        std::function<QString()> told;
        QStringList names;  ///< the file names the text may hold
        const char* says;   ///< words of ours the text must hold
    };
    const QString full = folder.filePath(QStringLiteral("tree.png"));
    const QString webp = folder.filePath(QStringLiteral("tree.webp"));
    const QString proc = QStringLiteral("/proc/tree.png");
    const QString inFile = fileInTheWay + QStringLiteral("/tree.png");
    const QString settings = folder.filePath(QStringLiteral("settings.ini"));
    const QString damagedSettings = folder.filePath(QStringLiteral("damaged.ini"));
    const std::vector<Case> cases{
        {"a folder nobody may write in",
         [&] { return ExportTo(proc); },
         {proc},
         "保存できませんでした"},
        {"a file where the folder should be",
         [&] { return ExportTo(inFile); },
         {inFile},
         "フォルダでない"},
        {"a full disk", [&] { return ExportTo(full, true); }, {full}, "ファイルが大きすぎます"},
        {"an extension of no format", [&] { return ExportTo(webp); }, {webp}, "拡張子"},
        {"a picture without a recipe",
         [&] { return OpenRecipe(plain); },
         {plain},
         "レシピが入っていません"},
        {"a damaged recipe", [&] { return OpenRecipe(damaged); }, {damaged}, "TW の値「thick」"},
        {"a picture that is none",
         [&] { return OpenRecipe(fileInTheWay); },
         {fileInTheWay},
         "画像ではありません"},
        {"a damaged settings file with a colour that is none",
         [&] {
             return StartOver("[General]\nApplication.TreeColor=greenish\nMemory1.Memo=\"Oak\n");
         },
         {damagedSettings, damagedSettings + QStringLiteral(".damaged")},
         "引用符が閉じていません"},
        {"settings not saved at close on a full disk",
         [&] { return CloseOnAFullDisk(); },
         {settings},
         "ファイルが大きすぎます"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = c.told();
        ASSERT_FALSE(text.isEmpty()) << "no box was shown";
        EXPECT_TRUE(HoldsJapanese(text)) << text.toStdString();
        EXPECT_FALSE(HoldsEnglish(text, c.names)) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
    }
}

}  // namespace
