// SPDX-License-Identifier: GPL-3.0-or-later
// The real program for people who do not use a mouse or whose screen is small or scaled, on a
// virtual X display, driven as such a person would drive it:
// - the keyboard alone opens the tree's menu (Shift+F10, the Menu key), enters the panel (F6),
//   moves the first track bar and with it the tree (an arrow key) and goes back (Escape);
// - under Openbox the save/load window, the naming dialog and a message box have no minimise
//   or maximise button;
// - in Japanese the export and open dialogs show no English word;
// - on a 1920 x 1080 screen scaled up to two times and on a 1366 x 768 screen, every control
//   can be reached: the content scrolls where the window cannot hold it, and a click on the
//   save/load button, once it is in view, opens its window.
//
// The program writes down what its windows show and where the keyboard's focus is when
// SYLVANOR_SHOWN_TEXTS asks it to (app/shown_texts.h). With SYLVANOR_LOOK_DIR set, the
// screenshots are kept there for a person to look at.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QThread>
#include <functional>

#include "desktop_tools.h"
#include "live_program.h"
#include "x11_grab.h"

namespace {

TEST(LiveAccess, TheKeyboardAloneAndTheSmallWindowsFramesUnderOpenbox) {
    RunInnerTestsUnderXvfb("LiveAccessInside.KeyboardAndFrames", "1024x768x24",
                           {"openbox", "xdotool", "xprop", "xwininfo"}, Patience(180000));
}

TEST(LiveAccess, TheJapaneseFileDialogsShowNoEnglishWord) {
    RunInnerTestsUnderXvfb("LiveAccessInside.JapaneseDialogs", "1024x768x24", {"xdotool"},
                           Patience(120000));
}

TEST(LiveAccess, EveryControlCanBeReachedOnAFullHdScreenScaledUpToTwice) {
    RunInnerTestsUnderXvfb("LiveAccessInside.SmallScreens", "1920x1080x24",
                           {"openbox", "xdotool", "xprop", "xwininfo"}, Patience(400000));
}

TEST(LiveAccess, EveryControlCanBeReachedOnALaptopScreen) {
    RunInnerTestsUnderXvfb("LiveAccessInside.SmallScreens", "1366x768x24",
                           {"openbox", "xdotool", "xprop", "xwininfo"}, Patience(400000));
}

/// What the program wrote down: the texts of every window shown, and the focus.
struct Written {
    QStringList lines;

    int Shown(const QString& className) const {
        return static_cast<int>(
            lines.filter(QRegularExpression("^window\t" + className + "\t")).size());
    }
    /// The lines of the last window of `className` written down.
    QStringList LastWindow(const QString& className) const {
        QStringList found;
        bool inside = false;
        for (const QString& line : lines) {
            if (line.startsWith("window\t")) {
                inside = line.section('\t', 1, 1) == className;
                if (inside) found = {line};
            } else if (inside && !line.startsWith("focus\t")) {
                found << line;
            }
        }
        return found;
    }
    /// Where the focused control was last written down to be, in the screen's pixels.
    QRect FocusOf(const QString& objectName) const {
        for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
            if (!it->startsWith("focus\t" + objectName + "\t")) continue;
            const QStringList n = it->section('\t', 2).split(',');
            if (n.size() == 4) return QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
        }
        return {};
    }
    QString LastFocus() const {
        for (auto it = lines.crbegin(); it != lines.crend(); ++it)
            if (it->startsWith("focus\t")) return it->section('\t', 1, 1);
        return {};
    }
};

class LiveAccessInside : public LiveProgramTest {
protected:
    void TearDown() override {
        LiveProgramTest::TearDown();
        if (wm.state() != QProcess::NotRunning) {
            wm.kill();
            wm.waitForFinished(5000);
        }
    }

    QString Dump() const { return work.filePath("shown.tsv"); }
    Written Read() const {
        QFile file(Dump());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return {QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)};
    }
    /// Waits up to `patience` ms (20 s unless told) until what the program wrote down satisfies
    /// `done`.
    bool WaitFor(const std::function<bool(const Written&)>& done,
                 int patience = Patience(20000)) const {
        QElapsedTimer clock;
        clock.start();
        do {
            if (done(Read())) return true;
            QThread::msleep(50);
        } while (clock.elapsed() < patience);
        return false;
    }

    /// Starts the program over an empty store, waits for its window to stand still where the
    /// window manager (if any) put it, and gives that window's id.
    unsigned long Start(const QStringList& environment) {
        QFile::remove(Dump());
        QDir(work.filePath("config")).removeRecursively();
        if (!StartProgram(environment + QStringList{"SYLVANOR_SHOWN_TEXTS=" + Dump()})) return 0;
        const unsigned long id = WaitForWindow("Sylvanor for MacOSX", Patience(30000));
        if (id == 0) return 0;
        WindowRects before;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < Patience(20000)) {
            QThread::msleep(300);
            const WindowRects now = RectsOf(id);
            if (now.viewable && now.client == before.client && now.outer == before.outer &&
                (wm.state() == QProcess::NotRunning || now.outer != now.client))
                break;
            before = now;
        }
        QThread::msleep(500);
        return id;
    }
    void Stop() {
        program.kill();
        program.waitForFinished(5000);
    }

    static void Key(const QString& keys) {
        RunTool(Tool("xdotool"), {"key", "--delay", "60", keys});
    }
    static void Click(const QPoint& at, int button = 1) {
        RunTool(Tool("xdotool"),
                {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
        RunTool(Tool("xdotool"), {"click", QString::number(button)});
    }
    /// The window ids whose title is exactly `title`.
    static QList<unsigned long> WindowsNamed(const QString& title) {
        QList<unsigned long> ids;
        for (const QByteArray& id :
             RunTool(Tool("xdotool"), {"search", "--name", "^" + title + "$"}).split('\n'))
            if (!id.trimmed().isEmpty()) ids << id.trimmed().toULong();
        return ids;
    }
    static QString AllowedActions(unsigned long id) {
        return QString::fromLatin1(
            RunTool(Tool("xprop"), {"-id", QString::number(id), "_NET_WM_ALLOWED_ACTIONS"}));
    }
    /// Keeps a screenshot where SYLVANOR_LOOK_DIR asks, and in the work folder.
    void Keep(const QString& name, const QRect& area = QRect()) {
        const QImage shot = GrabScreen(qgetenv("DISPLAY"),
                                       area.isNull() ? QRect(QPoint(0, 0), ScreenSize())
                                                     : area & QRect(QPoint(0, 0), ScreenSize()));
        if (shot.isNull()) return;
        shot.save(work.filePath(name + ".png"));
        if (const QString look = qEnvironmentVariable("SYLVANOR_LOOK_DIR"); !look.isEmpty())
            shot.save(look + "/" + name + ".png");
    }
    /// The screen's size, as the display reports it.
    static QSize ScreenSize() {
        const QString geometry =
            QString::fromLatin1(RunTool(Tool("xdotool"), {"getdisplaygeometry"})).trimmed();
        return QSize(geometry.section(' ', 0, 0).toInt(), geometry.section(' ', 1, 1).toInt());
    }

    QProcess wm;
};

TEST_F(LiveAccessInside, KeyboardAndFrames) {
    ASSERT_TRUE(StartOpenbox(wm, work.filePath("wm-ready"))) << "openbox did not start";
    const unsigned long main = Start({"LANGUAGE=ja", "LANG=C.UTF-8", "LC_ALL="});
    ASSERT_NE(main, 0ul);
    const QRect client = RectsOf(main).client;
    // The keyboard starts on the tree: a click there, as a window manager focuses a window.
    Click(client.topLeft() + QPoint(client.width() / 2, 100));
    ASSERT_TRUE(WaitFor([](const Written& w) { return w.LastFocus() == "Image1"; }));

    // Shift+F10 and the Menu key open the tree's menu.
    Key("shift+F10");
    EXPECT_TRUE(WaitFor([](const Written& w) { return w.Shown("QMenu") == 1; }))
        << "Shift+F10 opened no menu";
    Keep("keyboard-menu");
    Key("Escape");
    Key("Menu");
    // On a loaded machine the Menu key can reach the first menu before Escape has closed it;
    // then the menu takes the key and nothing opens, so the pair is sent once more.
    if (!WaitFor([](const Written& w) { return w.Shown("QMenu") >= 2; }, Patience(5000))) {
        Key("Escape");
        Key("Menu");
    }
    EXPECT_TRUE(WaitFor([](const Written& w) { return w.Shown("QMenu") >= 2; }))
        << "the Menu key opened no menu";
    Key("Escape");

    // F6 reaches the first track bar; an arrow key moves it, its value box and the tree.
    Key("F6");
    ASSERT_TRUE(WaitFor([](const Written& w) { return w.LastFocus() == "TrackBarTW"; }));
    const QRect bar = Read().FocusOf("TrackBarTW");
    const QRect box(bar.x() - 42, bar.y() - 3, 37, 22);  // EditTW stands 42 pixels to its left
    const QRect tree(client.x(), client.y(), client.width(), 380);
    const QImage boxBefore = GrabScreen(qgetenv("DISPLAY"), box);
    const QImage treeBefore = GrabScreen(qgetenv("DISPLAY"), tree);
    Key("Right");
    QElapsedTimer clock;
    clock.start();
    while (GrabScreen(qgetenv("DISPLAY"), tree) == treeBefore && clock.elapsed() < Patience(5000))
        QThread::msleep(50);
    EXPECT_NE(GrabScreen(qgetenv("DISPLAY"), box), boxBefore) << "the value box did not change";
    EXPECT_NE(GrabScreen(qgetenv("DISPLAY"), tree), treeBefore) << "the tree did not change";
    Keep("keyboard-panel");

    // Escape goes back to the tree, where the arrow keys move nothing.
    Key("Escape");
    EXPECT_TRUE(WaitFor([](const Written& w) { return w.LastFocus() == "Image1"; }));
    const QImage boxAfter = GrabScreen(qgetenv("DISPLAY"), box);
    Key("Right");
    QThread::msleep(500);
    EXPECT_EQ(GrabScreen(qgetenv("DISPLAY"), box), boxAfter) << "the bar moved after Escape";

    // The save/load window, reached from the keyboard and opened with a click, has a title
    // bar without minimise and maximise buttons; so have the naming dialog and a message box.
    Key("F6");
    Key("shift+Tab");
    Key("shift+Tab");
    ASSERT_TRUE(WaitFor([](const Written& w) { return w.LastFocus() == "CornerButtonOption"; }));
    Click(Read().FocusOf("CornerButtonOption").center());
    const unsigned long saveLoad = WaitForWindow("Save your favorite trees", Patience(20000));
    ASSERT_NE(saveLoad, 0ul);
    QThread::msleep(700);
    const QString frames = "_NET_WM_ACTION_(MINIMIZE|MAXIMIZE_HORZ|MAXIMIZE_VERT)";
    EXPECT_FALSE(AllowedActions(saveLoad).contains(QRegularExpression(frames)))
        << AllowedActions(saveLoad).toStdString();
    const WindowRects saveLoadRects = RectsOf(saveLoad);
    Keep("frame-save-load",
         QRect(saveLoadRects.outer.topLeft(), QSize(saveLoadRects.outer.width(), 40)));

    Click(saveLoadRects.client.topLeft() + QPoint(8 + 32 + 40, 48 + 24 + 11));  // Save 01
    const unsigned long naming = WaitForWindow("Sylvanor - Save data", Patience(20000));
    ASSERT_NE(naming, 0ul);
    QThread::msleep(700);
    EXPECT_FALSE(AllowedActions(naming).contains(QRegularExpression(frames)))
        << AllowedActions(naming).toStdString();
    const WindowRects namingRects = RectsOf(naming);
    Keep("frame-naming", QRect(namingRects.outer.topLeft(), QSize(namingRects.outer.width(), 40)));

    // The name box has the keyboard; an empty name brings the one message of its own.
    Key("Return");
    ASSERT_TRUE(WaitFor([](const Written& w) { return w.Shown("QMessageBox") == 1; }));
    QThread::msleep(700);
    unsigned long message = 0;
    for (unsigned long id : WindowsNamed("Sylvanor for MacOSX"))
        if (id != main) message = id;
    ASSERT_NE(message, 0ul) << "the message box does not carry the main window's caption";
    EXPECT_FALSE(AllowedActions(message).contains(QRegularExpression(frames)))
        << AllowedActions(message).toStdString();
    const WindowRects boxRects = RectsOf(message);
    Keep("frame-message", QRect(boxRects.outer.topLeft(), QSize(boxRects.outer.width(), 40)));
    Key("Escape");
    Key("Escape");
    Key("Escape");
    EXPECT_TRUE(WaitFor([](const Written&) {
        return WindowsNamed("Save your favorite trees").isEmpty();
    })) << "the save/load window did not close";
    Stop();
}

/// A Latin word with a small letter in it: English. File names, paths, the extensions of a
/// filter ("*.png") and the sizes' units are no words of the dialog's.
QStringList EnglishWordsIn(const QStringList& lines) {
    static const QRegularExpression word("(?<![.\\w])[A-Za-z]*[a-z][A-Za-z]*\\b");
    static const QRegularExpression unit("^[KMGT]iB$");
    QStringList found;
    for (const QString& line : lines) {
        const QString name = line.section('\t', 0, 0);
        const QString text = line.section('\t', 2);
        // The file list's names, the folder box, the places beside it and the name typed.
        if (name == "treeView:0" || name == "listView:0" || name == "lookInCombo" ||
            name.startsWith("sidebar") || name == "fileNameEdit" || name.startsWith("qt_"))
            continue;
        for (const QRegularExpressionMatch& m : word.globalMatch(text))
            if (!m.captured().contains(unit) && m.captured().size() > 1)
                found << name + ": " + text;
    }
    return found;
}

TEST_F(LiveAccessInside, JapaneseDialogs) {
    // A Japanese desktop: its language and its formats (dates, sizes) Japanese. The dialogs
    // open in the program's folder, which holds a folder and a picture.
    const QString folder = work.filePath("home/pictures");
    ASSERT_TRUE(QDir().mkpath(folder + "/trees"));
    QImage(4, 4, QImage::Format_RGB32).save(folder + "/tree.png");
    program.setWorkingDirectory(folder);
    const unsigned long main = Start({"LANGUAGE=ja", "LANG=ja_JP.UTF-8", "LC_ALL="});
    ASSERT_NE(main, 0ul);

    // No window manager: the 800 x 600 window stands at 0, 0 and its panel at (32, 435).
    Click(QPoint(32 + 602 + 60, 435 + 131 + 11));  // the save/load button
    const unsigned long saveLoad = WaitForWindow("Save your favorite trees", Patience(20000));
    ASSERT_NE(saveLoad, 0ul);
    QThread::msleep(500);
    Click(RectsOf(saveLoad).client.topLeft() + QPoint(8 + 80, 336 + 11));  // Save to Image File
    ASSERT_TRUE(WaitFor([](const Written& w) { return w.Shown("QFileDialog") == 2; }))
        << "no export dialog, or it was not written down again once it had listed its folder";
    Keep("japanese-export-dialog");
    const QStringList exported = Read().LastWindow("QFileDialog");
    EXPECT_TRUE(exported.filter("\tフォルダ").size() >= 1) << exported.join('\n').toStdString();
    EXPECT_TRUE(exported.filter("キャンセル").size() >= 1);
    EXPECT_EQ(EnglishWordsIn(exported), QStringList()) << exported.join('\n').toStdString();
    Key("Escape");
    QThread::msleep(300);
    Key("Escape");
    ASSERT_TRUE(
        WaitFor([](const Written&) { return WindowsNamed("Save your favorite trees").isEmpty(); }));

    // The open dialog, from the keyboard: Ctrl+O over the tree.
    Click(QPoint(400, 100));
    Key("ctrl+o");
    ASSERT_TRUE(WaitFor([](const Written& w) { return w.Shown("QFileDialog") == 4; }))
        << "no open dialog";
    Keep("japanese-open-dialog");
    const QStringList opened = Read().LastWindow("QFileDialog");
    EXPECT_TRUE(opened.filter("\tフォルダ").size() >= 1) << opened.join('\n').toStdString();
    EXPECT_EQ(EnglishWordsIn(opened), QStringList()) << opened.join('\n').toStdString();
    Key("Escape");
    Stop();
}

TEST_F(LiveAccessInside, SmallScreens) {
    ASSERT_TRUE(StartOpenbox(wm, work.filePath("wm-ready"))) << "openbox did not start";
    const QSize screen = ScreenSize();
    ASSERT_FALSE(screen.isEmpty());
    const bool fullHd = screen.width() == 1920;
    struct Run {
        double scale;
        const char* language;
    };
    // Both languages where the screenshots are looked at: two times on the large screen, once on
    // the laptop's.
    const std::vector<Run> runs =
        fullHd ? std::vector<Run>{{2, "ja"}, {2, "en"}, {1.5, "ja"}, {1.25, "en"}, {1, "ja"}}
               : std::vector<Run>{{1, "ja"}, {1, "en"}, {1.25, "ja"}, {1.5, "en"}, {2, "ja"}};
    for (const Run& run : runs) {
        const QString name = QStringLiteral("screen-%1x%2-at-%3-%4")
                                 .arg(screen.width())
                                 .arg(screen.height())
                                 .arg(run.scale)
                                 .arg(run.language);
        SCOPED_TRACE(name.toStdString());
        const unsigned long main =
            Start({"QT_SCALE_FACTOR=" + QString::number(run.scale),
                   "LANGUAGE=" + QString::fromLatin1(run.language), "LANG=C.UTF-8", "LC_ALL="});
        ASSERT_NE(main, 0ul);
        const WindowRects rects = RectsOf(main);
        // The whole window is on the screen, its title bar included (give or take the pixel
        // that a scale of one and a half rounds).
        EXPECT_TRUE(QRect(QPoint(0, 0), screen).adjusted(-1, -1, 1, 1).contains(rects.outer))
            << rects.outer.x() << "," << rects.outer.y() << " " << rects.outer.width() << "x"
            << rects.outer.height();
        Keep(name + "-opened");

        // The scroll bars take a mouse's wheel where the content is larger than the window: to
        // its end, where the panel is.
        const double s = run.scale;
        const QSize frame = rects.outer.size() - rects.client.size();
        const bool down = rects.client.height() / s < 600 - frame.height() / s;
        const bool across = rects.client.width() / s < 800 - frame.width() / s;
        const int bar = static_cast<int>(6 * s);
        if (down) {
            RunTool(Tool("xdotool"),
                    {"mousemove", "--sync", QString::number(rects.client.right() - bar),
                     QString::number(rects.client.center().y())});
            for (int i = 0; i < 12; ++i) RunTool(Tool("xdotool"), {"click", "5"});
        }
        if (across) {
            RunTool(Tool("xdotool"),
                    {"mousemove", "--sync", QString::number(rects.client.center().x()),
                     QString::number(rects.client.bottom() - bar)});
            for (int i = 0; i < 12; ++i) RunTool(Tool("xdotool"), {"click", "5"});
        }
        QThread::msleep(500);
        Keep(name + "-scrolled");

        // The keyboard reaches the save/load button and scrolls it into view; a click on it
        // there opens its window.
        Click(rects.client.topLeft() + QPoint(rects.client.width() / 2, static_cast<int>(40 * s)));
        Key("F6");
        Key("shift+Tab");
        Key("shift+Tab");
        ASSERT_TRUE(
            WaitFor([](const Written& w) { return w.LastFocus() == "CornerButtonOption"; }));
        const QRect button = Read().FocusOf("CornerButtonOption");
        EXPECT_TRUE(rects.client.contains(button))
            << "the button at " << button.x() << "," << button.y() << " is out of view";
        Click(button.center());
        const unsigned long saveLoad = WaitForWindow("Save your favorite trees", Patience(20000));
        EXPECT_NE(saveLoad, 0ul) << "the click on the save/load button opened nothing";
        QThread::msleep(700);
        Keep(name + "-save-load");
        Key("Escape");
        Stop();
    }
}

}  // namespace
