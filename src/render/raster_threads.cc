// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/raster_threads.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#if !defined(SYLVANOR_NO_THREADS)

namespace {

/// How long a thread that ran out of work looks for more before it sleeps: the calls of one
/// frame or pass follow one another within this, and waking a sleeping thread takes tens of
/// microseconds on a virtual machine.
constexpr std::chrono::microseconds kLookBeforeSleeping{200};

/// Waits, without sleeping, until done() or the look-out time is up; true when done() held.
template <typename Done>
bool LookFor(Done done) {
    const auto until = std::chrono::steady_clock::now() + kLookBeforeSleeping;
    while (!done())
        if (std::chrono::steady_clock::now() >= until) return false;
    return true;
}

struct Job {
    const std::function<void(int)>* work = nullptr;
    int count = 0;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex mutex;
    std::condition_variable finished;

    std::exception_ptr error;  ///< the first exception an item threw; guarded by mutex

    /// Runs items until none is left to take. An item that throws still counts as done, and its
    /// exception is kept for the caller: otherwise it would leave the pool holding a job whose
    /// owner's stack has gone, or end the program from a pool thread.
    void RunItems() {
        int ran = 0;
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            try {
                (*work)(i);
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex);
                if (!error) error = std::current_exception();
            }
            ++ran;
        }
        if (ran > 0 && done.fetch_add(ran) + ran == count) {
            std::lock_guard<std::mutex> lock(mutex);
            finished.notify_all();
        }
    }
};

class Pool {
public:
    Pool() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 1; i < cores; ++i) threads.emplace_back([this] { Serve(); });
    }
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& t : threads) t.join();
    }

    int size() const { return static_cast<int>(threads.size()) + 1; }

    void Run(Job& job) {
        if (!threads.empty() && job.count > 1) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                jobs.push_back(&job);
                ++posted;
            }
            wake.notify_all();
        }
        job.RunItems();
        LookFor([&] { return job.done.load() == job.count; });
        {
            std::unique_lock<std::mutex> lock(job.mutex);
            job.finished.wait(lock, [&] { return job.done.load() == job.count; });
        }
        // Pool threads may still hold the job; take it out and wait until none does, so none
        // touches it after this returns.
        std::unique_lock<std::mutex> lock(mutex);
        for (auto it = jobs.begin(); it != jobs.end(); ++it)
            if (*it == &job) {
                jobs.erase(it);
                break;
            }
        idle.wait(lock, [&] { return !busyWith(&job); });
        lock.unlock();
        if (job.error) std::rethrow_exception(job.error);
    }

private:
    bool busyWith(const Job* job) const {
        for (const Job* j : current)
            if (j == job) return true;
        return false;
    }

    void Serve() {
        const size_t me = AddSlot();
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            if (jobs.empty() && !stopping) {
                const uint64_t seen = posted.load();
                lock.unlock();
                LookFor([&] { return posted.load() != seen; });
                lock.lock();
            }
            wake.wait(lock, [&] { return stopping || !jobs.empty(); });
            if (stopping) return;
            Job* job = jobs.front();
            if (job->next.load() >= job->count) {
                jobs.pop_front();
                continue;
            }
            current[me] = job;
            lock.unlock();
            job->RunItems();
            lock.lock();
            current[me] = nullptr;
            idle.notify_all();
        }
    }

    size_t AddSlot() {
        std::lock_guard<std::mutex> lock(mutex);
        current.push_back(nullptr);
        return current.size() - 1;
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job*> jobs;
    std::atomic<uint64_t> posted{0};  ///< jobs ever posted, for a thread looking for one
    std::vector<Job*> current;        ///< what each pool thread is working on
    bool stopping = false;
    std::vector<std::thread> threads;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

void ParallelFor(int count, const std::function<void(int)>& work) {
    if (count <= 0) return;
    Job job;
    job.work = &work;
    job.count = count;
    ThePool().Run(job);
}

int RasterThreadCount() { return ThePool().size(); }

#else

// Built without threads: the items run in order on the calling thread, with the same promise on
// exceptions.
void ParallelFor(int count, const std::function<void(int)>& work) {
    std::exception_ptr error;
    for (int i = 0; i < count; ++i) {
        try {
            work(i);
        } catch (...) {
            if (!error) error = std::current_exception();
        }
    }
    if (error) std::rethrow_exception(error);
}

int RasterThreadCount() { return 1; }

#endif
