// SPDX-License-Identifier: GPL-3.0-or-later
// The real program in the desktop's language: started with LANGUAGE=en it speaks English, with
// LANGUAGE=ja the Japanese of its design, and Qt's own file dialog follows. The program writes
// down what each window shows when SYLVANOR_SHOWN_TEXTS asks it to (app/shown_texts.h); the
// test opens the windows as a user would, with the mouse.
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <map>

#include "live_program.h"

namespace {

TEST(LiveLanguage, EnglishDesktop) {
    RunInnerTestsUnderXvfb("LiveLanguageInside.English", "1024x768x24", {"xdotool"}, Patience(120000));
}

TEST(LiveLanguage, JapaneseDesktop) {
    RunInnerTestsUnderXvfb("LiveLanguageInside.Japanese", "1024x768x24", {"xdotool"}, Patience(120000));
}

/// One window's texts as the program wrote them down: by object name (and for the controls
/// without one, by class), in order.
struct WindowTexts {
    QString title;
    std::multimap<QString, QString> texts;
    QString text(const QString& name) const {
        const auto it = texts.find(name);
        return it == texts.end() ? QString() : it->second;
    }
    bool has(const QString& text) const {
        for (const auto& [name, t] : texts)
            if (t == text) return true;
        return false;
    }
};

class LiveLanguageInside : public LiveProgramTest {
protected:
    QString dump() const { return work.filePath("shown.tsv"); }

    void Start(const QString& language) {
        ASSERT_TRUE(StartProgram(
            {"LANGUAGE=" + language, "LANG=C.UTF-8", "LC_ALL=", "SYLVANOR_SHOWN_TEXTS=" + dump()}));
        ASSERT_NE(WaitForWindow("Sylvanor for MacOSX", Patience(30000)), 0ul);
    }

    /// The texts of the last window of class `className` written down, waiting up to 20 s.
    WindowTexts Shown(const QString& className) {
        QElapsedTimer clock;
        clock.start();
        do {
            QFile file(dump());
            if (file.open(QIODevice::ReadOnly)) {
                WindowTexts found;
                bool seen = false;
                bool inside = false;
                for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
                    const QStringList cells = line.split('\t');
                    if (cells.size() < 3) continue;
                    if (cells[0] == "window") {
                        inside = cells[1] == className;
                        if (inside) {
                            seen = true;
                            found = WindowTexts{cells[2], {}};
                        }
                    } else if (inside) {
                        found.texts.emplace(cells[0].isEmpty() ? cells[1] : cells[0], cells[2]);
                    }
                }
                if (seen) return found;
            }
            QThread::msleep(100);
        } while (clock.elapsed() < Patience(20000));
        ADD_FAILURE() << "no " << className.toStdString() << " was shown";
        return {};
    }

    static void Click(int x, int y, int button = 1) {
        RunTool(Tool("xdotool"), {"mousemove", "--sync", QString::number(x), QString::number(y)});
        RunTool(Tool("xdotool"), {"click", QString::number(button)});
    }
    static void Key(const QString& key) { RunTool(Tool("xdotool"), {"key", key}); }

    /// Opens the tree's menu, the save/load window and its file dialog, and gives what each
    /// showed.
    void OpenEverything(WindowTexts& main, WindowTexts& menu, WindowTexts& saveLoad,
                        WindowTexts& files) {
        main = Shown("TForm1");
        Click(400, 200, 3);  // the tree's menu
        menu = Shown("QMenu");
        Key("Escape");
        // No window manager: the 800 x 600 window stands at 0, 0 and its panel at (32, 435).
        Click(32 + 602 + 60, 435 + 131 + 11);  // the save/load button
        const unsigned long id = WaitForWindow("Save your favorite trees", Patience(20000));
        ASSERT_NE(id, 0ul);
        saveLoad = Shown("TOptionFrm");
        const QString geometry = QString::fromUtf8(
            RunTool(Tool("xdotool"), {"getwindowgeometry", "--shell", QString::number(id)}));
        const int x = QRegularExpression("X=(\\d+)").match(geometry).captured(1).toInt();
        const int y = QRegularExpression("Y=(\\d+)").match(geometry).captured(1).toInt();
        Click(x + 8 + 80, y + 336 + 11);  // "Save to Image File..."
        files = Shown("QFileDialog");
        Key("Escape");
    }
};

TEST_F(LiveLanguageInside, English) {
    Start("en");
    WindowTexts main, menu, saveLoad, files;
    OpenEverything(main, menu, saveLoad, files);
    EXPECT_EQ(main.title, "Sylvanor for MacOSX");
    EXPECT_EQ(main.text("Label1"), "Trunk thickness");
    EXPECT_EQ(main.text("Label3"), "Side branches (%)");
    EXPECT_EQ(main.text("CheckBoxRD"), "Branches break");
    EXPECT_EQ(main.text("CornerButtonDraw"), "Grow");
    EXPECT_EQ(main.text("CornerButtonOption"), "Save / Load");
    EXPECT_TRUE(menu.has("Copy"));
    EXPECT_TRUE(menu.has("Keep the shape"));
    EXPECT_EQ(saveLoad.text("ButtonW01"), "Save 01");
    EXPECT_EQ(saveLoad.text("CornerButtonClose"), "Close");
    EXPECT_TRUE(files.has("Cancel")) << files.title.toStdString();
    // Nothing Japanese anywhere.
    const QRegularExpression japanese("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]");
    for (const WindowTexts* w : {&main, &menu, &saveLoad, &files})
        for (const auto& [name, text] : w->texts)
            EXPECT_FALSE(text.contains(japanese))
                << name.toStdString() << ": " << text.toStdString();
}

TEST_F(LiveLanguageInside, Japanese) {
    Start("ja");
    WindowTexts main, menu, saveLoad, files;
    OpenEverything(main, menu, saveLoad, files);
    EXPECT_EQ(main.title, "Sylvanor for MacOSX");
    const std::map<QString, QString> panel{
        {"Label1", "幹の太さ"},
        {"Label2", "幹の長さ"},
        {"Label3", "左右の枝の長さ(%)"},
        {"Label4", "次の枝の角度"},
        {"Label5", "次の角度の変化(%)"},
        {"Label6", "真ん中の枝長(%)"},
        {"RadioButtonLF", "緑葉"},
        {"RadioButtonLF2", "紅葉"},
        {"RadioButtonFW", "花"},
        {"CheckBoxLFOn", "付ける"},
        {"CheckBoxBLV", "長さのゆらぎ"},
        {"CheckBoxBWV", "広がりのゆらぎ"},
        {"CheckBoxRD", "時々枝が折れる"},
        {"CheckBoxWB", "枝がくねる"},
        {"RadioButton2Div", "枝2本"},
        {"RadioButton3Div", "枝3本"},
        {"RadioButtonLR", "左右交互"},
        {"RadioButtonUp", "枝上向き"},
        {"RadioButtonDown", "下向き"},
        {"RadioButtonNorm", "普通"},
        {"CornerButtonDraw", "枝を増やす"},
        {"CornerButtonBack", "枝を減らす"},
        {"CornerButtonRedraw", "書き直す"},
        {"Label7", "プリセット："},
        {"Label8", "ユーザ設定："},
        {"CornerButtonOption", "保存／読み込み"},
    };
    for (const auto& [name, text] : panel) EXPECT_EQ(main.text(name), text) << name.toStdString();
    EXPECT_TRUE(menu.has("コピー"));
    EXPECT_TRUE(menu.has("形を保つ"));
    // The save/load window keeps the English of its design.
    EXPECT_EQ(saveLoad.title, "Save your favorite trees");
    EXPECT_EQ(saveLoad.text("ButtonW01"), "Save 01");
    EXPECT_EQ(saveLoad.text("ButtonR10"), "Read 10");
    EXPECT_EQ(saveLoad.text("CornerButtonSaveBmp"), "Save to Image File...");
    EXPECT_EQ(saveLoad.text("CornerButtonClose"), "Close");
    // Qt's own file dialog speaks Japanese too.
    EXPECT_TRUE(files.has("キャンセル")) << files.title.toStdString();
    EXPECT_FALSE(files.has("Cancel"));
}

}  // namespace
