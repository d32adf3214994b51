// Cabin signs panel: black, with the NO SMOKING and SEAT BELTS lever switches in round openings;
// the cabin captions in green, lit while their switch is down.
#include "overhead_parts.h"
#include "registry.h"

namespace {

using namespace artwork;
using namespace artwork::overhead;

// Centres of the switch pictures (26 x 54 at (22, 10) and (103, 10)).
constexpr point LEFT_OPENING{35, 37};
constexpr point RIGHT_OPENING{116, 37};
constexpr point LEVER_CENTRE{13, 27}; // in the switch picture
constexpr double OPENING_RADIUS = 10;

constexpr colour CAPTION_GREEN = colour::rgb(0x28D848);

void draw_background(painter& p) {
    p.fill(colour::rgb(0x000000));
    draw_opening(p, LEFT_OPENING, OPENING_RADIUS);
    draw_opening(p, RIGHT_OPENING, OPENING_RADIUS);
    draw_legend(p, "NO SMOKING", {LEFT_OPENING.x, 5});
    draw_legend(p, "SEAT BELTS", {RIGHT_OPENING.x, 5});
    // Lever up is off, lever down on.
    draw_legend(p, "OFF", {75.5, 22}, 6);
    draw_legend(p, "ON", {75.5, 52}, 6);
}

template <int DIRECTION>
void draw_switch(painter& p) { draw_lever(p, LEVER_CENTRE, DIRECTION, 16); }

void draw_nothing(painter&) {}

template <const char* TEXT>
void draw_caption(painter& p) {
    p.draw_text(TEXT, p.bounds().centre(), {.family = "Arial", .weight = 700, .em = 10},
                text_align::centre, CAPTION_GREEN);
}

constexpr char SEAT_BELTS[] = "SEAT BELTS";
constexpr char NO_SMOKING[] = "NO SMOKING";

const registration pictures{
    "signs_panel",
    {
        {.id = 4096, .width = 150, .height = 65, .draw = draw_background},
        {.id = 8192, .width = 113, .height = 49, .draw = draw_nothing},
        {.id = 12288, .width = 26, .height = 54, .draw = draw_switch<-1>},
        {.id = 12291, .width = 26, .height = 54, .draw = draw_switch<1>},
        {.id = 16384, .width = 96, .height = 14, .draw = draw_nothing},
        {.id = 16387, .width = 96, .height = 14, .draw = draw_caption<SEAT_BELTS>},
        {.id = 20480, .width = 26, .height = 54, .draw = draw_switch<-1>},
        {.id = 20483, .width = 26, .height = 54, .draw = draw_switch<1>},
        {.id = 24576, .width = 96, .height = 14, .draw = draw_nothing},
        {.id = 24579, .width = 96, .height = 14, .draw = draw_caption<NO_SMOKING>},
    }};

} // namespace
