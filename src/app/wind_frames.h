// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of the tree in the wind, made on a thread of their own, so that the window answers
// at once however large the tree is. The picture is already worked out: a frame only moves it
// (render/sway_frame.h) and rasterises it. One frame is made at a time; the window shows the
// newest finished one, and a tick that comes while a frame is being made asks for none, so the
// frames the machine cannot keep up with are dropped, never queued.
#pragma once

#include <QImage>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "render/pass_picture.h"
#include "render/qt/image_raster.h"

class WindFrames {
public:
    /// The frame to make: the still picture (kept alive while the frame is made), which finished
    /// pass it is, and the wind's strength and phase (see render/sway_frame.h).
    struct Ask {
        std::shared_ptr<const PassPicture> still;
        uint64_t generation = 0;
        double ratio = 1;  ///< device pixels per picture pixel
        double strength = 1;
        double phase = 0;
    };

    /// `finished` is called on the frames' thread each time a frame is done (or given up).
    explicit WindFrames(std::function<void()> finished);
    /// Gives up the frame under way and waits for the thread to end.
    ~WindFrames();

    /// Starts making a frame, unless one is under way: then the ask is dropped. Returns whether
    /// it started.
    bool Make(Ask ask);
    /// Gives up the frame under way, if any: nobody will look at it (the wind stopped, or the
    /// picture changed).
    void GiveUp();
    /// The frame finished since the last call, if there is one, becomes the newest; returns
    /// whether there was one.
    bool TakeFinished();
    /// The newest finished frame, if it is one of that pass at that ratio; otherwise null.
    const QImage* Newest(uint64_t generation, double ratio) const;

private:
    /// An image frame after frame is drawn into, with what the last of them left in it.
    struct Frame {
        QImage image;
        DrawnRows rows;
        uint64_t generation = 0;
        double ratio = 0;
        bool made = false;  ///< holds a whole frame
    };
    void Serve();
    void Draw(const Ask& ask);

    std::function<void()> finished;
    std::mutex mutex;
    std::condition_variable wake;
    Ask asked;              ///< the frame to make next (guarded by mutex)
    bool working = false;   ///< a frame is asked for or under way (guarded by mutex)
    bool done = false;      ///< `making` holds a frame not yet taken (guarded by mutex)
    bool quitting = false;  ///< (guarded by mutex)
    std::atomic<bool> stop{false};
    Frame shown;        ///< the window's thread's
    Frame making;       ///< the frames' thread's while working
    PassPicture moved;  ///< the frame's operations, their memory kept from frame to frame
    std::thread thread;
};
