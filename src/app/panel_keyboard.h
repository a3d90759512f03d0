// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard's way into the parameter panel. Its track bars and most buttons take no focus of
// their own (the three tree buttons and the toggles do), so a mouse never leaves the focus on a
// bar that the arrow keys would then move. F6 or Ctrl+Tab lets the keyboard in: every control
// of the panel takes the focus for as long as it is inside, in reading order (the bars from
// top to bottom, the toggles, the groups, the buttons, the icon); Tab and Shift+Tab move
// along, the arrow keys move a bar or choose in a group, Space and Enter press, and Escape (or
// F6 again) goes back to the tree. Tabbing into a group of radio buttons, inside or not, lands
// on the one that is checked.
#pragma once

#include <QObject>
#include <vector>

class QButtonGroup;
class QWidget;
class TForm1;

class PanelKeyboard : public QObject {
    Q_OBJECT
public:
    explicit PanelKeyboard(TForm1& window);

    /// The panel's controls, in the order the keyboard visits them.
    const std::vector<QWidget*>& ReadingOrder() const { return order; }
    bool Inside() const { return inside; }

    /// Lets the keyboard into the panel, onto its first track bar.
    void Enter();
    /// Gives the panel's controls back their own focus and the focus to the tree, or, with
    /// `refocus` false, leaves it where it went.
    void Leave(bool refocus = true);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Inside, every control takes the focus; outside, only those designed to. Of a radio group
    /// only the checked button does (the others are reached with the arrow keys).
    void SetFocusPolicies();

    TForm1& window;
    std::vector<QWidget*> order;
    std::vector<QButtonGroup*> groups;
    std::vector<QWidget*> alwaysFocused;  ///< the tree buttons and the toggles
    bool inside = false;
};
