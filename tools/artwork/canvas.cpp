/*
 * Stacks shapes with the "over" rule on premultiplied pixels, and reads the result against a
 * backdrop without changing it.
 */
#include "canvas.h"

namespace artwork {

// Coverage builds up without passing 1: two layers of 0.5 give 0.5 + 0.5 * 0.5 = 0.75.
void canvas::blend(int x, int y, colour c, float coverage) {
    if (!contains(x, y) || coverage <= 0) return;
    if (coverage > 1) coverage = 1;
    pixel& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    float keep = 1 - coverage;
    p.r = c.r * coverage + p.r * keep;
    p.g = c.g * coverage + p.g * keep;
    p.b = c.b * coverage + p.b * keep;
    p.a = coverage + p.a * keep;
}

// The stored colour already includes its coverage, so only the backdrop is scaled; (x, y) must be
// inside, as at() does not check.
colour canvas::over(int x, int y, colour backdrop) const {
    const pixel& p = at(x, y);
    float rest = 1 - p.a;
    return {p.r + backdrop.r * rest, p.g + backdrop.g * rest, p.b + backdrop.b * rest};
}

} // namespace artwork
