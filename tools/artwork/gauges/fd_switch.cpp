// Flight director switch: an all-black background, so that only the knob shows on the panel, and
// the knob in its three positions, pointing upper left, straight up and upper right.
#include "registry.h"

#include "gauges/fd_switch/layout.h"

namespace {

using namespace artwork;

constexpr point CENTRE{22, 22};

void draw_nothing(painter&) {}

template <int DEGREES> void draw_knob(painter& p) {
    p.fill_circle(CENTRE + point{0.8, 1.2}, 20, colour::rgb(0x0C0C0D));
    constexpr int RIDGES = 36;
    for (int i = 0; i < RIDGES; ++i) {
        double a = i * 360.0 / RIDGES;
        p.fill_arc(CENTRE, 16.5, 19.5, a, a + 360.0 / RIDGES / 2,
                   paint::linear(CENTRE + point{-14, -14}, colour::rgb(0xB0B4B8),
                                 CENTRE + point{14, 14}, colour::rgb(0x484B50)));
    }
    p.fill_circle(
        CENTRE, 17,
        paint::radial(CENTRE + point{-5, -6}, 24, colour::rgb(0x50545A), colour::rgb(0x1A1B1E)));
    // The white index line on the knob's top.
    p.draw_line(polar(CENTRE, 3, DEGREES), polar(CENTRE, 15.5, DEGREES), 3, line_cap::round,
                colour::rgb(0xF2F2F2));
}

const registration pictures{"fd_switch",
                            {
                                picture(layout::BACKGROUND, draw_nothing),
                                picture(layout::KNOB, 0, draw_knob<225>),
                                picture(layout::KNOB, 1, draw_knob<270>),
                                picture(layout::KNOB, 2, draw_knob<315>),
                            }};

} // namespace
