// SPDX-License-Identifier: GPL-3.0-or-later
// The one pseudo-random generator of the program: a 32-bit linear congruential generator
// (state x 134775813 + 1 modulo 2^32). Every drawing pass continues the same sequence, so the
// generator is seeded once per run and never again.
#pragma once

#include <cstdint>

/// A uniform integer from 0 to n - 1: the new state times n, shifted right by 32 bits.
/// n must be at least 1.
int32_t Random(int32_t n);

/// Seeds the generator from the clock. Program start calls this once.
void RandomizeFromClock();

/// The generator's state, for tests, for the renderer's --seed, and for handing a pass to a
/// worker thread: the state is the calling thread's own.
uint32_t RandomState();
void SetRandomState(uint32_t state);

/// Moves the generator on as `count` draws would: a draw advances the state by one step
/// whatever its range.
void SkipRandom(uint32_t count);
