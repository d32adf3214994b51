// Failures that tests ask the surface steps for.
#pragma once

#include "platform/surface.h"

namespace platform {

// The result the next call of `step` must give instead of running; SURFACE_OK when none is
// pending. Taking it clears it.
surface_result surface_take_failure(surface_step step);

} // namespace platform
