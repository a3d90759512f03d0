// SPDX-License-Identifier: GPL-3.0-or-later
// The threads that rasterise bands of a picture side by side: made once for the program's life,
// one fewer than the processor has cores, since the thread that asks takes part too. A build
// without threads (SYLVANOR_THREADS off) runs the items on the calling thread, in order.
#pragma once

#include <functional>

/// Runs work(0) ... work(count - 1), spread over the processor's cores, and returns when all
/// have run. The calling thread works on its own call's items as well, so a call finishes even
/// while every pool thread is busy with another caller's work. If items throw, every item still
/// runs, and the first exception is thrown on to the caller once all are done.
void ParallelFor(int count, const std::function<void(int)>& work);

/// How many threads may work on one call at once (the cores), at least 1.
int RasterThreadCount();
