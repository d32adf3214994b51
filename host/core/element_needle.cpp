// A needle: a picture turned about its pivot, to the angle its value shows on the calibration
// table.
#include "element_kind.h"

#include "draw.h"
#include "screen_canvas.h"

#include "runtime/needle_scale.h" // the arithmetic the artwork prints the scales with

#include <cmath>

namespace host {
namespace {

element_vars vars(element_header& e) {
    return {&reinterpret_cast<needle_element&>(e).var};
}

void install(panel& host, gauge_instance& gauge, element_state& state) {
    add_picture(host, gauge, state);
    auto& n = element_as<needle_element>(state);
    if (n.calibration != nullptr)
        needle_scale_angles(n.calibration, n.point_count, n.header.position);
}

void update(element_state& state) {
    auto& n = element_as<needle_element>(state);
    double v = axis_value(n.var, n.callback);
    state.shown = v;
    // Without a table the value is the angle in degrees.
    state.needle_angle = n.calibration == nullptr || n.point_count == 0
                             ? v
                             : needle_scale_direction(n.calibration, n.point_count, v);
}

// Pixel centres: picture pixel (px, py) lands on the centre of canvas pixel (x, y).
placement placed(const element_state& state, platform::point origin) {
    const element_header& e = *state.element;
    double a = state.needle_angle * M_PI / 180.0;
    return {e.position.x - origin.x + 0.5,
            e.position.y - origin.y + 0.5,
            e.pivot.x + 0.5,
            e.pivot.y + 0.5,
            std::cos(a),
            std::sin(a),
            1.0,
            1.0};
}

void draw(image& canvas, element_state& state, bool, platform::point origin) {
    if (state.pictures.empty() || !state.pictures[0]) return;
    draw_transformed(canvas, *state.pictures[0], placed(state, origin));
}

void draw_on_screen(screen_canvas& screen, element_state& state, bool) {
    if (state.pictures.empty() || !state.pictures[0]) return;
    draw_transformed(screen.pixels(), *state.pictures[0], screen.on_screen(placed(state, {})),
                     nullptr, true);
}

void look(const element_state& state, std::vector<unsigned char>& look) {
    add_to_look(look, state.needle_angle);
}

} // namespace

// A needle turns about its position and is left out of the reach.
const element_kind needle_kind = {ELEMENT_NEEDLE, "needle", vars,    install, update,
                                  draw,           nullptr,  nullptr, look,    draw_on_screen};

} // namespace host
