// Speedbrake lever: the slot of the A320 pedestal from RET at the top through 1/2 to FULL at the
// bottom, and the handle that slides in it.
#include "legend_faces.h"
#include "pedestal_parts.h"
#include "registry.h"

#include "gauges/speedbrake_lever/layout.h"

#include <utility>

namespace {

using namespace artwork;
using namespace artwork::pedestal;

// The slider moves the handle down over the spoilers' range; its index line is across its middle.
constexpr double RETRACTED_Y = layout::HANDLE.height / 2.0;
constexpr double HALF_Y = RETRACTED_Y + layout::HANDLE_TRAVEL / 2;
constexpr double FULL_Y = RETRACTED_Y + layout::HANDLE_TRAVEL;
constexpr double SLOT_X =
    layout::HANDLE_AT.x + layout::HANDLE.width / 2.0; // the handle's centre line

void draw_lever_slot(painter& p) {
    draw_surface(p);
    draw_slot(p, SLOT_X, 7, 177, 6);
    for (double y = RETRACTED_Y; y <= FULL_Y; y += 40) {
        bool labelled = y == RETRACTED_Y || y == HALF_Y || y == FULL_Y;
        double reach = labelled ? 14 : 8;
        p.draw_line({SLOT_X - 5 - reach, y}, {SLOT_X - 5, y}, 1.4, line_cap::butt, MARKING);
        p.draw_line({SLOT_X + 5, y}, {SLOT_X + 5 + reach, y}, 1.4, line_cap::butt, MARKING);
    }
    for (auto [text, y] :
         {std::pair{"RET", RETRACTED_Y}, std::pair{"1/2", HALF_Y}, std::pair{"FULL", FULL_Y}})
        p.draw_text(text, {3, y - 8}, NARROW_LEGEND_FACE, text_align::left, MARKING);
    // The caption runs down the right-hand edge, clear of the handle.
    draw_caption_down(p, "SPD BRK", 57, 48, 8, 10);
}

// Seen from above: a grey grip with ridges and a white index line across its middle.
void draw_handle(painter& p) {
    draw_grip(p, rect::sized(15, 6, 30, 24), 3.5, {10, 13, 23, 26}, 18);
}

const registration pictures{"speedbrake_lever",
                            {
                                picture(layout::SLOT, draw_lever_slot),
                                picture(layout::HANDLE, draw_handle, SURFACE),
                            }};

} // namespace
