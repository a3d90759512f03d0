// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shown_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {

// Newlines in the text are written as a backslash and an n, and carriage returns are dropped, so
// "a\r\nb" becomes a\nb and each record stays on one line of the file.
QString Line(const QString& name, const QObject* object, const QString& text) {
    QString oneLine = text;
    oneLine.replace(QLatin1Char('\n'), QLatin1String("\\n")).remove(QLatin1Char('\r'));
    return name + QLatin1Char('\t') + QLatin1String(object->metaObject()->className()) +
           QLatin1Char('\t') + oneLine + QLatin1Char('\n');
}

QString Line(const QObject* object, const QString& text) {
    return Line(object->objectName(), object, text);
}

// The window comes first; findChildren reaches every descendant, not only direct children.
QString TextsOf(QWidget* window) {
    QString out = QStringLiteral("window\t") + QLatin1String(window->metaObject()->className()) +
                  QLatin1Char('\t') + window->windowTitle() + QLatin1Char('\n');
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        // Hidden widgets are skipped, but the window itself is always listed.
        if (!w->isVisibleTo(window) && w != window) continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->text().isEmpty()) out += Line(label, label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!button->text().isEmpty()) out += Line(button, button->text());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // Every item of a combo box is listed, not only the current one.
            for (int i = 0; i < combo->count(); ++i) out += Line(combo, combo->itemText(i));
        } else if (auto* menu = qobject_cast<QMenu*>(w)) {
            for (const QAction* action : menu->actions())
                if (!action->isSeparator()) out += Line(menu, action->text());
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            // QHeaderView is a QAbstractItemView, so this branch has to stay before the general
            // view's, or headings would be listed as cells.
            const QAbstractItemModel* model = header->model();
            for (int i = 0; model && i < header->count(); ++i)
                if (!header->isSectionHidden(i))
                    out += Line(header, model->headerData(i, header->orientation()).toString());
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            // The rows under the view's root, as far as they fit a screen, each cell named by
            // its view and column ("treeView:2").
            const QAbstractItemModel* model = view->model();
            const QModelIndex root = view->rootIndex();
            // Only the root's direct children are listed, at most 100 rows of them.
            for (int row = 0; model && row < std::min(model->rowCount(root), 100); ++row)
                for (int column = 0; column < model->columnCount(root); ++column)
                    out += Line(view->objectName() + QLatin1Char(':') + QString::number(column),
                                view, model->index(row, column, root).data().toString());
        }
    }
    return out;
}

class ShownTexts : public QObject {
public:
    ShownTexts(const QString& file, QObject* parent) : QObject(parent), path(file) {
        // With this object as the context, the connection ends when the recorder is destroyed.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            // After the window has scrolled the control into view.
            QTimer::singleShot(0, this, [this, focused = QPointer<QWidget>(now)] {
                // The focused widget may be destroyed before the queued call runs; the QPointer is
                // then null and nothing is written.
                if (!focused) return;
                const qreal ratio = focused->devicePixelRatioF();
                // Position and size are scaled to device pixels: at a ratio of 2, a widget at (10,
                // 20) is written as 20,40.
                const QPoint at = focused->mapToGlobal(QPoint(0, 0)) * ratio;
                const QSize size = focused->size() * ratio;
                Append(QStringLiteral("focus\t%1\t%2,%3,%4,%5\n")
                           .arg(focused->objectName())
                           .arg(at.x())
                           .arg(at.y())
                           .arg(size.width())
                           .arg(size.height()));
            });
        });
    }

    // The file is opened and closed for each record; if it cannot be opened, that record is lost.
    void Append(const QString& text) {
        QFile out(path);
        if (out.open(QIODevice::Append)) out.write(text.toUtf8());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Installed on the application, the filter sees the events of every object, so it keeps
        // only Show events of top-level widgets.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            // Once the window has laid itself out and filled in its texts.
            if (widget->isWindow()) {
                for (const int ms : {0, 1000}) {
                    QTimer::singleShot(ms, this, [this, window = QPointer<QWidget>(widget)] {
                        // A window closed or hidden before the timer fires writes nothing.
                        if (!window || !window->isVisible()) return;
                        Append(TextsOf(window));
                    });
                }
            }
        }
        // Returning false lets every event go on to its receiver.
        return false;
    }

private:
    QString path;
};

}  // namespace

void RecordShownTextsIfAsked() {
    const QString file = qEnvironmentVariable("SYLVANOR_SHOWN_TEXTS");
    // Without the variable or an application, no filter is installed.
    if (file.isEmpty() || !qApp) return;
    // Parented to the application, the recorder lives as long as it does.
    qApp->installEventFilter(new ShownTexts(file, qApp));
}
