// SPDX-License-Identifier: GPL-3.0-or-later
// The tree's context menu and the window's keyboard shortcuts for it: copy the picture, save
// the tree at one, two or four times its size, open a recipe from a picture, undo, redo, and
// the steady shape, and the wind. Shift+F10 and the Menu key open it from the keyboard.
#pragma once

#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QPoint;
class QString;
class TForm1;

class TreeMenu : public QObject {
    Q_OBJECT
public:
    /// Adds the actions to the window, so their shortcuts work wherever the focus is, and opens
    /// the menu on a right click on the tree image or, at its centre, on Shift+F10 or the Menu
    /// key.
    explicit TreeMenu(TForm1& window);

    QMenu* menu;
    QAction* copy;         ///< Ctrl+C
    QAction* saveAt[3];    ///< one (Ctrl+S), two and four times the size
    QAction* transparent;  ///< save without a background
    QAction* openRecipe;   ///< Ctrl+O
    QAction* undo;  ///< Ctrl+Z
    QAction* redo;  ///< Ctrl+Shift+Z and Ctrl+Y
    QAction* steady;
    QAction* wind;             ///< the tree sways in the wind; Ctrl+Shift+W
    QAction* windStrength[3];  ///< weak, normal, strong
    QAction* openMenu;         ///< not in the menu: Shift+F10 opens it

    /// Opens the menu as the keyboard does: at the tree's centre, its first item chosen.
    void OpenFromKeyboard();

protected:
    /// The Menu key, anywhere in the window, opens the tree's menu.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// An item that runs `handler`; its shortcut, once it has one, works in the whole window.
    QAction* Add(QMenu* to, const QString& text, const std::function<void()>& handler);
    /// Copy, the save submenu with its sizes and background, and opening a recipe.
    void AddPictureItems();
    /// Undo, redo and the steady shape.
    void AddHistoryItems();
    /// The wind and its strength.
    void AddWindItems();
    /// Opens on a right click on the tree, and shows the window's state whenever it opens.
    void FollowTheWindow();

    TForm1& window;
};
