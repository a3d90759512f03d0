#include "tree/round.h"

#include <cmath>
#include <limits>

int64_t Round(long double x) {
    // rintl rounds in the default mode, halves to even, like nearbyintl but without saving and
    // restoring the floating-point environment on every call.
    const long double r = std::rintl(x);
    if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L)) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(r);
}
