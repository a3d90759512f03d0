#include "tree/round.h"

#include <cmath>
#include <limits>

int64_t Round(long double x) {
    const long double r = std::nearbyintl(x);  // the default rounding mode: halves to even
    if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L)) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(r);
}
