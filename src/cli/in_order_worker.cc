// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/in_order_worker.h"

#include <utility>

InOrderWorker::InOrderWorker() : thread([this] { Serve(); }) {}

InOrderWorker::~InOrderWorker() {
    {
        std::unique_lock<std::mutex> lock(mutex);
        Wait(lock);
        stopping = true;
    }
    changed.notify_all();
    thread.join();
}

void InOrderWorker::Wait(std::unique_lock<std::mutex>& lock) {
    changed.wait(lock, [this] { return !busy; });
}

// Blocks until the piece before has ended, so pieces run one at a time in the order handed; after
// the first problem or exception it refuses, and the work is dropped.
bool InOrderWorker::Hand(Work work) {
    {
        std::unique_lock<std::mutex> lock(mutex);
        Wait(lock);
        if (!problem.isEmpty() || error) return false;
        pending = std::move(work);
        busy = true;
    }
    changed.notify_all();
    return true;
}

QString InOrderWorker::Finish() {
    std::unique_lock<std::mutex> lock(mutex);
    Wait(lock);
    // An exception is rethrown once and cleared; otherwise the first nonempty message is returned,
    // or an empty one.
    if (error) std::rethrow_exception(std::exchange(error, nullptr));
    return problem;
}

void InOrderWorker::Serve() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return busy || stopping; });
        // Stopping ends the thread only once no piece is busy.
        if (!busy) return;
        Work work = std::move(pending);
        // Unlocked while the work runs, so Hand and Finish can wait on the condition meanwhile.
        lock.unlock();
        QString said;
        std::exception_ptr thrown;
        try {
            said = work();
        } catch (...) {
            thrown = std::current_exception();
        }
        work = nullptr;  // what it held goes before the next piece is handed over
        lock.lock();
        // Only the first failure is kept; later ones are dropped.
        if (problem.isEmpty() && !error) {
            problem = said;
            error = thrown;
        }
        busy = false;
        changed.notify_all();
    }
}
