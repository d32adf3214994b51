// A needle: a picture turned about its pivot, to the angle its value shows on the calibration
// table.
#include "element_kind.h"

#include "draw.h"
#include "needle_calibration.h"

#include <cmath>

namespace host {
namespace {

element_vars vars(element_header& e) { return {&reinterpret_cast<needle_element&>(e).var}; }

void install(panel& host, gauge_instance& gauge, element_state& state) {
    add_picture(host, gauge, state);
    calibrate_needle(element_as<needle_element>(state));
}

void update(element_state& state) {
    auto& n = element_as<needle_element>(state);
    double v = axis_value(n.var, n.callback);
    state.shown = v;
    state.needle_angle = needle_angle(n, v);
}

void draw(image& canvas, element_state& state, bool) {
    const element_header& e = *state.element;
    if (state.pictures.empty() || !state.pictures[0]) return;
    double a = state.needle_angle * M_PI / 180.0;
    // Pixel centres: picture pixel (px, py) lands on the centre of canvas pixel (x, y).
    placement at{e.position.x + 0.5, e.position.y + 0.5, e.pivot.x + 0.5, e.pivot.y + 0.5,
                 std::cos(a), std::sin(a), 1.0, 1.0};
    draw_transformed(canvas, *state.pictures[0], at);
}

void look(const element_state& state, std::vector<unsigned char>& look) {
    add_to_look(look, state.needle_angle);
}

} // namespace

// A needle turns about its position and is left out of the reach.
const element_kind needle_kind = {ELEMENT_NEEDLE, "needle",
                                  vars, install, update, draw, nullptr, nullptr, look};

} // namespace host
