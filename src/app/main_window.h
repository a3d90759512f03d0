// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the tree image above, the parameter panel below. The members of the tree
// parameters and appearance settings are the truth; the controls mirror them.
//
// How the pieces fit: every handler writes one member from its control and calls Sylvanor1,
// which runs a drawing pass and asks the image to repaint. The image's paint handler (FormPaint)
// runs a pass of its own before it shows the picture, so every repaint draws the tree anew.
// SetController moves the controls with NB held at 0, so the passes their handlers ask for stay
// blank; its callers draw once afterwards. PassRunner decides where a pass runs and what a paint
// shows (ShownState); UndoHistory decides what one step to take back is.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "app/undo_history.h"
#include "tree/application_settings.h"
#include "tree/member_table.h"
#include "tree/tree_drawing.h"
#include "tree/tree_parameters.h"

class QButtonGroup;
class QCheckBox;
class QCloseEvent;
class QFrame;
class QImage;
class QLabel;
class QLineEdit;
class QMoveEvent;
class QPushButton;
class QRadioButton;
class QResizeEvent;
class QScrollArea;
class QShowEvent;
class QWheelEvent;
class QWindow;
class ClickableImage;
class BusyBar;
class CutNote;
class PanelKeyboard;
class PassRunner;
class SwayClock;
class TrackBar;
class TreeImage;
class TreeMenu;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    /// Builds the controls from their design, then runs FormCreate: restores the geometry,
    /// reads every setting, lays out, puts the parameters into the controls and draws.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    /// Puts the tree parameters into the controls, holding NB at 0 meanwhile so that the
    /// drawings the controls' handlers ask for stay blank. Does not draw.
    void SetController();
    /// One full drawing pass; then the image is repainted (which draws anew). A pass of ordinary
    /// cost is worked out when it returns; a costly one is worked out aside while the window
    /// stays responsive and shows the last finished picture (see PassRunner).
    void Sylvanor1();
    /// The tree bitmap of the last finished pass, the picture shown: (outer width - 4) x (outer
    /// height - 198) as at that pass, rasterised when first read. Never waits for a pass aside.
    const QImage& TreeBitmap();

    /// Runs the passes and keeps the picture shown with its recipe.
    PassRunner* Passes() const { return passRunner; }

    /// Takes the last change of the tree parameters back (every handler, preset, growth,
    /// wheel and slot read is one; a slider drag is one; a redraw is none), restoring the
    /// parameters, the controls and the very picture that was shown before it.
    void Undo();
    /// Does again what Undo took back.
    void Redo();
    bool CanUndo() const { return history.CanUndo(); }
    bool CanRedo() const { return history.CanRedo(); }

    /// While on, every pass starts from the generator state of the picture shown now, so
    /// changes of thickness, length or colours keep the tree's fluctuations. Off at start-up.
    void SetSteadyShape(bool on);
    bool SteadyShape() const;

    /// While on, the tree sways in the wind: the picture shown is moved frame by frame, never
    /// worked out again, and every change of the tree runs its passes as ever and sways on.
    void SetWind(bool on);
    /// The wind's clock: its switch, strength and loop.
    SwayClock* Wind() const { return wind; }

    /// Puts the parameters and appearance of a recipe into the window and shows the very tree
    /// it describes, at the window's own size; the step can be undone.
    void OpenRecipe(const PassRecipe& recipe);
    /// Opens the recipe a picture file holds; one that holds none, or a bad one, is refused
    /// with a message and changes nothing. Returns whether it was opened.
    bool OpenRecipeFrom(const QString& path);
    /// Why the window cannot hold these parameters (a value outside what its panel offers,
    /// named with the panel's range), or the empty text.
    QString OutsideThePanel(const TreeParameters& p) const;
    /// Asks for a picture and opens its recipe.
    void OpenRecipeFile();

    /// The recipe of TreeBitmap's picture (the last finished pass).
    const PassRecipe& TreeRecipe() const;
    /// Copies the tree picture to the clipboard.
    void CopyPicture();
    /// Asks where, then saves the tree as an image or SVG, `scale` times as large (drawn
    /// again at that size, not enlarged), on white or transparent, its recipe inside.
    void SaveTree(int scale, bool transparent);
    /// The same without asking; returns the empty text or what went wrong, in the window's
    /// language.
    QString SaveTreeAs(const QString& path, int scale, bool transparent);

    TreeParameters params;         ///< the shape parameters and options the panel edits
    ApplicationSettings settings;  ///< MaxNB, LeafSize, DrawRange and the colours
    QString TreeName;              ///< the slot name going into and out of the naming dialog
    QString SaveTreeMemNum;        ///< the key prefix of the slot being saved ("Memory1" ...)

    /// Opens the save/load window; set by whoever provides that window. Empty: the button
    /// does nothing.
    std::function<void()> openSaveLoadWindow;

    /// What start-up could not read as stored (a colour text that does not convert, a damaged
    /// settings file). Shown once in a warning box after the window first opens.
    QStringList startupWarnings;

    // The parameter panel. Every control carries its name as its objectName.
    QScrollArea* ClientScroll;  ///< scrolls Client only on a screen too small for the window
    QWidget* Client;
    TreeImage* Image1;
    QFrame* Panel2;
    ClickableImage* Image2;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLineEdit* EditTW;
    QLineEdit* EditTL;
    QLineEdit* EditBL;
    QLineEdit* EditBW;
    QLineEdit* EditGR;
    QLineEdit* EditCBL;
    TrackBar* TrackBarTW;
    TrackBar* TrackBarTL;
    TrackBar* TrackBarBL;
    TrackBar* TrackBarBW;
    TrackBar* TrackBarGR;
    TrackBar* TrackBarCBL;
    QFrame* Panel1;
    QRadioButton* RadioButtonLF;
    QRadioButton* RadioButtonLF2;
    QRadioButton* RadioButtonFW;
    QCheckBox* CheckBoxLFOn;
    QCheckBox* CheckBoxBLV;
    QCheckBox* CheckBoxBWV;
    QCheckBox* CheckBoxRD;
    QCheckBox* CheckBoxWB;
    QFrame* Panel3;
    QRadioButton* RadioButton2Div;
    QRadioButton* RadioButton3Div;
    QRadioButton* RadioButtonLR;
    QFrame* Panel4;
    QRadioButton* RadioButtonUp;
    QRadioButton* RadioButtonDown;
    QRadioButton* RadioButtonNorm;
    QLineEdit* EditNB;
    QPushButton* CornerButtonDraw;
    QPushButton* CornerButtonBack;
    QPushButton* CornerButtonRedraw;
    QLabel* Label7;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QLabel* Label8;
    QPushButton* CornerButtonOption;
    QButtonGroup* LeafGroup;       ///< kind of leaf: one checked at most
    QButtonGroup* DivisionGroup;   ///< division
    QButtonGroup* DirectionGroup;  ///< direction bias

public slots:
    void TrackBarTWChange();
    void TrackBarTLChange();
    void TrackBarBLChange();
    void TrackBarBWChange();
    void TrackBarGRChange();
    void TrackBarCBLChange();
    void RadioButtonLFChange();
    void RadioButtonFWChange();
    void RadioButtonLF2Change();
    void RadioButtonLRChange();
    void RadioButton2DivChange();
    void RadioButton3DivChange();
    void RadioButtonNormChange();
    void RadioButtonUpChange();
    void RadioButtonDownChange();
    void CheckBoxLFOnChange();
    void CheckBoxBLVChange();
    void CheckBoxBWVChange();
    void CheckBoxRDChange();
    void CheckBoxWBChange();
    void Button1Click();  ///< preset A
    void Button2Click();  ///< preset B
    void Button3Click();  ///< preset C
    void Button4Click();  ///< preset D
    /// The about message; waits until it is dismissed. Draws nothing.
    void Image2Click();
    void CornerButtonDrawClick();    ///< grow one level, up to the limit
    void CornerButtonBackClick();    ///< shrink one level, down to none
    void CornerButtonRedrawClick();  ///< draw again; random options give a new tree
    void CornerButtonOptionClick();  ///< opens the save/load window through openSaveLoadWindow

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    /// Builds every control at its designed place, size, range, value and text.
    void BuildPanel();
    /// A track bar of the panel, its value box and the member they show, for every track-bar
    /// member of the member table.
    struct BarRow {
        TrackBar* bar;
        QLineEdit* box;
        const MemberInfo* member;
    };
    std::vector<BarRow> bars;
    /// A track bar's handler: its member takes the position, its box shows it, and the tree is
    /// drawn.
    void BarMoved(TrackBar* bar);
    /// Connects each control's change or click signal to its handler.
    void ConnectHandlers();
    void FormCreate();
    /// Writes the geometry and the tree parameters. A file the system refuses (a full disk)
    /// is told in an error box naming it and the reason; the file keeps what it had.
    void FormClose();
    /// Lays the panel and the image out for the current client size and springs the window
    /// back to its minimum outer size, laid out for that size. Draws nothing.
    void FormResize();
    /// The panel centred 4 pixels above the bottom of the client area, the image over the
    /// rest.
    void LayOut();
    /// Grow or shrink by one step for a wheel turn, whatever its size.
    void FormMouseWheel(int WheelDelta);
    /// Makes a wheel turn over any control of the window (a track bar would take it to move
    /// itself) grow or shrink the tree like a turn over the window itself.
    void RouteWheelToGrowth();
    /// The image's paint handler: one pass, nothing else, unless the picture there is to be
    /// shown as it is (taken back, opened, or finished aside: see ShownState).
    void FormPaint();
    /// What the image shows at a device pixel ratio: the picture of the last finished pass, in
    /// the wind when it blows.
    const QImage& ShownPicture(double ratio);
    /// While passes are worked out aside: a busy cursor over the tree and a thin bar along its
    /// lower edge showing how far they have come.
    void ShowBusy(bool busy);
    /// Assigns all fifteen parameters, puts them into the controls and draws once.
    void ApplyPreset(const TreeParameters& preset);
    /// Tells a screen reader what the picture shown holds, once its pass has finished.
    void DescribeShownTree();
    /// Shows startupWarnings once, without blocking.
    void ShowStartupWarnings();

    /// The window's outer size: frame included where the windowing system draws one.
    int OuterWidth() const;
    int OuterHeight() const;
    /// The outer size the content is laid out and drawn for: the window's own, or on a screen
    /// too small for the smallest window, the size of the scrolled content with the frame.
    QSize ContentOuterSize() const;
    /// The smallest outer size the window keeps: 800 x 600, or the available area of its
    /// screen where that is smaller.
    QSize SmallestOuterSize() const;
    /// Whether the screen is too small and the content scrolls in the window.
    bool ContentScrolls() const;
    /// Gives the content the smallest window's size where the screen is too small for it.
    void FitContentToScreen();
    /// The available area of the window's screen, or of the screen at `at` before it has one.
    QRect AvailableArea(const QPoint& at) const;
    /// A frame to open at, within the available area where the screen is too small for the
    /// smallest window; any other frame as it is.
    QRect FrameOnScreen(const QRect& frame) const;
    /// Keeps the focused control in view while the content scrolls.
    void FollowScreen();
    /// Lays the window out again when it moves to another screen.
    void FollowScreenOf(QWindow* window);
    /// Resizes so that the outer size becomes w x h, the frame as far as it is known.
    void SetOuterSize(int w, int h);
    /// Once the windowing system has told the frame, makes the outer size the one asked for
    /// at start-up.
    void AdjustForFrame();

    /// The window's geometry as a pass reads it.
    WindowGeometry PassGeometry() const;
    /// Puts a step's parameters into the panel and shows its picture.
    void Restore(const HistoryStep& step);
    /// The parameters and the picture the user sees now.
    HistoryStep Current() const;

    PassRunner* passRunner;
    TreeMenu* treeMenu = nullptr;
    PanelKeyboard* panelKeyboard = nullptr;
    SwayClock* wind = nullptr;
    BusyBar* busyBar = nullptr;
    CutNote* cutNote = nullptr;
    UndoHistory history;
    QSize outerSizeAsked;             ///< from start-up, until the frame is known
    bool frameAdjustPending = false;  ///< the frame may become known only after showing
    bool warningsShown = false;
};

/// The about message: two lines joined by CR LF, framed by ideographic spaces.
QString AboutMessage();

/// The one main window, created at start.
extern TForm1* Form1;
