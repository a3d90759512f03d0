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
#include <QScrollArea>
#include <algorithm>
#include <cmath>

#include "app/busy_bar.h"
#include "app/clickable_image.h"
#include "app/cut_note.h"
#include "app/main_window.h"
#include "app/pass_runner.h"
#include "app/track_bar.h"
#include "app/tree_description.h"
#include "app/tree_icon.h"
#include "app/tree_image.h"
#include "forms/rounded_button.h"
#include "tree/member_table.h"
#include "tree/presets.h"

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

/// The size of text the panel's places were made for.
constexpr qreal kDesignPointSize = 9;

/// The smallest a text of the panel is set to fit its place: 85% of the size the places were
/// made for, or of the application's font where that is smaller still.
qreal SmallestPointSize(const QFont& font) {
    return std::min(font.pointSizeF(), kDesignPointSize) * 0.85;
}

/// Takes the size its text needs. The panel's places are fixed and a translation may be longer
/// than the text they were made for, and a large or bold application font wider and higher: a
/// text wider than the room the design leaves it before its neighbour, or higher than the
/// distance to the next line, is set smaller, rather than run into that neighbour or be cut.
void FitInto(QWidget* w, int room, int lineHeight) {
    w->adjustSize();
    QFont font = w->font();
    const qreal smallest = SmallestPointSize(font);
    // The text's line stands about the middle of the control, which may be higher than it.
    const auto lineEnd = [&] {
        const int line = QFontMetrics(font).height();
        return (w->sizeHint().height() - 1) / 2 - line / 2 + line;
    };
    while ((w->sizeHint().width() > room || lineEnd() > lineHeight) && smallest > 0 &&
           font.pointSizeF() > smallest) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        w->setFont(font);
        w->adjustSize();
    }
}

/// The same for a button's text within its fixed size, `padding` pixels beside the text.
void FitButtonText(QPushButton* button, int padding) {
    QFont font = button->font();
    const qreal smallest = SmallestPointSize(font);
    const auto fits = [&] {
        const QFontMetrics metrics(font);
        return metrics.horizontalAdvance(button->text()) + padding <= button->width() &&
               metrics.height() <= button->height();
    };
    while (!fits() && smallest > 0 && font.pointSizeF() > smallest) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        button->setFont(font);
    }
}

/// A label at its place, its text whole within `room` pixels and lines `lineHeight` apart.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int room,
                  int lineHeight = 25) {
    auto* label = Named(new QLabel(text, parent), name);
    label->move(x, y);
    FitInto(label, room, lineHeight);
    return label;
}

/// A value box only displays: read-only, right-aligned, never focused. A screen reader names it
/// by what it shows. Its font holds `widest`, the longest value it shows, whole.
QLineEdit* MakeValueBox(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                        int h, const QString& accessibleName, const QString& widest) {
    auto* edit = Named(new QLineEdit(text, parent), name);
    edit->setAccessibleName(accessibleName);
    QFont font = edit->font();
    const qreal smallest = SmallestPointSize(font);
    const auto fits = [&] {
        // The frame and the text's margins take 3 pixels a side.
        const QFontMetrics metrics(font);
        return metrics.horizontalAdvance(widest) + 6 <= w && metrics.height() + 4 <= h;
    };
    while (!fits() && smallest > 0 && font.pointSizeF() > smallest) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        edit->setFont(font);
    }
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setGeometry(x, y, w, h);
    return edit;
}

/// A track bar whose range is the one the member table gives its member ("TrackBarTW" shows
/// TW), at its designed place and value. The label beside it stands for it: a screen reader
/// names the bar by the label's text.
TrackBar* MakeTrackBar(QWidget* parent, const char* name, int x, int y, int value, QLabel* label) {
    auto* bar = Named(new TrackBar(parent), name);
    label->setBuddy(bar);
    bar->setAccessibleName(label->text());
    const MemberInfo* member = FindMember(std::string_view(name).substr(8));
    bar->setRange(member->low, member->high);
    bar->setValue(value);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setGeometry(x, y, 126, 19);
    return bar;
}

/// A check box or radio button at its place, its text whole within `room` pixels.
template <typename B>
B* MakeToggle(QWidget* parent, const char* name, const QString& text, int x, int y, int room) {
    auto* button = Named(new B(text, parent), name);
    button->move(x, y);
    FitInto(button, room, 20);  // the rows of toggles stand 20 pixels apart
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
    // A rounded button's sheet pads its text by 10 pixels a side within a border.
    FitButtonText(button, rounded ? 22 : 8);
    return button;
}

/// A group of radio buttons, each with the value of the member it sets as its id.
QButtonGroup* Group(QObject* owner,
                    std::initializer_list<std::pair<QRadioButton*, int32_t>> buttons) {
    auto* group = new QButtonGroup(owner);
    group->setExclusive(true);
    for (const auto& [button, value] : buttons) group->addButton(button, value);
    return group;
}

}  // namespace

void TForm1::BuildPanel() {
    // The scroll area shows its content whole wherever the screen holds the smallest window; it
    // scrolls only on a smaller one (see FitContentToScreen).
    ClientScroll = Named(new QScrollArea(this), "ClientScroll");
    ClientScroll->setFrameShape(QFrame::NoFrame);
    ClientScroll->setWidgetResizable(true);
    ClientScroll->setFocusPolicy(Qt::NoFocus);  // no stop of its own between the controls
    Client = Named(new QWidget, "Client");
    ClientScroll->setWidget(Client);
    setCentralWidget(ClientScroll);
    Image1 = Named(new TreeImage(Client), "Image1");
    Image1->setAccessibleName(tr("木の絵"));
    Image1->drawPass = [this] { FormPaint(); };
    Image1->picture = [this](double ratio) -> const QImage& { return ShownPicture(ratio); };
    Image1->fileDropped = [this](const QString& path) { OpenRecipeFrom(path); };
    busyBar = new BusyBar(Client);
    Panel2 = MakePanel(Client, "Panel2", 0, 0, kPanelWidth, kPanelHeight);
    cutNote = new CutNote(Panel2);
    QWidget* p = Panel2;

    Image2 = Named(new ClickableImage(p), "Image2");
    // Drawn for the densest screen, so the icon is as sharp as the panel's text.
    const int ratio = static_cast<int>(std::ceil(qApp->devicePixelRatio()));
    QPixmap icon = TreeIcon(32 * ratio);
    icon.setDevicePixelRatio(ratio);
    Image2->setPixmap(icon);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setGeometry(8, 8, 33, 33);
    Image2->setAccessibleName(tr("Sylvanor について"));

    Label1 = MakeLabel(p, "Label1", tr("幹の太さ"), 50, 10, 126);
    Label2 = MakeLabel(p, "Label2", tr("幹の長さ"), 50, 35, 126);
    Label3 = MakeLabel(p, "Label3", tr("左右の枝の長さ(%)"), 50, 60, 126);
    Label4 = MakeLabel(p, "Label4", tr("次の枝の角度"), 50, 85, 126);
    Label5 = MakeLabel(p, "Label5", tr("次の角度の変化(%)"), 50, 110, 126);
    Label6 = MakeLabel(p, "Label6", tr("真ん中の枝長(%)"), 50, 135, 126);

    EditTW = MakeValueBox(p, "EditTW", QStringLiteral("20"), 180, 7, 37, 22, Label1->text(),
                          QStringLiteral("60"));
    EditTL = MakeValueBox(p, "EditTL", QStringLiteral("120"), 180, 32, 37, 22, Label2->text(),
                          QStringLiteral("400"));
    EditBL = MakeValueBox(p, "EditBL", QStringLiteral("75"), 180, 57, 37, 22, Label3->text(),
                          QStringLiteral("150"));
    EditBW = MakeValueBox(p, "EditBW", QStringLiteral("30"), 180, 82, 37, 22, Label4->text(),
                          QStringLiteral("150"));
    EditGR = MakeValueBox(p, "EditGR", QStringLiteral("92.0"), 180, 107, 37, 22, Label5->text(),
                          QStringLiteral("99.9"));
    EditCBL = MakeValueBox(p, "EditCBL", QStringLiteral("115"), 180, 132, 37, 22, Label6->text(),
                           QStringLiteral("300"));

    TrackBarTW = MakeTrackBar(p, "TrackBarTW", 222, 10, 20, Label1);
    TrackBarTL = MakeTrackBar(p, "TrackBarTL", 222, 35, 120, Label2);
    TrackBarBL = MakeTrackBar(p, "TrackBarBL", 222, 60, 75, Label3);
    TrackBarBW = MakeTrackBar(p, "TrackBarBW", 222, 85, 30, Label4);
    TrackBarGR = MakeTrackBar(p, "TrackBarGR", 222, 110, 920, Label5);
    TrackBarCBL = MakeTrackBar(p, "TrackBarCBL", 222, 135, 115, Label6);
    for (const MemberInfo& member : MemberTable()) {
        if (member.control != MemberInfo::Control::TrackBar) continue;
        const QString name = QString::fromLatin1(member.name);
        bars.push_back({p->findChild<TrackBar*>("TrackBar" + name),
                        p->findChild<QLineEdit*>("Edit" + name), &member});
    }

    Panel1 = MakePanel(p, "Panel1", 356, 8, 141, 45);
    Panel1->setAccessibleName(tr("葉と花"));
    RadioButtonLF = MakeToggle<QRadioButton>(Panel1, "RadioButtonLF", tr("緑葉"), 1, 3, 71);
    RadioButtonLF2 = MakeToggle<QRadioButton>(Panel1, "RadioButtonLF2", tr("紅葉"), 72, 3, 68);
    RadioButtonFW = MakeToggle<QRadioButton>(Panel1, "RadioButtonFW", tr("花"), 1, 23, 72);
    CheckBoxLFOn = MakeToggle<QCheckBox>(Panel1, "CheckBoxLFOn", tr("付ける"), 73, 23, 67);

    CheckBoxBLV = MakeToggle<QCheckBox>(p, "CheckBoxBLV", tr("長さのゆらぎ"), 353, 56, 105);
    CheckBoxBWV = MakeToggle<QCheckBox>(p, "CheckBoxBWV", tr("広がりのゆらぎ"), 353, 76, 105);
    CheckBoxRD = MakeToggle<QCheckBox>(p, "CheckBoxRD", tr("時々枝が折れる"), 460, 56, 133);
    CheckBoxWB = MakeToggle<QCheckBox>(p, "CheckBoxWB", tr("枝がくねる"), 460, 76, 134);

    Panel3 = MakePanel(p, "Panel3", 356, 99, 232, 24);
    Panel3->setAccessibleName(tr("枝の分かれ方"));
    RadioButton2Div = MakeToggle<QRadioButton>(Panel3, "RadioButton2Div", tr("枝2本"), 3, 3, 67);
    RadioButton3Div = MakeToggle<QRadioButton>(Panel3, "RadioButton3Div", tr("枝3本"), 72, 3, 68);
    RadioButtonLR = MakeToggle<QRadioButton>(Panel3, "RadioButtonLR", tr("左右交互"), 142, 3, 86);

    Panel4 = MakePanel(p, "Panel4", 356, 130, 232, 24);
    Panel4->setAccessibleName(tr("枝の向き"));
    RadioButtonUp = MakeToggle<QRadioButton>(Panel4, "RadioButtonUp", tr("枝上向き"), 3, 3, 81);
    RadioButtonDown = MakeToggle<QRadioButton>(Panel4, "RadioButtonDown", tr("下向き"), 86, 3, 72);
    RadioButtonNorm = MakeToggle<QRadioButton>(Panel4, "RadioButtonNorm", tr("普通"), 160, 3, 70);

    // Their texts are short to fit the panel; what each does is told on pointing at it.
    RadioButton2Div->setToolTip(tr("分かれ目ごとに枝を2本出します"));
    RadioButton3Div->setToolTip(tr("分かれ目ごとに枝を3本出します"));
    RadioButtonLR->setToolTip(tr("分かれ目ごとに枝を1本、左右交互に出します"));
    RadioButtonUp->setToolTip(tr("枝を上に曲げます"));
    RadioButtonDown->setToolTip(tr("枝を下に曲げます"));
    RadioButtonNorm->setToolTip(tr("枝を曲げません"));

    LeafGroup = Group(this, {{RadioButtonLF, 1}, {RadioButtonLF2, 3}, {RadioButtonFW, 2}});
    DivisionGroup = Group(this, {{RadioButton2Div, 2}, {RadioButton3Div, 3}, {RadioButtonLR, 1}});
    DirectionGroup = Group(this, {{RadioButtonUp, 1}, {RadioButtonDown, 2}, {RadioButtonNorm, 0}});

    EditNB = MakeValueBox(p, "EditNB", QStringLiteral("0"), 502, 17, 33, 22, tr("段数"),
                          QStringLiteral("20"));
    // The three tree buttons keep keyboard focus, so the tree can be grown from the keyboard.
    CornerButtonDraw =
        MakeButton(p, "CornerButtonDraw", tr("枝を増やす"), 542, 5, 113, 24, true, true);
    CornerButtonBack =
        MakeButton(p, "CornerButtonBack", tr("枝を減らす"), 542, 32, 113, 24, true, true);
    CornerButtonRedraw =
        MakeButton(p, "CornerButtonRedraw", tr("書き直す"), 660, 18, 70, 22, true, true);

    Label7 = MakeLabel(p, "Label7", tr("プリセット："), 595, 65, 140, 17);
    Button1 = MakeButton(p, "Button1", tr("A"), 600, 82, 28, 22, false);
    Button2 = MakeButton(p, "Button2", tr("B"), 632, 82, 28, 22, false);
    Button3 = MakeButton(p, "Button3", tr("C"), 664, 82, 28, 22, false);
    Button4 = MakeButton(p, "Button4", tr("D"), 696, 82, 28, 22, false);
    // A letter says nothing of the tree it gives: its name and tip tell that.
    const char letters[] = {'A', 'B', 'C', 'D'};
    QPushButton* presets[] = {Button1, Button2, Button3, Button4};
    for (int i = 0; i < 4; ++i) {
        presets[i]->setAccessibleName(tr("プリセット %1").arg(presets[i]->text()));
        presets[i]->setAccessibleDescription(TreeDescription(Preset(letters[i])));
        presets[i]->setToolTip(presets[i]->accessibleDescription());
    }
    Label7->setBuddy(Button1);
    Label8 = MakeLabel(p, "Label8", tr("ユーザ設定："), 594, 114, 141, 17);
    CornerButtonOption =
        MakeButton(p, "CornerButtonOption", tr("保存／読み込み"), 602, 131, 120, 22, false, true);
    Label8->setBuddy(CornerButtonOption);
}

void TForm1::ConnectHandlers() {
    connect(TrackBarTW, &TrackBar::positionChanged, this, &TForm1::TrackBarTWChange);
    connect(TrackBarTL, &TrackBar::positionChanged, this, &TForm1::TrackBarTLChange);
    connect(TrackBarBL, &TrackBar::positionChanged, this, &TForm1::TrackBarBLChange);
    connect(TrackBarBW, &TrackBar::positionChanged, this, &TForm1::TrackBarBWChange);
    connect(TrackBarGR, &TrackBar::positionChanged, this, &TForm1::TrackBarGRChange);
    connect(TrackBarCBL, &TrackBar::positionChanged, this, &TForm1::TrackBarCBLChange);
    // A drag of a bar is one step to take back, however many positions it passes.
    for (const BarRow& row : bars) {
        connect(row.bar, &QSlider::sliderPressed, this, [this] { history.DragStarted(); });
        connect(row.bar, &QSlider::sliderReleased, this, [this] { history.DragEnded(); });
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
