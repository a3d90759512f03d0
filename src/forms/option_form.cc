// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/option_form.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "app/clickable_image.h"
#include "app/failure_text.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/settings_not_saved.h"
#include "app/tree_icon.h"
#include "export/image_file_writer.h"
#include "export/picture_formats.h"
#include "forms/fixed_window.h"
#include "forms/rounded_button.h"
#include "forms/save_data_form.h"
#include "store/settings_store.h"
#include "tree/recipe_text.h"

// The window that is open, if any; the destructor resets it only while it still points at the
// window being destroyed.
TOptionFrm* OptionFrm = nullptr;

namespace {

/// The format box offers the formats a bitmap is written in, each under its name, proposing
/// its first extension.
std::vector<const PictureFormat*> BoxFormats() {
    // Built anew on each call in the table's order, so the box's item index and this vector's
    // index match, both in the constructor and in ComboBox1Change.
    std::vector<const PictureFormat*> formats;
    for (const PictureFormat& f : PictureFormats())
        if (f.writeImage) formats.push_back(&f);
    return formats;
}

/// The box's item texts, for the translators; which formats it offers is the table's.
[[maybe_unused]] constexpr const char* kItemTexts[] = {
    QT_TRANSLATE_NOOP("TOptionFrm", "jpeg"), QT_TRANSLATE_NOOP("TOptionFrm", "tiff"),
    QT_TRANSLATE_NOOP("TOptionFrm", "gif"), QT_TRANSLATE_NOOP("TOptionFrm", "png"),
    QT_TRANSLATE_NOOP("TOptionFrm", "bmp")};

// The format's extension is appended after the dot: with an extension of png the proposed name is
// MyTree01.png.
const QString kProposedBaseName = QStringLiteral("MyTree01.");

/// "01" ... "10": the row number as the names and captions of the buttons carry it.
QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// With autoDefault off, a button that takes the focus does not also become the one that Enter
// presses.
QPushButton* NewButton(const QString& name, const QString& text, const QRect& place,
                       QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// The window is fixed at its design size first and its controls placed at design coordinates.
// FormCreate then sets the remaining texts, and GrowToHoldTexts runs last because it measures
// those texts.
TOptionFrm::TOptionFrm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("OptionFrm"));
    setWindowTitle(tr("Save your favorite trees"));
    MakeFixedWindow(*this, QSize(548, 377));

    Image1 = new ClickableImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(16, 8, 33, 33);
    Image1->setPixmap(TreeIcon());
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setAccessibleName(tr("Sylvanor について"));

    Label12 = new QLabel(this);
    Label12->setObjectName(QStringLiteral("Label12"));
    // Only placed here; FormCreate gives it its text and then its size.
    Label12->move(64, 16);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 48, 529, 281);
    Panel1->setFrameShape(QFrame::StyledPanel);

    // Row n lies 24·n pixels down Panel1: row 1 at 24, row 10 at 240, within the panel's 281.
    for (int n = 1; n <= kSlotCount; ++n) {
        const int i = n - 1;
        const int y = 24 * n;
        Label[i] = new QLabel(QString::number(n), Panel1);
        Label[i]->setObjectName(QStringLiteral("Label%1").arg(n));
        // The two-digit "10" starts 3 pixels further left than the single digits.
        Label[i]->move(n == 10 ? 8 : 11, y + 3);
        Label[i]->adjustSize();
        // The object names end in the same two digits as the captions, ButtonW01 to ButtonW10;
        // GrowToHoldTexts scales only controls that have a name.
        ButtonW[i] = NewButton(QStringLiteral("ButtonW") + TwoDigits(n),
                               tr("Save %1").arg(TwoDigits(n)), QRect(32, y, 80, 22), Panel1);
        ButtonR[i] = NewButton(QStringLiteral("ButtonR") + TwoDigits(n),
                               tr("Read %1").arg(TwoDigits(n)), QRect(128, y, 80, 22), Panel1);
        Edit[i] = new QLineEdit(Panel1);
        Edit[i]->setObjectName(QStringLiteral("Edit") + TwoDigits(n));
        Edit[i]->setGeometry(224, y, 230, 22);
        // A name box changes only by SaveSlot copying the tree's name after a save, or by its
        // Clear button.
        Edit[i]->setReadOnly(true);
        Edit[i]->setFocusPolicy(Qt::NoFocus);
        // The heading names the column; a screen reader meets each box alone.
        Edit[i]->setAccessibleName(tr("木の名前 %1").arg(n));
        ButtonClear[i] = NewButton(QStringLiteral("ButtonClear") + TwoDigits(n), tr("Clear"),
                                   QRect(467, y, 45, 22), Panel1);
    }

    Label11 = new QLabel(tr("Tree Name"), Panel1);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->move(228, 3);
    Label11->adjustSize();

    CornerButtonSaveBmp =
        NewRoundedButton(QStringLiteral("CornerButtonSaveBmp"), tr("Save to Image File..."),
                         QRect(8, 336, 161, 22), this);
    CornerButtonSaveBmp->setAutoDefault(false);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(176, 336, 65, 24);
    // Where a screen reader names a drop-down by its choice, the description says what it
    // chooses.
    ComboBox1->setAccessibleName(tr("画像の形式"));
    ComboBox1->setAccessibleDescription(ComboBox1->accessibleName());
    // Items are added before currentIndexChanged is connected below, so ComboBox1Change does not
    // run here. The two lines after setCurrentIndex set its defaults directly.
    for (const PictureFormat* format : BoxFormats())
        ComboBox1->addItem(tr(format->name.toLatin1().constData()));
    ComboBox1->setCurrentIndex(0);
    SaveDialog1.DefaultExt = BoxFormats().front()->extensions.first();
    SaveDialog1.FileName = kProposedBaseName + SaveDialog1.DefaultExt;

    CornerButtonClose = NewRoundedButton(QStringLiteral("CornerButtonClose"), tr("Close"),
                                         QRect(408, 336, 129, 22), this);
    CornerButtonClose->setAutoDefault(false);

    // Row by row on screen, but column by column for the keyboard: the Save buttons, the Read
    // buttons, the Clear buttons, then the bottom row. The name boxes take no focus.
    QWidget* previous = nullptr;
    // Each call puts its widget after the one passed before it.
    auto chain = [&](QWidget* next) {
        if (previous) setTabOrder(previous, next);
        previous = next;
    };
    for (QPushButton* button : ButtonW) chain(button);
    for (QPushButton* button : ButtonR) chain(button);
    for (QPushButton* button : ButtonClear) chain(button);
    chain(CornerButtonSaveBmp);
    chain(ComboBox1);
    chain(CornerButtonClose);

    using Handler = void (TOptionFrm::*)();
    // Entry i handles the button of row i + 1.
    static constexpr std::array<Handler, kSlotCount> saveHandlers{
        &TOptionFrm::ButtonW01Click, &TOptionFrm::ButtonW02Click, &TOptionFrm::ButtonW03Click,
        &TOptionFrm::ButtonW04Click, &TOptionFrm::ButtonW05Click, &TOptionFrm::ButtonW06Click,
        &TOptionFrm::ButtonW07Click, &TOptionFrm::ButtonW08Click, &TOptionFrm::ButtonW09Click,
        &TOptionFrm::ButtonW10Click};
    static constexpr std::array<Handler, kSlotCount> readHandlers{
        &TOptionFrm::ButtonR01Click, &TOptionFrm::ButtonR02Click, &TOptionFrm::ButtonR03Click,
        &TOptionFrm::ButtonR04Click, &TOptionFrm::ButtonR05Click, &TOptionFrm::ButtonR06Click,
        &TOptionFrm::ButtonR07Click, &TOptionFrm::ButtonR08Click, &TOptionFrm::ButtonR09Click,
        &TOptionFrm::ButtonR10Click};
    static constexpr std::array<Handler, kSlotCount> clearHandlers{
        &TOptionFrm::ButtonClear01Click, &TOptionFrm::ButtonClear02Click,
        &TOptionFrm::ButtonClear03Click, &TOptionFrm::ButtonClear04Click,
        &TOptionFrm::ButtonClear05Click, &TOptionFrm::ButtonClear06Click,
        &TOptionFrm::ButtonClear07Click, &TOptionFrm::ButtonClear08Click,
        &TOptionFrm::ButtonClear09Click, &TOptionFrm::ButtonClear10Click};
    for (int i = 0; i < kSlotCount; ++i) {
        connect(ButtonW[i], &QPushButton::clicked, this, saveHandlers[i]);
        connect(ButtonR[i], &QPushButton::clicked, this, readHandlers[i]);
        connect(ButtonClear[i], &QPushButton::clicked, this, clearHandlers[i]);
    }
    connect(Image1, &ClickableImage::clicked, this, &TOptionFrm::Image1Click);
    connect(CornerButtonClose, &QPushButton::clicked, this, &TOptionFrm::CornerButtonCloseClick);
    connect(CornerButtonSaveBmp, &QPushButton::clicked, this,
            &TOptionFrm::CornerButtonSaveBmpClick);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TOptionFrm::ComboBox1Change);

    // FormCreate must run before GrowToHoldTexts, which measures the texts it sets.
    FormCreate();
    GrowToHoldTexts(*this);
}

TOptionFrm::~TOptionFrm() {
    if (OptionFrm == this) OptionFrm = nullptr;
}

// Accept, reject and close() (which rejects) all pass through here, so FormClose runs once for any
// way the window is closed.
void TOptionFrm::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TOptionFrm::FormCreate() {
    // The product, a hyphen, and after two spaces the maker.
    Label12->setText(tr("Sylvanor for MacOSX -  Sylvanor project"));
    Label12->adjustSize();
    SettingsStore store;
    // Kept as loaded, so that StoreSlotNames receives both these names and the ones shown at
    // close.
    storedNames = LoadSlotNames(store);
    for (int i = 0; i < kSlotCount; ++i) Edit[i]->setText(storedNames[i]);
}

void TOptionFrm::FormClose() {
    SlotNames names;
    // Reads the boxes as shown, Clear buttons included; their names are stored only here.
    for (int i = 0; i < kSlotCount; ++i) names[i] = Edit[i]->text();
    SettingsStore store;
    StoreSlotNames(store, storedNames, names);
    // Only a failed write is reported; the window closes either way.
    if (const std::optional<WriteFailure>& failure = store.writeFailure()) {
        TellSettingsNotSaved(this, UnsavedSettings::SlotNames, store.fileName(), *failure);
    }
}

void TOptionFrm::SaveSlot(int n) {
    // Without the main window there is no tree to save.
    if (!Form1) return;
    QLineEdit* edit = Edit[n - 1];
    Form1->TreeName = edit->text();
    // The main window's tree name and slot prefix are set before the save dialog opens.
    Form1->SaveTreeMemNum = SlotPrefix(n);
    auto* dialog = new TSaveDataFrm(this);
    SaveDataFrm = dialog;
    // If the dialog is deleted while exec runs, the guard becomes null, and deleting null does
    // nothing.
    QPointer<TSaveDataFrm> alive(dialog);
    const bool saved = dialog->exec() == QDialog::Accepted;
    delete alive.data();
    SaveDataFrm = nullptr;
    // Shows the main window's tree name whether or not the save was accepted.
    edit->setText(Form1->TreeName);
    // The save wrote the name already; closing must not count it as a change of this window.
    if (saved) storedNames[n - 1] = Form1->TreeName;
}

void TOptionFrm::ReadSlot(int n) {
    // A slot whose name box is empty is treated as empty and is not read.
    if (!Form1 || Edit[n - 1]->text().isEmpty()) return;
    {
        SettingsStore store;
        ReadUserParam(store, SlotPrefix(n), Form1->params);
    }
    Form1->SetController();
    Form1->Sylvanor1();
}

// Only the box is emptied; FormClose stores the change when the window closes.
void TOptionFrm::ClearSlot(int n) { Edit[n - 1]->clear(); }

// The slot numbers count from 1, as the captions do; SaveSlot and the other slot methods subtract
// 1 to index the arrays.
void TOptionFrm::ButtonW01Click() { SaveSlot(1); }
void TOptionFrm::ButtonW02Click() { SaveSlot(2); }
void TOptionFrm::ButtonW03Click() { SaveSlot(3); }
void TOptionFrm::ButtonW04Click() { SaveSlot(4); }
void TOptionFrm::ButtonW05Click() { SaveSlot(5); }
void TOptionFrm::ButtonW06Click() { SaveSlot(6); }
void TOptionFrm::ButtonW07Click() { SaveSlot(7); }
void TOptionFrm::ButtonW08Click() { SaveSlot(8); }
void TOptionFrm::ButtonW09Click() { SaveSlot(9); }
void TOptionFrm::ButtonW10Click() { SaveSlot(10); }

void TOptionFrm::ButtonR01Click() { ReadSlot(1); }
void TOptionFrm::ButtonR02Click() { ReadSlot(2); }
void TOptionFrm::ButtonR03Click() { ReadSlot(3); }
void TOptionFrm::ButtonR04Click() { ReadSlot(4); }
void TOptionFrm::ButtonR05Click() { ReadSlot(5); }
void TOptionFrm::ButtonR06Click() { ReadSlot(6); }
void TOptionFrm::ButtonR07Click() { ReadSlot(7); }
void TOptionFrm::ButtonR08Click() { ReadSlot(8); }
void TOptionFrm::ButtonR09Click() { ReadSlot(9); }
void TOptionFrm::ButtonR10Click() { ReadSlot(10); }

void TOptionFrm::ButtonClear01Click() { ClearSlot(1); }
void TOptionFrm::ButtonClear02Click() { ClearSlot(2); }
void TOptionFrm::ButtonClear03Click() { ClearSlot(3); }
void TOptionFrm::ButtonClear04Click() { ClearSlot(4); }
void TOptionFrm::ButtonClear05Click() { ClearSlot(5); }
void TOptionFrm::ButtonClear06Click() { ClearSlot(6); }
void TOptionFrm::ButtonClear07Click() { ClearSlot(7); }
void TOptionFrm::ButtonClear08Click() { ClearSlot(8); }
void TOptionFrm::ButtonClear09Click() { ClearSlot(9); }
void TOptionFrm::ButtonClear10Click() { ClearSlot(10); }

// A click on the tree icon at the top left gives the About message.
void TOptionFrm::Image1Click() {
    // The same message, under the same title, as the main window's icon gives.
    ShowMessageBox(this, QMessageBox::Information, AboutMessage());
}

// close() rejects the dialog, so done and then FormClose follow.
void TOptionFrm::CornerButtonCloseClick() { close(); }

void TOptionFrm::ComboBox1Change() {
    // The index is −1 when the box holds no item, which gives an empty extension and the proposed
    // name "MyTree01.".
    const int index = ComboBox1->currentIndex();
    const std::vector<const PictureFormat*> formats = BoxFormats();
    const QString extension = index >= 0 && index < static_cast<int>(formats.size())
                                  ? formats[index]->extensions.first()
                                  : QString();
    SaveDialog1.DefaultExt = extension;
    SaveDialog1.FileName = kProposedBaseName + extension;
}

void TOptionFrm::CornerButtonSaveBmpClick() {
    // Nothing happens if the file dialog is cancelled or there is no main window.
    if (!SaveDialog1.Execute(this) || !Form1) return;
    const QString& path = SaveDialog1.FileName;
    // The picture carries the recipe of the tree shown, so it can be drawn again exactly. A
    // format of operations rather than pixels is written from the drawing the bitmap shows.
    const PictureFormat* format = FormatOfFile(path);
    if (format && format->vector) {
        if (const QString error = Form1->SaveTreeAs(path, 1, false); !error.isEmpty())
            ShowMessageBox(this, QMessageBox::Critical, error);
        return;
    }
    // The bitmap route writes the main window's current bitmap together with its recipe as text.
    // Any failure is reported as a message box, and the window stays open.
    const QString recipe = QString::fromStdString(RecipeText(Form1->TreeRecipe()));
    if (const std::optional<FileFailure> failure = SaveImage(Form1->TreeBitmap(), path, recipe))
        ShowMessageBox(this, QMessageBox::Critical, FailureText::File(*failure));
}
