// SPDX-License-Identifier: GPL-3.0-or-later
// A batch on both cores, as a pipeline of two: the next picture is drawn while the last one is
// encoded and written, or the next frame rasterised while the last one is encoded. The work
// handed over runs on a thread of its own, one piece at a time, in the order it was handed
// over, while the caller makes the next piece; so a batch makes the files that drawing and
// writing by turns would make, and holds no more than two pictures at once. The thread stays for
// the whole batch, so what the rasteriser keeps for a thread serves every picture.
#pragma once

#include <QString>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class InOrderWorker {
public:
    /// A piece of work; returns the empty text, or the problem that stops the batch.
    using Work = std::function<QString()>;

    InOrderWorker();
    /// Waits for the work running.
    ~InOrderWorker();
    InOrderWorker(const InOrderWorker&) = delete;
    InOrderWorker& operator=(const InOrderWorker&) = delete;

    /// Waits until the work handed over before is done, then has `work` run on the worker's
    /// thread and returns at once. Whatever `work` reads must stay as it is until the next call
    /// of Hand or Finish returns. False, and `work` is not run, when work before failed: the
    /// batch stops there.
    bool Hand(Work work);

    /// Waits until all work handed over is done. Returns the first problem (empty when there was
    /// none); an exception that work threw (no memory) is thrown on here, once.
    QString Finish();

private:
    void Wait(std::unique_lock<std::mutex>& lock);
    void Serve();

    std::mutex mutex;
    std::condition_variable changed;
    Work pending;
    bool busy = false;  ///< work is handed over and not yet done
    bool stopping = false;
    QString problem;
    std::exception_ptr error;
    std::thread thread;
};
