// SPDX-License-Identifier: GPL-3.0-or-later
// The pseudo-random generator of the drawing: a 32-bit linear congruential generator (state x
// 134775813 + 1 modulo 2^32). Its state is each thread's own. The window's passes continue one
// sequence: its thread is seeded once per run, and a pass worked out on another thread is handed
// the state it starts from and hands back the state it leaves, so the sequence is the one a
// single thread would run through. The pieces of a pass worked out side by side each start
// from the state the plan knows for them (tree/pass_plan.h).
#pragma once

#include <cstdint>

/// A uniform integer from 0 to n - 1: the new state times n, shifted right by 32 bits.
/// n must be at least 1.
int32_t Random(int32_t n);

/// Seeds the calling thread's generator from the clock. Program start calls this once.
void RandomizeFromClock();

/// The generator's state, for tests, for the renderer's --seed, and for handing a pass to a
/// worker thread: the state is the calling thread's own.
uint32_t RandomState();
void SetRandomState(uint32_t state);

/// Moves the generator on as `count` draws would: a draw advances the state by one step
/// whatever its range.
void SkipRandom(uint32_t count);
