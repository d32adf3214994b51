#include "platform/canvas.h"

#include <cstdint>

namespace platform {

// The product in 64 bits, then half the divisor added away from zero before the division.
int mul_div(int number, int numerator, int divisor) {
    if (divisor == 0) return -1;
    std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    std::int64_t d = divisor;
    if (d < 0) {
        product = -product;
        d = -d;
    }
    const std::int64_t result = product >= 0 ? (product + d / 2) / d : (product - d / 2) / d;
    if (result > 2147483647LL || result < -2147483647LL) return -1;
    return static_cast<int>(result);
}

} // namespace platform
