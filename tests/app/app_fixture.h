// SPDX-License-Identifier: GPL-3.0-or-later
// A main window over a settings store in a temporary folder, and helpers to look at it. Brings
// in every control class the window holds, so a test can use any control.
#pragma once

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "app/clickable_image.h"
#include "app/main_window.h"
#include "app/pass_runner.h"
#include "app/track_bar.h"
#include "app/tree_image.h"
#include "app/window_language.h"
#include "store/settings_store.h"

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Creates the window over the store as the test left it; not shown.
    std::unique_ptr<TForm1> Open();
    /// Creates the window and shows it, waiting until it is exposed.
    std::unique_ptr<TForm1> OpenShown();

    QTemporaryDir dir;
    QString storePath;
};

/// Every pixel of the image is opaque white.
bool IsBlank(const QImage& image);

/// What the window shows now: the picture of the pass its paint runs, repainted at once.
QImage ShownPicture(TForm1& form);

/// Runs `action`, which must open a modal message box; returns the box's text after pressing
/// its default button. Empty when no box came within ten seconds.
QString AnswerMessageBox(const std::function<void()>& action);

/// The window in one language, then the other; Japanese is put back afterwards for the tests
/// that follow.
class WindowInLanguage : public AppTest, public ::testing::WithParamInterface<WindowLanguage> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(InstallTranslators(GetParam()));
    }
    void TearDown() override {
        InstallTranslators(WindowLanguage::Japanese);
        AppTest::TearDown();
    }
    bool english() const { return GetParam() == WindowLanguage::English; }
};
