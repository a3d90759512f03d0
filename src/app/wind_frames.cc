// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/wind_frames.h"

#include <utility>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "render/sway_frame.h"

WindFrames::WindFrames(std::function<void()> finished) : finished(std::move(finished)) {}

WindFrames::~WindFrames() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        quitting = true;
    }
    stop = true;
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

bool WindFrames::Make(Ask ask) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (working) return false;
        if (done) {
            // Finished, and its arrival not yet taken: taken now, before it is drawn over.
            std::swap(shown, making);
            done = false;
        }
        asked = std::move(ask);
        working = true;
        stop = false;
        if (!thread.joinable()) thread = std::thread([this] { Serve(); });
    }
    wake.notify_all();
    return true;
}

void WindFrames::GiveUp() { stop = true; }

bool WindFrames::TakeFinished() {
    std::lock_guard<std::mutex> lock(mutex);
    if (!done) return false;
    std::swap(shown, making);
    done = false;
    return true;
}

const QImage* WindFrames::Newest(uint64_t generation, double ratio) const {
    if (!shown.made || shown.generation != generation || shown.ratio != ratio) return nullptr;
    return &shown.image;
}

namespace {

/// The wind is for the eye: what the window does for the user, and what other programs do,
/// comes first, and the frames take the time left over. On a machine kept busy the tree sways
/// more slowly; the window does not answer more slowly.
void YieldToEverythingElse() {
#if defined(__linux__)
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
}

}  // namespace

void WindFrames::Serve() {
    YieldToEverythingElse();
    for (;;) {
        Ask ask;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] { return quitting || (working && asked.still); });
            if (quitting) return;
            ask = std::move(asked);
            asked = Ask{};
        }
        Draw(ask);
        ask.still.reset();  // the picture's memory goes back to whoever holds it last
        {
            std::lock_guard<std::mutex> lock(mutex);
            working = false;
            done = making.made;
        }
        finished();
    }
}

void WindFrames::Draw(const Ask& ask) {
    making.made = false;
    SwayFrame(*ask.still, ask.strength, ask.phase, moved);
    RasterOptions options;
    options.scale = ask.ratio;
    options.moving = ask.strength != 0;
    options.stop = &stop;
    options.drawnRows = &making.rows;  // a frame clears only the rows the one before it drew
    if (!RasteriseInto(moved, options, making.image)) return;  // given up, or out of memory
    making.image.setDevicePixelRatio(ask.ratio);
    making.generation = ask.generation;
    making.ratio = ask.ratio;
    making.made = true;
}
