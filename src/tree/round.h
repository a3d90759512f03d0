// Rounding of extended-precision values as the geometry needs it.
#pragma once

#include <cstdint>

/// The nearest integer to x, halves to the even neighbour (Round(8.5) = 8, Round(25.5) = 26).
/// A value that is not a number or does not fit gives INT64_MIN, the processor's
/// "integer indefinite", instead of undefined behaviour.
int64_t Round(long double x);
