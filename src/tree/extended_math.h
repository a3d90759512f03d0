// Constants and helpers of the extended-precision geometry.
#pragma once

#include <cmath>

/// pi to the full precision of long double; pi / 2 is 1.5707963267948966193.
constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kHalfPi = kPi / 2;

/// base^exponent; an exponent of 0 gives 1 whatever the base.
inline long double Power(long double base, long double exponent) {
    return exponent == 0 ? 1.0L : std::pow(base, exponent);
}
