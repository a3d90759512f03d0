// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The store is pointed at a file in this test's own temporary folder, which does not exist yet, so
// every test starts without stored keys and writes nowhere else.
void AppTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    storePath = dir.filePath(QStringLiteral("Sylvanor.conf"));
    SettingsStore::UseFile(storePath);
}

// Takes the store off this test's file before `dir`, and the file inside it, go away with the
// fixture.
void AppTest::TearDown() { SettingsStore::UseFile(QString()); }

std::unique_ptr<TForm1> AppTest::Open() { return std::make_unique<TForm1>(); }

std::unique_ptr<TForm1> AppTest::OpenShown() {
    auto form = Open();
    form->show();
    // An EXPECT rather than an ASSERT: a window that never gets exposed is recorded as a failure,
    // but the window is still returned and the test goes on.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
}

bool IsBlank(const QImage& image) {
    // After the conversion each pixel reads as one QRgb, and opaque white is exactly 0xFFFFFFFF;
    // any other value, transparent white included, makes the image not blank.
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (line[x] != 0xFFFFFFFFu) return false;
        }
    }
    return true;
}

QImage ShownPicture(TForm1& form) {
    // The repaint runs the paint at once, so the bitmap holds the current pass's picture; the copy
    // keeps later drawing from changing the image returned.
    form.Image1->repaint();
    return form.TreeBitmap().copy();
}

QString AnswerMessageBox(const std::function<void()>& action) {
    QString text;
    QElapsedTimer clock;
    clock.start();
    // The box runs its own event loop inside `action`; a timer answers it from in there.
    auto* poll = new QTimer;
    // Polls every 20 ms from inside the box's own event loop; the lambda holds `text`, `clock` and
    // `poll` by reference, so the timer must not outlive this call.
    QObject::connect(poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->defaultButton() ? box->defaultButton()->click() : box->accept();
            poll->stop();
        } else if (clock.elapsed() > 10000) {  // generous: the machine may be busy
            poll->stop();
        }
    });
    poll->start(20);
    action();
    // Deleted only after `action` returns, since the box's loop is still running the timer until
    // then.
    delete poll;
    return text;
}
