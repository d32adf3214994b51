// A rectangle in picture space: the project's one geometry (platform/geometry.h) with fractional
// edges, made from a corner and a size with rect::sized. See point.h for the pixel convention.
#pragma once

#include "point.h"

#include "platform/geometry.h"

namespace artwork {

using rect = platform::basic_rect<double>;

} // namespace artwork
