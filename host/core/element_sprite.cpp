// A sprite: a texture moved and turned inside the window of its mask (resource id + 3), as the
// attitude indicator's horizon card.
#include "element_kind.h"

#include "draw.h"
#include "screen_canvas.h"

#include <cmath>

namespace host {
namespace {

element_vars vars(element_header& e) {
    auto& s = reinterpret_cast<sprite_element&>(e);
    return {&s.x.var, &s.y.var, &s.angle.var};
}

void install(panel& host, gauge_instance& gauge, element_state& state) {
    add_picture(host, gauge, state);
    add_picture(host, gauge, state, 1);
}

void update(element_state& state) {
    auto& s = element_as<sprite_element>(state);
    state.offset_x = scaled_axis(s.x);
    state.offset_y = scaled_axis(s.y);
    // A sprite's own axes point right and up, and its angle is in degrees counter-clockwise
    // (nose-down pitch lifts the horizon card, left-wing-down bank turns it clockwise). The
    // state keeps screen terms: offsets with y down, the turn in degrees clockwise.
    state.offset_y = -state.offset_y;
    state.sprite_angle = axis_used(s.angle.var, s.angle.callback) ? -scaled_axis(s.angle) : 0;
}

// A sprite stands where its texture would stand drawn plainly at the element position: it turns
// about the centre of that square, and its window (the mask) is centred on the same point. The
// texture's pivot lands there, moved by the axis offsets along the turned axes, so the horizon
// card slides across its own horizon line whatever the bank. A texture scale is texture pixels
// per gauge pixel (0.45 draws a 256-pixel card 569 gauge pixels wide). The texture's placement on
// a canvas whose top left pixel is gauge pixel `origin`, and where the mask's top left corner lies
// on it.
placement placed(const element_state& state, platform::point origin, int* mask_x, int* mask_y) {
    const auto& s = element_as<sprite_element>(state);
    const picture& texture = *state.pictures[0];
    const picture* mask = state.pictures[1].get();
    double a = state.sprite_angle * M_PI / 180.0;
    double cos_a = std::cos(a), sin_a = std::sin(a);
    double cx = s.header.position.x - origin.x + texture.width() / 2.0;
    double cy = s.header.position.y - origin.y + texture.height() / 2.0;
    double scale_x = s.texture_scale_x > 0 ? 1.0 / s.texture_scale_x : 1.0;
    double scale_y = s.texture_scale_y > 0 ? 1.0 / s.texture_scale_y : 1.0;
    if (mask != nullptr) {
        auto centred = [](int position, u32 outer, u32 inner) {
            return position +
                   static_cast<int>(std::floor((static_cast<double>(outer) - inner) / 2));
        };
        *mask_x = centred(s.header.position.x - origin.x, texture.width(), mask->width());
        *mask_y = centred(s.header.position.y - origin.y, texture.height(), mask->height());
    }
    return {cx + state.offset_x * cos_a - state.offset_y * sin_a,
            cy + state.offset_x * sin_a + state.offset_y * cos_a,
            static_cast<double>(s.header.pivot.x),
            static_cast<double>(s.header.pivot.y),
            cos_a,
            sin_a,
            scale_x,
            scale_y};
}

void draw(image& canvas, element_state& state, bool, platform::point origin) {
    if (state.pictures.size() < 2 || !state.pictures[0]) return;
    const picture& texture = *state.pictures[0];
    const picture* mask = state.pictures[1].get();
    int mask_x = 0, mask_y = 0;
    const placement at = placed(state, origin, &mask_x, &mask_y);
    if (mask == nullptr) {
        draw_transformed(canvas, texture, at);
        return;
    }
    const window inside{mask, mask_x, mask_y};
    draw_transformed(canvas, texture, at, &inside);
    blit(canvas, *mask, inside.x, inside.y, false);
}

// At the screen's scale: the texture sampled at the screen's pixels through the mask's window
// there, the mask laid over it as the gauge's scaling lays it.
void draw_on_screen(screen_canvas& screen, element_state& state, bool) {
    if (state.pictures.size() < 2 || !state.pictures[0]) return;
    const picture& texture = *state.pictures[0];
    const picture* mask = state.pictures[1].get();
    int mask_x = 0, mask_y = 0;
    const placement at = screen.on_screen(placed(state, {}, &mask_x, &mask_y));
    if (mask == nullptr) {
        draw_transformed(screen.pixels(), texture, at, nullptr, true);
        return;
    }
    const window inside = screen.window_of(*mask, mask_x, mask_y);
    draw_transformed(screen.pixels(), texture, at, &inside, true);
    screen.lay(*mask, mask_x, mask_y);
}

void look(const element_state& state, std::vector<unsigned char>& look) {
    const auto& s = element_as<sprite_element>(state);
    add_to_look(look, s.texture_scale_x), add_to_look(look, s.texture_scale_y);
    add_to_look(look, state.offset_x), add_to_look(look, state.offset_y),
        add_to_look(look, state.sprite_angle);
}

} // namespace

// A sprite turns about its position and is left out of the reach.
const element_kind sprite_kind = {ELEMENT_SPRITE, "sprite", vars,    install, update,
                                  draw,           nullptr,  nullptr, look,    draw_on_screen};

} // namespace host
