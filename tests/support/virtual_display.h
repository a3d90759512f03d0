// SPDX-License-Identifier: GPL-3.0-or-later
// A virtual X display of a test's own, on a display number picked at random from a wide range
// and taken only once Xvfb says it accepts connections on it, so tests that run side by side
// never share one, as xvfb-run -a can make them.
#pragma once

#include <QProcess>
#include <QString>

class VirtualDisplay {
public:
    /// Starts Xvfb with one screen of `screen` ("1024x768x24"). Check started().
    explicit VirtualDisplay(const QString& screen);
    /// Ends the server.
    ~VirtualDisplay();

    bool started() const { return !name_.isEmpty(); }
    /// The DISPLAY value of the server (":99"); empty when it did not start.
    const QString& name() const { return name_; }
    /// Why it did not start, in words.
    const QString& problem() const { return problem_; }

private:
    QProcess server;
    QString name_;
    QString problem_;
};
