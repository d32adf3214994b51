// Flap lever: the FLAPS slot of the A320 pedestal with its five detents (0, 1, 2, 3, FULL) and the
// lever handle that slides in it.
#include "legend_faces.h"
#include "pedestal_parts.h"
#include "registry.h"

#include "gauges/flap_lever/layout.h"

namespace {

using namespace artwork;
using namespace artwork::pedestal;

// The handle's index line (across its middle) at each detent: the slider moves the handle down
// over the lever's range, and the detents lie at 0, 1/4, 1/2, 3/4 and all of it.
constexpr double detent_y(int k) {
    return layout::HANDLE.height / 2.0 + layout::HANDLE_TRAVEL * k / 4;
}
constexpr double DETENT_Y[] = {detent_y(0), detent_y(1), detent_y(2), detent_y(3), detent_y(4)};
constexpr const char* DETENT_LABEL[] = {"0", "1", "2", "3", "FULL"};
constexpr double SLOT_X =
    layout::HANDLE_AT.x + layout::HANDLE.width / 2.0; // the handle's centre line

void draw_lever_slot(painter& p) {
    draw_surface(p);
    draw_slot(p, SLOT_X, 7, 169, 6);
    for (std::size_t i = 0; i < std::size(DETENT_Y); ++i) {
        double y = DETENT_Y[i];
        p.draw_line({16, y}, {SLOT_X - 5, y}, 1.4, line_cap::butt, MARKING);
        p.draw_line({SLOT_X + 5, y}, {42, y}, 1.4, line_cap::butt, MARKING);
        // A digit stands beside its mark; the word, too wide for that, just above it.
        bool is_word = DETENT_LABEL[i][1] != '\0';
        if (is_word)
            p.draw_text(DETENT_LABEL[i], {2, y - 7}, NARROW_LEGEND_FACE, text_align::left, MARKING);
        else
            p.draw_text(DETENT_LABEL[i], {8, y}, NARROW_LEGEND_FACE, text_align::centre, MARKING);
    }
    // The caption runs down the right-hand edge, clear of the handle.
    draw_caption_down(p, "FLAPS", 51, 62, 8, 12);
}

// Seen from above: a light grey knob with grip ridges and a white index line across its middle.
void draw_handle(painter& p) {
    draw_grip(p, rect::sized(11, 2, 28, 26), 3.5, {6, 9, 21, 24}, 15);
}

const registration pictures{"flap_lever",
                            {
                                picture(layout::SLOT, draw_lever_slot),
                                picture(layout::HANDLE, draw_handle, SURFACE),
                            }};

} // namespace
