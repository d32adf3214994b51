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

#include <array>
#include <cstdint>

namespace artwork {

constexpr std::uint32_t DARKEST_SHAPE_RGB = 0x080808;

indexed_picture quantize(const canvas& drawn, colour backdrop);

// The same with a fixed colour table (entry 0 black): covered pixels take the nearest entry that
// is not pure black, and the picture keeps the table as it is.
indexed_picture quantize_to_palette(const canvas& drawn, colour backdrop,
                                    const std::array<std::uint32_t, 256>& palette);

} // namespace artwork
