// SPDX-License-Identifier: GPL-3.0-or-later
// The export row of the save/load window: the format box's proposals, the file written from
// the main window's tree bitmap, and failures told to the user without leaving a file behind.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "export/picture_recipe.h"
#include "forms/option_form.h"
#include "forms/save_dialog.h"
#include "forms_fixture.h"
#include "support/run_program.h"
#include "tree/recipe_text.h"

namespace {

/// What the dialog proposed on one showing.
struct Proposal {
    QString fileName;
    QString defaultExt;
};

class ImageExport : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        form = std::make_unique<TOptionFrm>(window);
        form->show();
    }
    void TearDown() override {
        TSaveDialog::Prompt = &TSaveDialog::AskWithFileDialog;
        form.reset();
        FormsTest::TearDown();
    }

    /// Clicks the export button, answering the file dialog with `answer` (an empty text
    /// cancels), and returns what the dialog proposed.
    Proposal SaveAs(const QString& answer) {
        Proposal seen;
        TSaveDialog::Prompt = [&](TSaveDialog& dialog, QWidget*) {
            seen = {dialog.FileName, dialog.DefaultExt};
            if (answer.isEmpty()) return false;
            dialog.FileName = answer;
            return true;
        };
        QTest::mouseClick(form->CornerButtonSaveBmp, Qt::LeftButton);
        return seen;
    }

    /// The format box as the user changes it.
    void Choose(int index) { form->ComboBox1->setCurrentIndex(index); }

    /// The files in `dir` besides the store's own.
    QStringList FilesIn(const QString& dir) const {
        QStringList files = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        files.removeIf(
            [](const QString& name) { return name.startsWith(QStringLiteral("settings.ini")); });
        return files;
    }

    std::unique_ptr<TOptionFrm> form;
};

TEST_F(ImageExport, EachFormatIsWrittenAtTheBitmapsOwnSize) {
    struct Case {
        int index;
        const char* proposed;
        const char* ext;
        const char* readAs;
        bool lossless;
    };
    const Case cases[] = {
        {0, "MyTree01.jpg", "jpg", "jpeg", false}, {1, "MyTree01.tif", "tif", "tiff", true},
        {2, "MyTree01.gif", "gif", "gif", false},  {3, "MyTree01.png", "png", "png", true},
        {4, "MyTree01.bmp", "bmp", "bmp", true},
    };
    // Autumn leaves in four translucent colours: the hardest picture for the GIF's palette.
    window->params.LFOn = true;
    window->params.LT = 3;
    window->params.NB = 7;
    window->Sylvanor1();
    QCoreApplication::processEvents();  // pending paints, before the picture is taken
    const QImage bitmap = window->TreeBitmap();
    ASSERT_FALSE(bitmap.isNull());
    const int passesBefore = window->Passes()->counts.all;
    // Start away from the first item so that choosing "jpeg" is a change too.
    Choose(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposed);
        Choose(c.index);
        const QString path = folder.filePath(QStringLiteral("tree.") + c.ext);
        const Proposal seen = SaveAs(path);
        EXPECT_EQ(seen.fileName, QString::fromLatin1(c.proposed));
        EXPECT_EQ(seen.defaultExt, QString::fromLatin1(c.ext));

        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray(c.readAs));
        const QImage written = reader.read();
        ASSERT_FALSE(written.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(written.size(), bitmap.size());
        if (!LookDir().isEmpty()) {
            const QString kept = LookDir() + QStringLiteral("/export.") + c.ext;
            QFile::remove(kept);
            QFile::copy(path, kept);
        }
        if (c.lossless) {
            EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32),
                      bitmap.convertToFormat(QImage::Format_RGB32));
        }
    }
    // Nothing was drawn for the export, and nothing was shown.
    EXPECT_EQ(window->Passes()->counts.all, passesBefore);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ImageExport, TheNamesExtensionChoosesTheFormatNotTheBox) {
    ASSERT_EQ(form->ComboBox1->currentText(), QStringLiteral("jpeg"));
    const QString path = folder.filePath(QStringLiteral("Tree.PNG"));
    SaveAs(path);
    EXPECT_EQ(QImageReader(path).format(), QByteArray("png"));
}

TEST_F(ImageExport, ProposalsFollowTheBoxAndTheLastSave) {
    EXPECT_EQ(SaveAs(QString()).fileName, QStringLiteral("MyTree01.jpg"));
    EXPECT_TRUE(FilesIn(folder.path()).isEmpty());

    Choose(1);
    const Proposal tiff = SaveAs(folder.filePath(QStringLiteral("first.tif")));
    EXPECT_EQ(tiff.fileName, QStringLiteral("MyTree01.tif"));
    EXPECT_EQ(tiff.defaultExt, QStringLiteral("tif"));
    // The second save in the same opening is offered the first one's full path.
    EXPECT_EQ(SaveAs(QString()).fileName, folder.filePath(QStringLiteral("first.tif")));
    // A change of format drops the folder and the name again.
    Choose(0);
    EXPECT_EQ(SaveAs(QString()).fileName, QStringLiteral("MyTree01.jpg"));
    // And a fresh window starts from the beginning.
    Choose(3);
    form = std::make_unique<TOptionFrm>(window);
    form->show();
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("jpeg"));
    const Proposal fresh = SaveAs(QString());
    EXPECT_EQ(fresh.fileName, QStringLiteral("MyTree01.jpg"));
    EXPECT_EQ(fresh.defaultExt, QStringLiteral("jpg"));
}

TEST_F(ImageExport, AFailureIsToldNamingTheFileAndLeavesNothingBehind) {
    QFile blocker(folder.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    struct Case {
        const char* what;
        QString path;
        const char* reason;
    };
    const Case cases[] = {
        {"unknown extension", folder.filePath(QStringLiteral("tree.xyz")), ".xyz"},
        // The message names every format the dialog would take.
        {"unknown extension, the formats", folder.filePath(QStringLiteral("tree.xyz")),
         "png, bmp, svg, pdf"},
        {"unwritable folder", folder.filePath(QStringLiteral("not-a-folder/tree.png")), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString message;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool answered = false;
        AnswerModal<QMessageBox>(
            [&](QMessageBox* box) {
                message = box->text();
                icon = box->icon();
                box->button(QMessageBox::Ok)->click();
            },
            &answered);
        SaveAs(c.path);
        ASSERT_TRUE(answered);
        EXPECT_EQ(icon, QMessageBox::Critical);
        EXPECT_TRUE(message.contains(c.path)) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason))) << message.toStdString();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(FilesIn(folder.path()), QStringList(QStringLiteral("not-a-folder")));
    }
}

TEST_F(ImageExport, ANameWithoutAnExtensionTakesTheChosenFormatsAndSvgIsTheDrawing) {
    Choose(3);
    SaveAs(folder.filePath(QStringLiteral("tree")));
    EXPECT_EQ(QImageReader(folder.filePath(QStringLiteral("tree.png"))).format(), "png");
    // Typed with the extension of a format of operations, the drawing itself is written.
    for (const QString& name : {QStringLiteral("tree.svg"), QStringLiteral("tree.pdf")}) {
        SaveAs(folder.filePath(name));
        PassRecipe read;
        EXPECT_EQ(ReadPictureRecipe(folder.filePath(name), read), "");
        EXPECT_EQ(RecipeText(read), RecipeText(window->TreeRecipe()));
    }
    EXPECT_EQ(FilesIn(folder.path()),
              (QStringList{QStringLiteral("tree.pdf"), QStringLiteral("tree.png"),
                           QStringLiteral("tree.svg")}));
}

// "背景を透明にする": the dialog offers only the formats that keep transparency, and a name typed
// with another format's extension is asked about before anything is written.
TEST_F(ImageExport, ATransparentSaveOffersFormatsThatKeepItAndAsksBeforeWhite) {
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Save}) {
        QStringList offered;
        bool asked = false;
        AnswerModal<QFileDialog>([&](QFileDialog* dialog) {
            offered = dialog->nameFilters();
            AnswerModal<QMessageBox>(
                [&](QMessageBox* box) {
                    EXPECT_TRUE(box->text().contains(QStringLiteral("JPEG")));
                    box->button(answer)->click();
                },
                &asked);
            dialog->selectFile(folder.filePath(QStringLiteral("clear.jpg")));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        window->SaveTree(1, true);
        EXPECT_TRUE(asked);
        EXPECT_EQ(offered.join(u';').toStdString(),
                  "TIFF (*.tif *.tiff);GIF (*.gif);PNG (*.png);SVG (*.svg);PDF (*.pdf)");
        EXPECT_EQ(FilesIn(folder.path()).size(), answer == QMessageBox::Save ? 1 : 0);
    }
}

TEST_F(ImageExport, TheRealFileDialogAddsTheDefaultExtensionToATypedName) {
    Choose(3);
    const QString typed = folder.filePath(QStringLiteral("typed"));
    bool answered = false;
    AnswerModal<QFileDialog>(
        [&](QFileDialog* dialog) {
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("png"));
            dialog->selectFile(typed);
            QMetaObject::invokeMethod(dialog, "accept");  // as its Save button does
        },
        &answered);
    QTest::mouseClick(form->CornerButtonSaveBmp, Qt::LeftButton);
    ASSERT_TRUE(answered);
    EXPECT_EQ(QImageReader(typed + QStringLiteral(".png")).format(), QByteArray("png"));
    EXPECT_EQ(form->SaveDialog1.FileName, typed + QStringLiteral(".png"));
}

}  // namespace

namespace {

TEST_F(ImageExport, TheExportedPictureHoldsTheRecipeOfTheTreeShownAndTheRendererRedrawsIt) {
    window->CheckBoxBLV->click();  // a random tree: only its recipe can bring it back
    window->CheckBoxWB->click();
    window->Sylvanor1();
    QCoreApplication::processEvents();
    const QString path = folder.filePath(QStringLiteral("shown.png"));
    SaveAs(path);
    PassRecipe kept;
    ASSERT_EQ(ReadPictureRecipe(path, kept), "");
    EXPECT_EQ(RecipeText(kept), RecipeText(window->TreeRecipe()));

    const QString again = folder.filePath(QStringLiteral("again.png"));
    const ProgramRun renderer =
        RunProgram(QStringLiteral(SYLVANOR_TEST_BUILD_DIR "/src/sylvanor-render"),
                   {"--recipe", path, "-o", again});
    ASSERT_TRUE(renderer.finished);
    ASSERT_EQ(renderer.status, 0) << renderer.err.toStdString();
    EXPECT_EQ(QImage(again).convertToFormat(QImage::Format_RGB32),
              QImage(path).convertToFormat(QImage::Format_RGB32));
}

}  // namespace
