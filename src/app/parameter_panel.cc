// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter panel's design: every control at its place with its range, its value before
// start-up and its text, and the wiring of each control to its handler.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "app/busy_bar.h"
#include "app/clickable_image.h"
#include "app/main_window.h"
#include "app/pass_runner.h"
#include "app/track_bar.h"
#include "app/tree_icon.h"
#include "app/tree_image.h"
#include "forms/rounded_button.h"

namespace {

constexpr int kPanelWidth = 737;
constexpr int kPanelHeight = 161;

template <typename W>
W* Named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QFrame* MakePanel(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* panel = Named(new QFrame(parent), name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(x, y, w, h);
    return panel;
}

/// Labels take the size their text needs, so every text shows whole.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* label = Named(new QLabel(text, parent), name);
    label->move(x, y);
    label->adjustSize();
    return label;
}

/// A value box only displays: read-only, right-aligned, never focused.
QLineEdit* MakeValueBox(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                        int h) {
    auto* edit = Named(new QLineEdit(text, parent), name);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setGeometry(x, y, w, h);
    return edit;
}

TrackBar* MakeTrackBar(QWidget* parent, const char* name, int x, int y, int min, int max,
                       int value) {
    auto* bar = Named(new TrackBar(parent), name);
    bar->setRange(min, max);
    bar->setValue(value);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setGeometry(x, y, 126, 19);
    return bar;
}

template <typename B>
B* MakeToggle(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* button = Named(new B(text, parent), name);
    button->move(x, y);
    button->adjustSize();
    return button;
}

/// A rounded button looks like the rounded buttons of the small windows.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                        int h, bool takesFocus, bool rounded = false) {
    QPushButton* button =
        rounded ? NewRoundedButton(QString::fromLatin1(name), text, QRect(x, y, w, h), parent)
                : Named(new QPushButton(text, parent), name);
    button->setGeometry(x, y, w, h);
    button->setAutoDefault(false);
    if (!takesFocus) button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QButtonGroup* Group(QObject* owner, std::initializer_list<QRadioButton*> buttons) {
    auto* group = new QButtonGroup(owner);
    group->setExclusive(true);
    for (QRadioButton* b : buttons) group->addButton(b);
    return group;
}

}  // namespace

void TForm1::BuildPanel() {
    Client = Named(new QWidget(this), "Client");
    setCentralWidget(Client);
    Image1 = Named(new TreeImage(Client), "Image1");
    Image1->drawPass = [this] { FormPaint(); };
    Image1->picture = [this](double ratio) -> const QImage& {
        return passRunner->ShownImage(ratio);
    };
    Image1->fileDropped = [this](const QString& path) { OpenRecipeFrom(path); };
    busyBar = new BusyBar(Client);
    Panel2 = MakePanel(Client, "Panel2", 0, 0, kPanelWidth, kPanelHeight);
    QWidget* p = Panel2;

    Image2 = Named(new ClickableImage(p), "Image2");
    // Drawn for the densest screen, so the icon is as sharp as the panel's text.
    const int ratio = static_cast<int>(std::ceil(qApp->devicePixelRatio()));
    QPixmap icon = TreeIcon(32 * ratio);
    icon.setDevicePixelRatio(ratio);
    Image2->setPixmap(icon);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setGeometry(8, 8, 33, 33);

    Label1 = MakeLabel(p, "Label1", QStringLiteral("幹の太さ"), 50, 10);
    Label2 = MakeLabel(p, "Label2", QStringLiteral("幹の長さ"), 50, 35);
    Label3 = MakeLabel(p, "Label3", QStringLiteral("左右の枝の長さ(%)"), 50, 60);
    Label4 = MakeLabel(p, "Label4", QStringLiteral("次の枝の角度"), 50, 85);
    Label5 = MakeLabel(p, "Label5", QStringLiteral("次の角度の変化(%)"), 50, 110);
    Label6 = MakeLabel(p, "Label6", QStringLiteral("真ん中の枝長(%)"), 50, 135);

    EditTW = MakeValueBox(p, "EditTW", QStringLiteral("20"), 180, 7, 37, 22);
    EditTL = MakeValueBox(p, "EditTL", QStringLiteral("120"), 180, 32, 37, 22);
    EditBL = MakeValueBox(p, "EditBL", QStringLiteral("75"), 180, 57, 37, 22);
    EditBW = MakeValueBox(p, "EditBW", QStringLiteral("30"), 180, 82, 37, 22);
    EditGR = MakeValueBox(p, "EditGR", QStringLiteral("92.0"), 180, 107, 37, 22);
    EditCBL = MakeValueBox(p, "EditCBL", QStringLiteral("115"), 180, 132, 37, 22);

    TrackBarTW = MakeTrackBar(p, "TrackBarTW", 222, 10, 1, 60, 20);
    TrackBarTL = MakeTrackBar(p, "TrackBarTL", 222, 35, 3, 400, 120);
    TrackBarBL = MakeTrackBar(p, "TrackBarBL", 222, 60, 10, 150, 75);
    TrackBarBW = MakeTrackBar(p, "TrackBarBW", 222, 85, 1, 150, 30);
    TrackBarGR = MakeTrackBar(p, "TrackBarGR", 222, 110, 500, 1500, 920);
    TrackBarCBL = MakeTrackBar(p, "TrackBarCBL", 222, 135, 10, 300, 115);

    Panel1 = MakePanel(p, "Panel1", 356, 8, 141, 45);
    RadioButtonLF = MakeToggle<QRadioButton>(Panel1, "RadioButtonLF", QStringLiteral("緑葉"), 1, 3);
    RadioButtonLF2 =
        MakeToggle<QRadioButton>(Panel1, "RadioButtonLF2", QStringLiteral("紅葉"), 72, 3);
    RadioButtonFW = MakeToggle<QRadioButton>(Panel1, "RadioButtonFW", QStringLiteral("花"), 1, 23);
    CheckBoxLFOn = MakeToggle<QCheckBox>(Panel1, "CheckBoxLFOn", QStringLiteral("付ける"), 73, 23);

    CheckBoxBLV = MakeToggle<QCheckBox>(p, "CheckBoxBLV", QStringLiteral("長さのゆらぎ"), 353, 56);
    CheckBoxBWV =
        MakeToggle<QCheckBox>(p, "CheckBoxBWV", QStringLiteral("広がりのゆらぎ"), 353, 76);
    CheckBoxRD = MakeToggle<QCheckBox>(p, "CheckBoxRD", QStringLiteral("時々枝が折れる"), 460, 56);
    CheckBoxWB = MakeToggle<QCheckBox>(p, "CheckBoxWB", QStringLiteral("枝がくねる"), 460, 76);

    Panel3 = MakePanel(p, "Panel3", 356, 99, 232, 24);
    RadioButton2Div =
        MakeToggle<QRadioButton>(Panel3, "RadioButton2Div", QStringLiteral("枝2本"), 3, 3);
    RadioButton3Div =
        MakeToggle<QRadioButton>(Panel3, "RadioButton3Div", QStringLiteral("枝3本"), 72, 3);
    RadioButtonLR =
        MakeToggle<QRadioButton>(Panel3, "RadioButtonLR", QStringLiteral("左右交互"), 142, 3);

    Panel4 = MakePanel(p, "Panel4", 356, 130, 232, 24);
    RadioButtonUp =
        MakeToggle<QRadioButton>(Panel4, "RadioButtonUp", QStringLiteral("枝上向き"), 3, 3);
    RadioButtonDown =
        MakeToggle<QRadioButton>(Panel4, "RadioButtonDown", QStringLiteral("下向き"), 86, 3);
    RadioButtonNorm =
        MakeToggle<QRadioButton>(Panel4, "RadioButtonNorm", QStringLiteral("普通"), 160, 3);

    LeafGroup = Group(this, {RadioButtonLF, RadioButtonLF2, RadioButtonFW});
    DivisionGroup = Group(this, {RadioButton2Div, RadioButton3Div, RadioButtonLR});
    DirectionGroup = Group(this, {RadioButtonUp, RadioButtonDown, RadioButtonNorm});

    EditNB = MakeValueBox(p, "EditNB", QStringLiteral("0"), 502, 17, 33, 22);
    // The three tree buttons keep keyboard focus, so the tree can be grown from the keyboard.
    CornerButtonDraw = MakeButton(p, "CornerButtonDraw", QStringLiteral("枝を増やす"), 542, 5, 113,
                                  24, true, true);
    CornerButtonBack = MakeButton(p, "CornerButtonBack", QStringLiteral("枝を減らす"), 542, 32, 113,
                                  24, true, true);
    CornerButtonRedraw = MakeButton(p, "CornerButtonRedraw", QStringLiteral("書き直す"), 660, 18,
                                    70, 22, true, true);

    Label7 = MakeLabel(p, "Label7", QStringLiteral("プリセット："), 595, 65);
    Button1 = MakeButton(p, "Button1", QStringLiteral("A"), 600, 82, 28, 22, false);
    Button2 = MakeButton(p, "Button2", QStringLiteral("B"), 632, 82, 28, 22, false);
    Button3 = MakeButton(p, "Button3", QStringLiteral("C"), 664, 82, 28, 22, false);
    Button4 = MakeButton(p, "Button4", QStringLiteral("D"), 696, 82, 28, 22, false);
    Label8 = MakeLabel(p, "Label8", QStringLiteral("ユーザ設定："), 594, 114);
    CornerButtonOption = MakeButton(p, "CornerButtonOption", QStringLiteral("保存／読み込み"), 602,
                                    131, 120, 22, false, true);
}

void TForm1::ConnectHandlers() {
    connect(TrackBarTW, &TrackBar::positionChanged, this, &TForm1::TrackBarTWChange);
    connect(TrackBarTL, &TrackBar::positionChanged, this, &TForm1::TrackBarTLChange);
    connect(TrackBarBL, &TrackBar::positionChanged, this, &TForm1::TrackBarBLChange);
    connect(TrackBarBW, &TrackBar::positionChanged, this, &TForm1::TrackBarBWChange);
    connect(TrackBarGR, &TrackBar::positionChanged, this, &TForm1::TrackBarGRChange);
    connect(TrackBarCBL, &TrackBar::positionChanged, this, &TForm1::TrackBarCBLChange);
    // A drag of a bar is one step to take back, however many positions it passes.
    for (TrackBar* bar :
         {TrackBarTW, TrackBarTL, TrackBarBL, TrackBarBW, TrackBarGR, TrackBarCBL}) {
        connect(bar, &QSlider::sliderPressed, this, [this] { history.DragStarted(); });
        connect(bar, &QSlider::sliderReleased, this, [this] { history.DragEnded(); });
    }

    // toggled fires for the button that gets checked and for the one its group unchecks.
    connect(RadioButtonLF, &QRadioButton::toggled, this, &TForm1::RadioButtonLFChange);
    connect(RadioButtonFW, &QRadioButton::toggled, this, &TForm1::RadioButtonFWChange);
    connect(RadioButtonLF2, &QRadioButton::toggled, this, &TForm1::RadioButtonLF2Change);
    connect(RadioButtonLR, &QRadioButton::toggled, this, &TForm1::RadioButtonLRChange);
    connect(RadioButton2Div, &QRadioButton::toggled, this, &TForm1::RadioButton2DivChange);
    connect(RadioButton3Div, &QRadioButton::toggled, this, &TForm1::RadioButton3DivChange);
    connect(RadioButtonNorm, &QRadioButton::toggled, this, &TForm1::RadioButtonNormChange);
    connect(RadioButtonUp, &QRadioButton::toggled, this, &TForm1::RadioButtonUpChange);
    connect(RadioButtonDown, &QRadioButton::toggled, this, &TForm1::RadioButtonDownChange);

    connect(CheckBoxLFOn, &QCheckBox::toggled, this, &TForm1::CheckBoxLFOnChange);
    connect(CheckBoxBLV, &QCheckBox::toggled, this, &TForm1::CheckBoxBLVChange);
    connect(CheckBoxBWV, &QCheckBox::toggled, this, &TForm1::CheckBoxBWVChange);
    connect(CheckBoxRD, &QCheckBox::toggled, this, &TForm1::CheckBoxRDChange);
    connect(CheckBoxWB, &QCheckBox::toggled, this, &TForm1::CheckBoxWBChange);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Image2, &ClickableImage::clicked, this, &TForm1::Image2Click);

    connect(CornerButtonDraw, &QPushButton::clicked, this, &TForm1::CornerButtonDrawClick);
    connect(CornerButtonBack, &QPushButton::clicked, this, &TForm1::CornerButtonBackClick);
    connect(CornerButtonRedraw, &QPushButton::clicked, this, &TForm1::CornerButtonRedrawClick);
    connect(CornerButtonOption, &QPushButton::clicked, this, &TForm1::CornerButtonOptionClick);

    RouteWheelToGrowth();
}
