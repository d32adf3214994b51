// What the Linux and Windows surfaces share: the failures tests ask the surface steps for, the
// clipping of a fill, and the steps whose checks are the same on both (surface_common.cpp).
#pragma once

#include "platform/surface.h"

namespace platform {

// The result the next call of `step` must give instead of running; SURFACE_OK when none is
// pending. Taking it clears it.
surface_result surface_take_failure(surface_step step);

// The rectangle a fill covers: `area` (null: the whole surface) clipped to the surface.
rect surface_clip(const rect* area, int width, int height);

} // namespace platform
