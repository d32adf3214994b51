/*
 * Chooses a legend face by measuring the text's ink in each candidate, in order of preference.
 */
#include "legend_faces.h"

namespace artwork {

const text_style& legend_face_within(painter& p, std::string_view text, double width) {
    static const text_style SMALL_NARROW{
        .family = NARROW_LEGEND_FACE.family, .weight = 700, .em = 7};
    for (const text_style* face : {&LEGEND_FACE, &NARROW_LEGEND_FACE})
        if (p.text_width(text, *face) <= width) return *face;
    // Returned without measuring, so a long text can still exceed `width`.
    return SMALL_NARROW;
}

} // namespace artwork
