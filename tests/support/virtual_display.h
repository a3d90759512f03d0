// SPDX-License-Identifier: GPL-3.0-or-later
// A virtual X display of a test's own, on a display number picked at random from a wide range
// and taken only once Xvfb says it accepts connections on it, so tests that run side by side
// never share one, as xvfb-run -a can make them.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

/// Why a live test, one that starts a virtual display and runs `tools` on it, cannot run here;
/// empty when it can. SYLVANOR_SKIP_LIVE_TESTS=1 turns them all off, for builds that must not
/// start an X server (the Debian package's); otherwise Xvfb or a tool may be missing.
QString WhyNoLiveTests(const QStringList& tools);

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
