// SPDX-License-Identifier: GPL-3.0-or-later
// What the forms tests share: a main window over a store in a temporary folder, and a way to
// answer the modal windows and message boxes the code under test opens.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "app/pass_runner.h"
#include "tree/tree_parameters.h"

/// Calls `answer` once, from the event loop, with the first visible modal window of type T; for
/// answering a dialog or message box that the next action opens. `answered` (if given) is set
/// when it ran. Gives up after ten seconds with a test failure rather than hanging, and is
/// cancelled with the returned timer's deletion.
template <typename T>
QPointer<QTimer> AnswerModal(std::function<void(T*)> answer, bool* answered = nullptr) {
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, answer, answered] {
        T* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (window && window->isVisible()) {
            timer->stop();
            timer->deleteLater();
            if (answered) *answered = true;
            answer(window);
        } else if (clock->elapsed() > 10000) {  // generous: the machine may be busy
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " appeared";
        }
    });
    timer->start(5);
    return timer;
}

/// A main window created over an empty store in a temporary folder, as Form1, with the
/// save/load button wired; the user's own settings are never touched.
class FormsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The store file's bytes, for "nothing was written" checks.
    QByteArray StoreBytes() const;

    /// Parameters unlike the defaults in every member that a slot keeps.
    static TreeParameters Distinctive();

    QTemporaryDir folder;
    TForm1* window = nullptr;
};

/// Where the tests put pictures for a person to look at (the windows as grabbed, the exported
/// files): the folder named by SYLVANOR_LOOK_DIR, or empty when unset, and then nothing is kept.
QString LookDir();

/// Checks the fifteen parameters a slot keeps; the rate as the 32-bit float the slot holds.
void ExpectSameSlotParams(const TreeParameters& expected, const TreeParameters& actual);
