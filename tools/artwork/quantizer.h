// Turns a drawn canvas into an 8-bit picture.
//
// Pixels covered less than half stay see-through (index 0, pure black). Every other pixel is laid
// over `backdrop` (the colour the picture is expected to sit on, so antialiased edges blend into
// it) and mapped to the nearest of at most 255 colours chosen from the picture by median cut. A
// covered pixel never maps to pure black: near-black colours are lifted to a dark grey.
#pragma once

#include "canvas.h"
#include "colour.h"
#include "indexed_picture.h"

#include <cstdint>
#include <vector>

namespace artwork {

constexpr std::uint32_t DARKEST_SHAPE_RGB = 0x080808;

indexed_picture quantize(const canvas& drawn, colour backdrop);

// The same onto a given colour table (at most 256 entries, 0x00RRGGBB): covered pixels take the
// nearest entry, pure black included; the other entries are black.
indexed_picture quantize_to(const canvas& drawn, colour backdrop, const std::vector<std::uint32_t>& palette);

} // namespace artwork
