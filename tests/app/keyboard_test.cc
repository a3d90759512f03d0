// SPDX-License-Identifier: GPL-3.0-or-later
// The window without a mouse: F6 (or Ctrl+Tab) lets the keyboard into the panel, whose bars
// and buttons otherwise take no focus; the arrow keys move a bar and the tree follows; Tab goes in
// reading order and lands on a group's checked button; Enter presses; Escape goes back to the
// tree and leaves the panel's controls as a mouse user has them. Shift+F10 and the Menu key
// open the tree's menu.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include "app/tree_menu.h"
#include "app_fixture.h"
#include "tree/presets.h"

namespace {

class KeyboardTest : public AppTest {
protected:
    std::unique_ptr<TForm1> OpenActive() {
        auto form = OpenShown();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        QTest::keyClick(to, key, modifiers);
    }
};

TEST_F(KeyboardTest, F6EntersThePanelAndEscapeGoesBackToTheTree) {
    auto form = OpenActive();
    form->Image1->setFocus();
    // As the panel was designed: its bars and most buttons take no focus.
    EXPECT_EQ(form->TrackBarTW->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(form->Button1->focusPolicy(), Qt::NoFocus);

    Press(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), form->TrackBarTW);
    form->Passes()->counts = {};
    Press(Qt::Key_Right);
    EXPECT_EQ(form->params.TW, 21);
    EXPECT_EQ(form->EditTW->text(), "21");
    EXPECT_EQ(form->Passes()->counts.withTree, 1);

    // Reading order: the bars down, then into the kind of leaf, where the checked one stands
    // for its group; the arrow keys choose within it.
    for (int i = 0; i < 5; ++i) Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->TrackBarCBL);
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->RadioButtonLF);
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->CheckBoxLFOn);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->RadioButton2Div);
    Press(Qt::Key_Right);
    EXPECT_TRUE(form->RadioButton3Div->isChecked());
    EXPECT_EQ(form->params.ND, 3);
    Press(Qt::Key_Backtab);
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->RadioButton3Div);

    Press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), form->Image1);
    // The panel as designed again, but a group is still entered at its checked button.
    EXPECT_EQ(form->TrackBarTW->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(form->Button1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(form->CornerButtonDraw->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(form->CheckBoxBLV->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(form->RadioButton3Div->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(form->RadioButton2Div->focusPolicy(), Qt::NoFocus);

    // Ctrl+Tab is the same way in; F6 inside goes back.
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->TrackBarTW);
    Press(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), form->Image1);
}

TEST_F(KeyboardTest, EnterPressesTheFocusedButton) {
    auto form = OpenActive();
    Press(Qt::Key_F6);
    // Backwards from the first bar: the icon, then the save/load button, then preset D.
    Press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), form->Image2);
    Press(Qt::Key_Backtab);
    Press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), form->Button4);
    Press(Qt::Key_Return);
    QTRY_COMPARE(form->params, Preset('D'));
    EXPECT_EQ(AnswerMessageBox([&] {
                  form->Image2->setFocus();
                  Press(Qt::Key_Return);
              }),
              AboutMessage());
}

TEST_F(KeyboardTest, ShiftF10AndTheMenuKeyOpenTheTreesMenuAtItsCentre) {
    auto form = OpenActive();
    auto* menu = form->findChild<TreeMenu*>();
    ASSERT_NE(menu, nullptr);
    const QPoint centre = form->Image1->mapToGlobal(form->Image1->rect().center());

    form->Image1->setFocus();
    Press(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(menu->menu->isVisible());
    EXPECT_EQ(menu->menu->pos(), centre);
    EXPECT_EQ(menu->menu->activeAction(), menu->copy);
    menu->menu->hide();

    // The Menu key reaches the focused control as a context menu event, here a bar of the
    // panel's: the tree's menu opens all the same.
    Press(Qt::Key_F6);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5),
                          form->TrackBarTW->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(form->TrackBarTW, &key);
    EXPECT_TRUE(menu->menu->isVisible());
    EXPECT_EQ(menu->menu->pos(), centre);
    menu->menu->hide();

    // The everyday items have keys of their own, shown in the menu.
    EXPECT_EQ(menu->saveAt[0]->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(menu->openRecipe->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_FALSE(menu->wind->shortcut().isEmpty());
    EXPECT_TRUE(form->actions().contains(menu->wind));
    Press(Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(menu->wind->isChecked());
    Press(Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(menu->wind->isChecked());
}

}  // namespace
