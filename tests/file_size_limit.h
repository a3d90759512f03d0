// SPDX-License-Identifier: GPL-3.0-or-later
// A real write failure without privileges: while a FileSizeLimit lives, no file of this
// process may grow beyond a few bytes, and a write past that fails as it would on a full
// disk ("File too large" instead of "No space left on device").
#pragma once

#include <sys/resource.h>

#include <csignal>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // The limit would otherwise end the process with SIGXFSZ at the first write past it.
        oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limited = old;
        limited.rlim_cur = bytes;
        ok = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool ok = false;  ///< false: the limit could not be set, and nothing is limited

private:
    rlimit old{};
    void (*oldSignal)(int) = nullptr;
};
