// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panel_keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <algorithm>

#include "app/clickable_image.h"
#include "app/main_window.h"
#include "app/track_bar.h"
#include "app/tree_image.h"

namespace {

/// The panel's controls as one reads them: the bars from top to bottom, the toggles, the
/// groups, the buttons, the icon.
std::vector<QWidget*> PanelInReadingOrder(TForm1& w) {
    return {w.TrackBarTW,
            w.TrackBarTL,
            w.TrackBarBL,
            w.TrackBarBW,
            w.TrackBarGR,
            w.TrackBarCBL,
            w.RadioButtonLF,
            w.RadioButtonLF2,
            w.RadioButtonFW,
            w.CheckBoxLFOn,
            w.CheckBoxBLV,
            w.CheckBoxRD,
            w.CheckBoxBWV,
            w.CheckBoxWB,
            w.RadioButton2Div,
            w.RadioButton3Div,
            w.RadioButtonLR,
            w.RadioButtonUp,
            w.RadioButtonDown,
            w.RadioButtonNorm,
            w.CornerButtonDraw,
            w.CornerButtonBack,
            w.CornerButtonRedraw,
            w.Button1,
            w.Button2,
            w.Button3,
            w.Button4,
            w.CornerButtonOption,
            w.Image2};
}

}  // namespace

PanelKeyboard::PanelKeyboard(TForm1& w) : QObject(&w), window(w) {
    order = PanelInReadingOrder(w);
    groups = {w.LeafGroup, w.DivisionGroup, w.DirectionGroup};
    // The tree buttons, the check boxes and the radio buttons take the focus as designed.
    for (QWidget* control : order)
        if (control->focusPolicy() != Qt::NoFocus) alwaysFocused.push_back(control);
    SetFocusPolicies();

    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6),
          QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)}) {
        auto* shortcut = new QShortcut(keys, &window);
        // With the focus in the panel the same keys go back: the tree and the panel are the
        // window's two parts.
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (inside)
                Leave();
            else
                Enter();
        });
    }
    // The order stays when the keyboard leaves: only the three tree buttons take the focus
    // then, in the order they had.
    for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    for (QWidget* control : order) control->installEventFilter(this);
    for (QButtonGroup* group : groups)
        connect(group, &QButtonGroup::buttonToggled, this, [this] { SetFocusPolicies(); });
    // Wherever else the focus goes in the window (a click on the tree, a tree button), the panel
    // takes its own focus rules back.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!inside || !now || now->window() != &window) return;
        if (std::find(order.begin(), order.end(), now) == order.end()) Leave(false);
    });
}

void PanelKeyboard::Enter() {
    inside = true;
    SetFocusPolicies();
    order.front()->setFocus(Qt::TabFocusReason);
}

void PanelKeyboard::Leave(bool refocus) {
    inside = false;
    SetFocusPolicies();
    if (refocus) window.Image1->setFocus(Qt::OtherFocusReason);
}

void PanelKeyboard::SetFocusPolicies() {
    for (QWidget* control : order) {
        const bool always =
            std::find(alwaysFocused.begin(), alwaysFocused.end(), control) != alwaysFocused.end();
        control->setFocusPolicy(inside || always ? Qt::StrongFocus : Qt::NoFocus);
    }
    for (QButtonGroup* group : groups) {
        // The checked button stands for its group; with none checked, the first does.
        QAbstractButton* lead = group->checkedButton();
        if (!lead) lead = group->buttons().value(0);
        for (QAbstractButton* button : group->buttons())
            button->setFocusPolicy(button == lead ? Qt::StrongFocus : Qt::NoFocus);
    }
}

bool PanelKeyboard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        Leave();
        return true;
    }
    if (!inside) return false;
    // Enter presses a focused button or toggle as Space does; a button of the main window has no
    // default to press instead.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        modifiers == Qt::NoModifier) {
        if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
            button->animateClick();
            return true;
        }
    }
    return false;
}
