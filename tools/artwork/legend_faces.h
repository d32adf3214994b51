// The faces of the white legends on panels and keys: caps 6 pixels tall, which stay legible where
// a picture is shown at its own size or scaled up. The narrow face is for legends that the bold
// one would run off their panel or into a switch.
#pragma once

#include "painter.h"

#include <string_view>

namespace artwork {

inline const text_style LEGEND_FACE{.family = "Arial", .weight = 700, .em = 8};
inline const text_style NARROW_LEGEND_FACE{
    .family = "Liberation Sans Narrow", .weight = 700, .em = 8};

// The legend face if `text` fits `width` in it, else the narrow face, else the narrow face a
// pixel smaller.
const text_style& legend_face_within(painter& p, std::string_view text, double width);

} // namespace artwork
