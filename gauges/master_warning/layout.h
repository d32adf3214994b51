// Master warning light: what the gauge and its artwork share.
#pragma once

#include "runtime/layout.h"

namespace layout {

constexpr picture_layout DARK{4096, 94, 59};        // all black: with the light off the panel shows
constexpr picture_layout FIRST_LAMP{4352, 94, 59};  // lit by the first warning flag
constexpr picture_layout SECOND_LAMP{4368, 94, 59}; // lit by the second

} // namespace layout
