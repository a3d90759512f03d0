// SPDX-License-Identifier: GPL-3.0-or-later
// The window in both its languages: every text has its English translation, the translation
// keeps the text's placeholders, the language follows the desktop's, and every text, Japanese or
// English, fits its control without running into another.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <set>

#include "app/window_language.h"
#include "app_fixture.h"
#include "forms/option_form.h"
#include "forms/save_data_form.h"

namespace {

struct Message {
    QString context;
    QString source;
    QStringList translations;  ///< one, or one per plural form
    QString type;              ///< "unfinished", "vanished", "obsolete" or empty
};

std::vector<Message> ReadTs(const QString& path) {
    std::vector<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            Message m;
            m.context = context;
            while (!(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == u"message") &&
                   !xml.atEnd()) {
                if (!xml.isStartElement()) continue;
                if (xml.name() == u"source") {
                    m.source = xml.readElementText();
                } else if (xml.name() == u"translation") {
                    m.type = xml.attributes().value("type").toString();
                    QString text;
                    while (!(xml.readNext() == QXmlStreamReader::EndElement &&
                             xml.name() == u"translation")) {
                        if (xml.isCharacters()) text += xml.text();
                        if (xml.isStartElement() && xml.name() == u"numerusform")
                            m.translations << xml.readElementText();
                    }
                    if (m.translations.isEmpty()) m.translations << text;
                }
            }
            messages.push_back(m);
        }
    }
    return messages;
}

std::set<QString> Placeholders(const QString& text) {
    std::set<QString> found;
    static const QRegularExpression placeholder(QStringLiteral("%(\\d|n)"));
    for (const QRegularExpressionMatch& m : placeholder.globalMatch(text))
        found.insert(m.captured());
    return found;
}

const QString kTs = QStringLiteral(SYLVANOR_TEST_SOURCE_DIR "/translations/sylvanor_en.ts");

TEST(Translations, EveryTextHasItsEnglishWithTheSamePlaceholders) {
    const std::vector<Message> messages = ReadTs(kTs);
    ASSERT_GT(messages.size(), 50u) << "no translations read from " << kTs.toStdString();
    for (const Message& m : messages) {
        SCOPED_TRACE(m.context.toStdString() + ": " + m.source.toStdString());
        EXPECT_TRUE(m.type.isEmpty()) << "marked " << m.type.toStdString();
        for (const QString& t : m.translations) {
            EXPECT_FALSE(t.trimmed().isEmpty());
            EXPECT_EQ(Placeholders(t), Placeholders(m.source)) << t.toStdString();
            // A Japanese text left in the English would be a text not translated after all.
            EXPECT_FALSE(
                t.contains(QRegularExpression(QStringLiteral("[\\x{3040}-\\x{30ff}"
                                                             "\\x{4e00}-\\x{9fff}]"))))
                << t.toStdString();
        }
    }
}

// lupdate gathers the texts of the sources as they are now (the window's, and the web page's,
// which keeps its texts in the same file): a text added since the file was last brought up to
// date comes out unfinished.
TEST(Translations, TheFileHoldsEveryTextOfTheWindow) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("sylvanor_en.ts"));
    ASSERT_TRUE(QFile::copy(kTs, copy));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(SYLVANOR_TEST_LUPDATE),
                  {"-source-language", "ja", "-locations", "none", "-no-obsolete",
                   QStringLiteral(SYLVANOR_TEST_SOURCE_DIR "/src/app"),
                   QStringLiteral(SYLVANOR_TEST_SOURCE_DIR "/src/forms"),
                   QStringLiteral(SYLVANOR_TEST_SOURCE_DIR "/web/js/page_texts.js"), "-ts", copy});
    ASSERT_TRUE(lupdate.waitForFinished(60000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();
    const std::vector<Message> now = ReadTs(copy);
    EXPECT_EQ(now.size(), ReadTs(kTs).size()) << "texts came or went since the last update";
    for (const Message& m : now)
        EXPECT_TRUE(m.type.isEmpty()) << m.context.toStdString() << ": " << m.source.toStdString()
                                      << " is " << m.type.toStdString();
}

// The file dialog's type column comes from Qt's icon provider, whose texts Qt's own Japanese
// holds only under the dialog's context: a folder would read "Folder" in a Japanese dialog.
TEST(WindowLanguage, QtsOwnTextsInAJapaneseFileDialogAreJapanese) {
    ASSERT_TRUE(InstallTranslators(WindowLanguage::Japanese));
    QFileIconProvider icons;
    EXPECT_EQ(icons.type(QFileInfo(QDir::tempPath())).toStdString(), "フォルダ");
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Unknown").toStdString(),
              "不明");
    ASSERT_TRUE(InstallTranslators(WindowLanguage::English));
    EXPECT_EQ(icons.type(QFileInfo(QDir::tempPath())), "Folder");
    InstallTranslators(WindowLanguage::Japanese);
}

TEST(WindowLanguage, FollowsTheDesktopsFirstJapaneseOrEnglish) {
    struct Case {
        QStringList desktop;
        WindowLanguage expected;
    };
    const Case cases[] = {
        {{"ja-JP"}, WindowLanguage::Japanese},
        {{"ja"}, WindowLanguage::Japanese},
        {{"en-GB"}, WindowLanguage::English},
        {{"de-DE"}, WindowLanguage::English},
        {{"fr", "ja"}, WindowLanguage::Japanese},  // no French: the Japanese asked for next
        {{"fr", "en", "ja"}, WindowLanguage::English},
        {{"C"}, WindowLanguage::English},
        {{}, WindowLanguage::English},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageFor(c.desktop), c.expected) << c.desktop.join(',').toStdString();
}

/// A control's text and the width it needs for it at its font, decorations included.
struct Shown {
    QWidget* widget;
    QString text;
};

std::vector<Shown> TextsIn(QWidget* window) {
    std::vector<Shown> shown;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(w)) shown.push_back({w, label->text()});
        if (auto* button = qobject_cast<QAbstractButton*>(w)) shown.push_back({w, button->text()});
        if (auto* edit = qobject_cast<QLineEdit*>(w)) shown.push_back({w, edit->text()});
        if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i) shown.push_back({w, combo->itemText(i)});
    }
    return shown;
}

/// Where a control shows something: for a label, a check box or a radio button, its text (and
/// box or circle) one line high about its middle, since their widgets reach a few empty pixels
/// beyond that; for any other control, all of it.
QRect Footprint(QWidget* w) {
    const QRect g = w->geometry();
    if (!qobject_cast<QLabel*>(w) && !qobject_cast<QCheckBox*>(w) &&
        !qobject_cast<QRadioButton*>(w))
        return g;
    const int h = w->fontMetrics().height();
    return QRect(g.x(), g.center().y() - h / 2, std::min(g.width(), w->sizeHint().width()), h);
}

/// Every text fits its control: a button is at least as wide as its text at its font with a
/// little room on each side; a label, check box or radio button as wide and high as its size
/// hint, which is its text at its font with its box or circle. And no control shows over
/// another beside it.
void ExpectTextsFit(QWidget* window) {
    for (const Shown& s : TextsIn(window)) {
        if (s.text.isEmpty()) continue;
        SCOPED_TRACE(s.widget->objectName().toStdString() + " \"" + s.text.toStdString() + "\"");
        const int textWidth = s.widget->fontMetrics().horizontalAdvance(s.text);
        if (qobject_cast<QPushButton*>(s.widget)) {
            // A rounded button's sheet pads its text by 10 pixels a side within a border.
            const int padding = s.widget->styleSheet().isEmpty() ? 8 : 22;
            EXPECT_LE(textWidth + padding, s.widget->width());
            EXPECT_LE(s.widget->fontMetrics().height(), s.widget->height());
        } else if (qobject_cast<QLineEdit*>(s.widget)) {
            EXPECT_LE(textWidth + 6, s.widget->width());  // its frame and margins
            EXPECT_LE(s.widget->fontMetrics().height() + 4, s.widget->height());
        } else if (qobject_cast<QComboBox*>(s.widget)) {
            EXPECT_LE(textWidth + 24, s.widget->width());  // the arrow beside it
        } else {
            EXPECT_LE(s.widget->sizeHint().width(), s.widget->width());
            EXPECT_LE(s.widget->sizeHint().height(), s.widget->height());
        }
    }
    for (QWidget* parent : window->findChildren<QWidget*>()) {
        const QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (int i = 0; i < children.size(); ++i)
            for (int j = i + 1; j < children.size(); ++j) {
                QWidget* a = children[i];
                QWidget* b = children[j];
                if (!a->isVisibleTo(window) || !b->isVisibleTo(window)) continue;
                if (a->objectName().isEmpty() || b->objectName().isEmpty()) continue;
                EXPECT_FALSE(Footprint(a).intersects(Footprint(b)))
                    << a->objectName().toStdString() << " overlaps "
                    << b->objectName().toStdString();
            }
    }
}

using TranslatedWindow = WindowInLanguage;

TEST_P(TranslatedWindow, EveryTextFitsItsControl) {
    auto form = OpenShown();
    EXPECT_EQ(form->Label3->text(), english() ? QStringLiteral("Side branches (%)")
                                              : QStringLiteral("左右の枝の長さ(%)"));
    EXPECT_EQ(form->CornerButtonDraw->text(),
              english() ? QStringLiteral("Grow") : QStringLiteral("枝を増やす"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Sylvanor for MacOSX"));
    {
        SCOPED_TRACE("the main window");
        ExpectTextsFit(form.get());
    }
    TOptionFrm saveLoad(form.get());
    saveLoad.show();
    // The save/load window's texts are English in both languages.
    EXPECT_EQ(saveLoad.windowTitle(), QStringLiteral("Save your favorite trees"));
    EXPECT_EQ(saveLoad.ButtonW[4]->text(), QStringLiteral("Save 05"));
    EXPECT_EQ(saveLoad.ButtonR[9]->text(), QStringLiteral("Read 10"));
    {
        SCOPED_TRACE("the save/load window");
        ExpectTextsFit(&saveLoad);
    }
    TSaveDataFrm naming(&saveLoad);
    naming.show();
    EXPECT_EQ(naming.CancelButton->text(), QStringLiteral("Cancel"));
    {
        SCOPED_TRACE("the naming dialog");
        ExpectTextsFit(&naming);
    }
}

// With text half as large again as the design's and a high-contrast palette nothing is cut or
// runs into its neighbour: the panel sets a text too large for its place smaller, and the small
// windows grow, every place alike, to hold theirs. (A screen scaled one and a half times, as
// QT_FONT_DPI=144 makes it, scales the places with the text and is looked at live.)
TEST_P(TranslatedWindow, LargeTextAndHighContrastKeepEveryTextWhole) {
    const QFont normalFont = QApplication::font();
    const QPalette normalPalette = QApplication::palette();
    QFont large = normalFont;
    large.setPointSizeF(normalFont.pointSizeF() * 1.5);
    QApplication::setFont(large);
    // White on black, as high-contrast themes have it: light frames and yellow buttons.
    QPalette contrast(Qt::white, Qt::black, Qt::white, Qt::white, Qt::gray, Qt::white, Qt::yellow,
                      Qt::black, Qt::black);
    contrast.setColor(QPalette::ButtonText, Qt::yellow);
    contrast.setColor(QPalette::Highlight, Qt::cyan);
    contrast.setColor(QPalette::HighlightedText, Qt::black);
    QApplication::setPalette(contrast);
    {
        auto form = OpenShown();
        {
            SCOPED_TRACE("the main window");
            ExpectTextsFit(form.get());
        }
        TOptionFrm saveLoad(form.get());
        saveLoad.show();
        EXPECT_GT(saveLoad.width(), 548);  // it grew
        {
            SCOPED_TRACE("the save/load window");
            ExpectTextsFit(&saveLoad);
        }
        TSaveDataFrm naming(&saveLoad);
        naming.show();
        {
            SCOPED_TRACE("the naming dialog");
            ExpectTextsFit(&naming);
        }
        // For a person to look at: SYLVANOR_LOOK_DIR keeps the three windows.
        if (const QString look = qEnvironmentVariable("SYLVANOR_LOOK_DIR"); !look.isEmpty()) {
            const QString language = english() ? "en" : "ja";
            form->grab().save(look + "/large-text-main-" + language + ".png");
            saveLoad.grab().save(look + "/large-text-save-load-" + language + ".png");
            naming.grab().save(look + "/large-text-naming-" + language + ".png");
        }
    }
    QApplication::setFont(normalFont);
    QApplication::setPalette(normalPalette);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TranslatedWindow,
                         ::testing::Values(WindowLanguage::Japanese, WindowLanguage::English),
                         [](const auto& info) {
                             return info.param == WindowLanguage::English ? "English" : "Japanese";
                         });

}  // namespace
