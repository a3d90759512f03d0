// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/random.h"

#include <chrono>

namespace {
// Each thread has its own state: a pass worked out on a worker thread starts from the state
// it is given and hands its end state back, so the sequence stays the program's one sequence.
thread_local uint32_t randSeed = 0;
}  // namespace

int32_t Random(int32_t n) {
    randSeed = randSeed * 134775813u + 1u;
    return static_cast<int32_t>((static_cast<uint64_t>(randSeed) * static_cast<uint32_t>(n)) >> 32);
}

void RandomizeFromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    randSeed =
        static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

uint32_t RandomState() { return randSeed; }

void SetRandomState(uint32_t state) { randSeed = state; }

void SkipRandom(uint32_t count) {
    // count steps of state -> a * state + c at once: (a, c) composed with itself by squaring.
    uint32_t mul = 1, add = 0;
    uint32_t a = 134775813u, c = 1u;
    while (count != 0) {
        if (count & 1u) {
            mul *= a;
            add = add * a + c;
        }
        c = c * a + c;
        a *= a;
        count >>= 1;
    }
    randSeed = randSeed * mul + add;
}
