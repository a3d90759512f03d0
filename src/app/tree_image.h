// SPDX-License-Identifier: GPL-3.0-or-later
// The tree image: shows the tree picture at its own size from the top-left corner, at the
// screen's pixel density. Its paint handler first calls the window's paint handler, which runs
// a drawing pass unless the picture there is to be shown as it is (see app/shown_state.h), so a
// repaint draws anew.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class TreeImage : public QWidget {
    Q_OBJECT
public:
    explicit TreeImage(QWidget* parent = nullptr);

    /// Puts the tree shown into words for a screen reader (its accessible description).
    void Describe(const QString& description);

    /// Called once per paint event, before the picture is shown: runs a pass or lets the paint
    /// show the picture there is. It must not ask for a repaint.
    std::function<void()> drawPass;
    /// The picture to show, rasterised at the given device pixel ratio.
    std::function<const QImage&(double)> picture;
    /// A picture file dropped on the image.
    std::function<void(const QString& path)> fileDropped;

protected:
    /// At most one pass per paint; never calls update() or repaint(), so painting cannot feed
    /// itself.
    void paintEvent(QPaintEvent* event) override;
    /// A file from the file manager may be dropped here: a picture whose tree is to be opened.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
