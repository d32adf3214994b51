// Master warning light: the panel shows through the black background while the light is off; lit,
// a red square with the MASTER WARN legend glows in the middle.
#include "registry.h"

#include "gauges/master_warning/layout.h"

namespace {

using namespace artwork;

// The panel behind the gauge.
constexpr colour PANEL = colour::rgb(0x3C4148);

// Nothing: the light off lets the panel show.
void draw_dark(painter&) {}

void draw_lit(painter& p) {
    const rect lens = rect::sized(24, 7.5, 46, 44);
    p.fill_rounded_rect(lens.inflated(2), 4, colour::rgb(0x1A1C1F));
    p.fill_rounded_rect(lens, 3,
                        paint::radial(lens.centre() + point{-4, -5}, 34, colour::rgb(0xFF4A3A),
                                      colour::rgb(0xB80E0A)));
    const text_style legend{.family = "Arial", .weight = 700, .em = 9};
    p.draw_text("MASTER", lens.centre() + point{0, -6}, legend, text_align::centre,
                colour::rgb(0x3A0604));
    p.draw_text("WARN", lens.centre() + point{0, 7}, legend, text_align::centre,
                colour::rgb(0x3A0604));
}

const registration pictures{"master_warning",
                            {
                                picture(layout::DARK, draw_dark),
                                picture(layout::FIRST_LAMP, draw_lit, PANEL),
                                picture(layout::SECOND_LAMP, draw_lit, PANEL),
                            }};

} // namespace
