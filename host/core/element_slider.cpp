// A slider: a picture moved by value x scale pixels along each axis.
#include "element_kind.h"

#include "draw.h"

#include <cmath>

namespace host {
namespace {

element_vars vars(element_header& e) {
    auto& s = reinterpret_cast<slider_element&>(e);
    return {&s.x.var, &s.y.var};
}

void install(panel& host, gauge_instance& gauge, element_state& state) {
    add_picture(host, gauge, state);
}

// The offsets stay fractional here: value 12.5 at scale 0.5 gives 6.25, which the drawing rounds
// to 6. An axis without variable or callback stays at 0.
void update(element_state& state) {
    auto& s = element_as<slider_element>(state);
    state.offset_x = scaled_axis(s.x);
    state.offset_y = scaled_axis(s.y);
}

void draw(image& canvas, element_state& state, bool, platform::point origin) {
    const element_header& e = *state.element;
    if (!state.pictures.empty() && state.pictures[0])
        blit(canvas, *state.pictures[0],
             e.position.x - origin.x + static_cast<int>(std::lround(state.offset_x)),
             e.position.y - origin.y + static_cast<int>(std::lround(state.offset_y)), false);
}

} // namespace

// The reach is that of the unmoved picture, since the offsets do not enter it. The look rounds the
// offsets just as draw does, so the two must change together.
const element_kind slider_kind = {ELEMENT_SLIDER, "slider", vars,
                                  install,        update,   draw,
                                  reach_pictures, nullptr,  look_at_whole_offsets};

} // namespace host
