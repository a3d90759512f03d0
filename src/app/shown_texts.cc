// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shown_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

QString Line(const QObject* object, const QString& text) {
    QString oneLine = text;
    oneLine.replace(QLatin1Char('\n'), QLatin1String("\\n")).remove(QLatin1Char('\r'));
    return object->objectName() + QLatin1Char('\t') +
           QLatin1String(object->metaObject()->className()) + QLatin1Char('\t') + oneLine +
           QLatin1Char('\n');
}

QString TextsOf(QWidget* window) {
    QString out = QStringLiteral("window\t") + QLatin1String(window->metaObject()->className()) +
                  QLatin1Char('\t') + window->windowTitle() + QLatin1Char('\n');
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(window) && w != window) continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->text().isEmpty()) out += Line(label, label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!button->text().isEmpty()) out += Line(button, button->text());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i) out += Line(combo, combo->itemText(i));
        } else if (auto* menu = qobject_cast<QMenu*>(w)) {
            for (const QAction* action : menu->actions())
                if (!action->isSeparator()) out += Line(menu, action->text());
        }
    }
    return out;
}

class ShownTexts : public QObject {
public:
    ShownTexts(const QString& file, QObject* parent) : QObject(parent), path(file) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            // Once the window has laid itself out and filled in its texts.
            if (widget->isWindow()) {
                QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(widget)] {
                    if (!window) return;
                    QFile out(path);
                    if (out.open(QIODevice::Append)) out.write(TextsOf(window).toUtf8());
                });
            }
        }
        return false;
    }

private:
    QString path;
};

}  // namespace

void RecordShownTextsIfAsked() {
    const QString file = qEnvironmentVariable("SYLVANOR_SHOWN_TEXTS");
    if (file.isEmpty() || !qApp) return;
    qApp->installEventFilter(new ShownTexts(file, qApp));
}
