// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tree_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>

#include "app/main_window.h"
#include "app/sway_clock.h"
#include "app/tree_image.h"

TreeMenu::TreeMenu(TForm1& w) : QObject(&w), menu(new QMenu(&w)), window(w) {
    menu->setObjectName(QStringLiteral("TreeMenu"));
    AddPictureItems();
    menu->addSeparator();
    AddHistoryItems();
    menu->addSeparator();
    AddWindItems();
    FollowTheWindow();
}

QAction* TreeMenu::Add(QMenu* to, const QString& text, const std::function<void()>& handler) {
    QAction* action = to->addAction(text);
    connect(action, &QAction::triggered, this, handler);
    window.addAction(action);  // its shortcut works in the whole window
    return action;
}

void TreeMenu::AddPictureItems() {
    copy = Add(menu, tr("コピー"), [this] { window.CopyPicture(); });
    copy->setShortcut(QKeySequence::Copy);

    QMenu* save = menu->addMenu(tr("この木を保存"));
    const int scales[3] = {1, 2, 4};
    const QString names[3] = {tr("等倍で保存…"), tr("2倍で保存…"), tr("4倍で保存…")};
    for (int i = 0; i < 3; ++i) {
        const int scale = scales[i];
        saveAt[i] = Add(save, names[i],
                        [this, scale] { window.SaveTree(scale, transparent->isChecked()); });
    }
    // The everyday ones have keys of their own, shown beside them in the menu.
    saveAt[0]->setShortcut(QKeySequence::Save);
    save->addSeparator();
    transparent = save->addAction(tr("背景を透明にする"));
    transparent->setCheckable(true);

    openRecipe = Add(menu, tr("レシピを開く…"), [this] { window.OpenRecipeFile(); });
    openRecipe->setShortcut(QKeySequence::Open);
}

void TreeMenu::AddHistoryItems() {
    undo = Add(menu, tr("元に戻す"), [this] { window.Undo(); });
    undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    redo = Add(menu, tr("やり直す"), [this] { window.Redo(); });
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    menu->addSeparator();
    steady = menu->addAction(tr("形を保つ"));
    steady->setCheckable(true);
    connect(steady, &QAction::toggled, this, [this](bool on) { window.SetSteadyShape(on); });
}

void TreeMenu::AddWindItems() {
    wind = menu->addAction(tr("風"));
    wind->setCheckable(true);
    wind->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    window.addAction(wind);
    connect(wind, &QAction::toggled, this, [this](bool on) { window.SetWind(on); });
    QMenu* strength = menu->addMenu(tr("風の強さ"));
    auto* strengths = new QActionGroup(this);
    const QString strengthNames[3] = {tr("弱い"), tr("普通"), tr("強い")};
    const SwayClock::Strength kinds[3] = {SwayClock::Strength::Weak, SwayClock::Strength::Normal,
                                          SwayClock::Strength::Strong};
    for (int i = 0; i < 3; ++i) {
        windStrength[i] = strength->addAction(strengthNames[i]);
        windStrength[i]->setCheckable(true);
        strengths->addAction(windStrength[i]);
        const SwayClock::Strength kind = kinds[i];
        // Choosing how the wind blows also starts it.
        connect(windStrength[i], &QAction::triggered, this, [this, kind] {
            window.Wind()->SetStrength(kind);
            wind->setChecked(true);
        });
    }
}

void TreeMenu::FollowTheWindow() {
    // Undo and redo show whether there is a step while the menu is open; their shortcuts stay
    // on, since a step can come at any time.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        undo->setEnabled(window.CanUndo());
        redo->setEnabled(window.CanRedo());
        steady->setChecked(window.SteadyShape());
        wind->setChecked(window.Wind()->On());
        windStrength[static_cast<int>(window.Wind()->strength())]->setChecked(true);
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
        undo->setEnabled(true);
        redo->setEnabled(true);
    });
    window.Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(window.Image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu->popup(window.Image1->mapToGlobal(at)); });

    // The keyboard's ways to the menu, wherever the focus is in the window: Shift+F10, and the
    // Menu key, which Qt turns into a context menu event for the focused control.
    openMenu = new QAction(this);
    openMenu->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    window.addAction(openMenu);
    connect(openMenu, &QAction::triggered, this, &TreeMenu::OpenFromKeyboard);
    window.installEventFilter(this);
    window.Image1->installEventFilter(this);
}

void TreeMenu::OpenFromKeyboard() {
    // At the tree's centre, its first item chosen, so that the arrow keys and a screen reader
    // start there.
    menu->popup(window.Image1->mapToGlobal(window.Image1->rect().center()));
    menu->setActiveAction(menu->actions().value(0));
}

bool TreeMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        OpenFromKeyboard();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
