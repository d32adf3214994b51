// A moving picture: a picture sliding behind the window of its mask (resource id + 3).
#include "element_kind.h"

#include "draw.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

element_vars vars(element_header& e) {
    auto& m = reinterpret_cast<moving_element&>(e);
    return {&m.x.var, &m.y.var};
}

void install(panel& host, gauge_instance& gauge, element_state& state) {
    add_picture(host, gauge, state);
    add_picture(host, gauge, state, 1);
}

// The picture slides within the mask's window: at min its near edge lies on the window's, at max
// its far edge does; min above max reverses the direction. Values outside the range hold at its
// ends.
double place(moving_axis& axis, double travel) {
    if (!axis_used(axis.var, axis.callback)) return 0;
    double value = axis_value(axis.var, axis.callback);
    double span = axis.max - axis.min;
    if (span == 0) return 0.0;
    double f = std::clamp((value - axis.min) / span, 0.0, 1.0);
    return -f * travel;
}

void update(element_state& state) {
    auto& m = element_as<moving_element>(state);
    double travel_x = 0, travel_y = 0;
    if (state.pictures.size() == 2 && state.pictures[0] && state.pictures[1]) {
        travel_x = static_cast<double>(state.pictures[0]->width()) - state.pictures[1]->width();
        travel_y = static_cast<double>(state.pictures[0]->height()) - state.pictures[1]->height();
    }
    state.offset_x = place(m.x, travel_x);
    state.offset_y = place(m.y, travel_y);
}

// The offsets place the picture's top-left corner relative to the window's.
void draw(image& canvas, element_state& state, bool, platform::point origin) {
    const element_header& e = *state.element;
    if (state.pictures.size() < 2 || !state.pictures[0] || !state.pictures[1]) return;
    const picture& pic = *state.pictures[0];
    const window inside{state.pictures[1].get(), e.position.x - origin.x, e.position.y - origin.y};
    int ox = static_cast<int>(std::lround(state.offset_x));
    int oy = static_cast<int>(std::lround(state.offset_y));
    for (u32 v = 0; v < inside.mask->height(); ++v) {
        int y = inside.y + static_cast<int>(v);
        if (y < 0 || y >= canvas.height) continue;
        for (u32 u = 0; u < inside.mask->width(); ++u) {
            int x = inside.x + static_cast<int>(u);
            if (x < 0 || x >= canvas.width || !inside.lets_through(x, y)) continue;
            int pu = static_cast<int>(u) - ox, pv = static_cast<int>(v) - oy;
            if (pu < 0 || pv < 0 || pu >= static_cast<int>(pic.width()) ||
                pv >= static_cast<int>(pic.height()))
                continue;
            std::uint32_t c = pic.rgb(static_cast<u32>(pu), static_cast<u32>(pv));
            if (c != 0) canvas.at(x, y) = c;
        }
    }
    blit(canvas, *inside.mask, inside.x, inside.y, false);
}

// What shows is the window.
void reach(const element_state& state, int* right, int* bottom) {
    if (state.pictures.size() == 2)
        reach_picture(*state.element, state.pictures[1].get(), right, bottom);
}

} // namespace

const element_kind moving_kind = {ELEMENT_MOVING, "moving picture", vars,
                                  install,        update,           draw,
                                  reach,          nullptr,          look_at_whole_offsets};

} // namespace host
