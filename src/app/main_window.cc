// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's life: creation (geometry, settings, first layout, first tree), putting the
// parameters into the controls, drawing, and saving the state at close.
#include "app/main_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "app/busy_bar.h"
#include "app/cut_note.h"
#include "app/failure_text.h"
#include "app/message_box.h"
#include "app/panel_keyboard.h"
#include "app/pass_runner.h"
#include "app/restored_geometry.h"
#include "app/settings_not_saved.h"
#include "app/sway_clock.h"
#include "app/track_bar.h"
#include "app/tree_description.h"
#include "app/tree_image.h"
#include "app/tree_menu.h"
#include "app/value_box_text.h"
#include "store/settings_store.h"
#include "store/startup_state.h"
#include "tree/extended.h"
#include "tree/tree_drawing.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), passRunner(new PassRunner(this)) {
    Form1 = this;
    // A tree finished aside is shown; showing it runs no pass.
    connect(passRunner, &PassRunner::finished, this, [this] {
        Image1->update();
        DescribeShownTree();
    });
    connect(passRunner, &PassRunner::busyChanged, this, &TForm1::ShowBusy);
    // A frame of the wind is made aside and painted when it is ready; its paint runs no pass.
    wind = new SwayClock(*this);
    connect(wind, &SwayClock::tick, this, [this] {
        passRunner->WindTick(wind->WindStrength(), wind->Phase(), Image1->devicePixelRatioF());
    });
    connect(passRunner, &PassRunner::windFrame, this, [this] { Image1->update(); });
    BuildPanel();
    treeMenu = new TreeMenu(*this);
    panelKeyboard = new PanelKeyboard(*this);
    FollowScreen();
    ConnectHandlers();
    FormCreate();
}

TForm1::~TForm1() {
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate() {
    setWindowTitle(MainCaption());

    StartupState state;
    {
        SettingsStore store;
        state = ReadStartupState(store);
    }
    if (state.fileTrouble) startupWarnings << FailureText::SettingsTrouble(*state.fileTrouble);
    for (const ColourNotConverted& colour : state.badColours)
        startupWarnings << FailureText::Colour(colour);

    // The frame opens where it was stored as long as it can be reached there, at a size it
    // keeps: a stored size below the smallest would spring back while the window is being
    // shown, which some window systems take in the middle of placing it.
    std::vector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.push_back(screen->availableGeometry());
    }
    const RestoredGeometry restored = RestoredFrame(state.window, screens);
    if (!restored.warning.isEmpty()) startupWarnings << restored.warning;
    const QRect frame = FrameOnScreen(restored.frame);
    move(frame.topLeft());
    SetOuterSize(frame.width(), frame.height());
    outerSizeAsked = frame.size();
    FitContentToScreen();

    params = state.params;
    settings = state.settings;

    // The first layout follows the outer size; from here on FormResize keeps it in step.
    if (ContentScrolls()) Client->resize(size().expandedTo(Client->minimumSize()));
    const int W = ContentOuterSize().width();
    const int H = ContentOuterSize().height();
    Panel2->move(static_cast<int>(Round(Extended(W - Panel2->width()) / 2)), H - 191);
    Image1->resize(W, static_cast<int>(PictureSizeForWindow({W, H}).height));

    SetController();
    // What the panel holds now is where the user starts: the first tree is no step to take back,
    // even where putting a stored value into the panel moved it.
    history.Baseline(params);
    Sylvanor1();
}

void TForm1::SetController() {
    // Moving the controls to the members is no change of the user's; its blank drawings are no
    // step to take back.
    const UndoHistory::ProgramChange programChange(history);
    const int32_t keptNB = params.NB;
    // Every control moved below raises its handler, which draws; with no levels those
    // drawings only clear the picture.
    params.NB = 0;

    CheckBoxLFOn->setChecked(params.LFOn);

    // Each group's buttons carry the values they stand for. An unknown kind of leaf leaves its
    // group as it is; an unknown division or direction checks the ordinary one.
    if (QAbstractButton* leaf = LeafGroup->button(params.LT)) leaf->setChecked(true);
    QAbstractButton* division = DivisionGroup->button(params.ND);
    (division ? division : RadioButton2Div)->setChecked(true);
    QAbstractButton* direction = DirectionGroup->button(params.BDir);
    (direction ? direction : RadioButtonNorm)->setChecked(true);

    CheckBoxBLV->setChecked(params.BLVar);
    CheckBoxBWV->setChecked(params.BWVar);
    CheckBoxRD->setChecked(params.RandDiv);
    CheckBoxWB->setChecked(params.WB);

    // A bar clamps a value outside its range; when it then moves, its handler writes the
    // clamped value back into the member.
    for (const BarRow& row : bars) row.bar->setPosition(BarPosition(*row.member, params));
    for (const BarRow& row : bars) row.box->setText(MemberBoxText(*row.member, params));

    params.NB = keptNB;
    EditNB->setText(QString::number(params.NB));
}

void TForm1::Sylvanor1() {
    // Shown and hidden only where a pass follows, so the repaint it causes is that pass's.
    cutNote->Follow(params);
    history.NoteChange(params, passRunner->seenRecipe());
    passRunner->Run(params, settings, PassGeometry(), Image1->devicePixelRatioF());
    // The repaint this asks for runs a pass of its own; never called from inside a paint.
    Image1->update();
    DescribeShownTree();
}

void TForm1::DescribeShownTree() { Image1->Describe(TreeDescription(TreeRecipe().params)); }

WindowGeometry TForm1::PassGeometry() const {
    const QSize outer = ContentOuterSize();
    return WindowGeometry{outer.width(), outer.height(), static_cast<float>(Image1->width()),
                          static_cast<float>(Image1->height())};
}

void TForm1::FormPaint() {
    passRunner->Paint(params, settings, PassGeometry(), Image1->devicePixelRatioF());
}

const QImage& TForm1::TreeBitmap() { return passRunner->Image(1); }

const QImage& TForm1::ShownPicture(double ratio) { return passRunner->ShownImage(ratio); }

void TForm1::SetWind(bool on) {
    wind->SetOn(on);
    passRunner->SetWind(on);
}

void TForm1::ShowBusy(bool busy) {
    if (busy)
        Image1->setCursor(Qt::BusyCursor);
    else
        Image1->unsetCursor();
    busyBar->Follow(busy ? std::function<double()>([this] { return passRunner->Progress(); })
                         : std::function<double()>());
}

void TForm1::FormClose() {
    SettingsStore store;
    WriteClosingState(store, WindowPlacement{x(), y(), OuterWidth(), OuterHeight()}, params);
    if (const std::optional<WriteFailure>& failure = store.writeFailure()) {
        TellSettingsNotSaved(this, UnsavedSettings::Window, store.fileName(), *failure);
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!warningsShown) {
        warningsShown = true;
        FollowScreenOf(windowHandle());
        frameAdjustPending = true;
        AdjustForFrame();  // some platforms know the frame at once, others tell it later
        // After the window is up, and without blocking: the event loop (or a test) goes on.
        if (!startupWarnings.isEmpty()) QTimer::singleShot(0, this, &TForm1::ShowStartupWarnings);
    }
}

void TForm1::ShowStartupWarnings() {
    QMessageBox* box =
        NewMessageBox(this, QMessageBox::Warning,
                      tr("保存された設定の一部をそのまま使えませんでした。") +
                          QStringLiteral("\n\n") + startupWarnings.join(QLatin1Char('\n')),
                      QMessageBox::Ok, QStringLiteral("StartupWarnings"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
