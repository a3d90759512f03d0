// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's contact sheets draw their labels with fonts, which need a QGuiApplication; it
// runs on the offscreen platform, also when the test list is gathered without the test
// environment.
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
