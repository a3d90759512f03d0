// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/clickable_image.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

/// A picture that does something when clicked is a button to a screen reader, and pressing it
/// there clicks it.
class AccessibleClickableImage : public QAccessibleWidget {
public:
    explicit AccessibleClickableImage(ClickableImage* image)
        : QAccessibleWidget(image, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) static_cast<ClickableImage*>(widget())->Click();
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className != QLatin1String("ClickableImage") || !object) return nullptr;
    return new AccessibleClickableImage(static_cast<ClickableImage*>(object));
}

}  // namespace

ClickableImage::ClickableImage(QWidget* parent) : QLabel(parent) {
    static const bool installed = (QAccessible::installFactory(Factory), true);
    (void)installed;
}

void ClickableImage::Click() { emit clicked(); }

void ClickableImage::keyPressEvent(QKeyEvent* event) {
    // Reached by the keyboard, it answers the keys a button answers.
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
                Click();
                return;
            }
            break;
        default:
            break;
    }
    QLabel::keyPressEvent(event);
}

void ClickableImage::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    // A label draws no focus of its own; without one a keyboard user cannot see where they are.
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(backgroundRole());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void ClickableImage::mousePressEvent(QMouseEvent* event) {
    pressed = event->button() == Qt::LeftButton;
}

void ClickableImage::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the picture and released elsewhere is no click.
    const bool click =
        pressed && event->button() == Qt::LeftButton && rect().contains(event->pos());
    pressed = false;
    if (click) emit clicked();
}
