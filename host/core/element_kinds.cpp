/*
 * Finds the table row for an element type and gives the rows their shared helpers: loading
 * pictures, scaling geometry, measuring reach. A picture passes from module resource through
 * decoding and, when the gauge asks for another size, rescaling into its element's list, which
 * owns it from then on. The root picture (element 0, step 0) has to load first: its unscaled size,
 * kept in the gauge, is the base every later scaling divides by.
 */
#include "element_kind.h"

#include "platform/module.h"

#include <algorithm>
#include <cmath>

namespace host {

const element_kind* element_kind_of(u32 type) {
    // A new kind is found only once its row is listed here.
    static const element_kind* const kinds[] = {&static_kind, &needle_kind, &string_kind,
                                                &slider_kind, &icon_kind,   &moving_kind,
                                                &sprite_kind};
    for (const element_kind* kind : kinds)
        if (kind->type == type) return kind;
    return nullptr;
}

std::unique_ptr<picture> load_picture(panel& host, gauge_instance& gauge, int id) {
    platform::resource_view view;
    if (!platform::resource_find(gauge.instance, "BITMAP", id, &view)) {
        host.report(gauge.path + ": picture resource " + std::to_string(id) + " is missing");
        return nullptr;
    }
    std::string why;
    auto result = picture_decode(view.data, view.size, host.pictures(), &why);
    if (!result) host.report(gauge.path + ": picture resource " + std::to_string(id) + ": " + why);
    return result;
}

// Pushes a null entry when loading fails, so that a picture's place in the list stays equal to its
// step.
picture* add_picture(panel& host, gauge_instance& gauge, element_state& state, int step) {
    std::unique_ptr<picture> loaded =
        load_picture(host, gauge, state.element->resource_id + 3 * step);
    // Taken before the scaling below replaces the picture.
    if (loaded && state.index == 0 && step == 0) {
        gauge.own_width = static_cast<int>(loaded->width());
        gauge.own_height = static_cast<int>(loaded->height());
    }
    // Scaled by the factors that take the root picture to the size asked for.
    if (loaded && gauge.picture_width > 0 && gauge.own_width > 0 && gauge.own_height > 0) {
        // With an own width of 200 and 300 asked for, a 51 pixel picture becomes 76.5, rounded to
        // 77. The floor of 1 keeps a thin picture from shrinking to nothing.
        const auto scaled = [](u32 size, int to, int own) {
            return static_cast<u32>(
                std::max<long long>(1, std::llround(static_cast<double>(size) * to / own)));
        };
        loaded = picture_scaled(
            *loaded, scaled(loaded->width(), gauge.picture_width, gauge.own_width),
            scaled(loaded->height(), gauge.picture_height, gauge.own_height), host.pictures());
    }
    state.pictures.push_back(std::move(loaded));
    return state.pictures.back().get();
}

void scale_geometry(const gauge_instance& gauge, element_state& state) {
    const platform::inch_scale s = gauge.picture_scale();
    if (s.x == 1 && s.y == 1) return;
    // Rounds halves away from zero and keeps the field's type: 5 by 1.5 gives 8.
    const auto scaled = [](auto v, double by) {
        return static_cast<decltype(v)>(std::llround(static_cast<double>(v) * by));
    };
    element_header& e = *state.element;
    e.position = {scaled(e.position.x, s.x), scaled(e.position.y, s.y)};
    e.pivot = {scaled(e.pivot.x, s.x), scaled(e.pivot.y, s.y)};
    switch (e.element_type) {
    case ELEMENT_STRING: {
        auto& text = element_as<string_element>(state);
        text.box_width = scaled(text.box_width, s.x);
        text.box_height = scaled(text.box_height, s.y);
        break;
    }
    case ELEMENT_NEEDLE: {
        auto& needle = element_as<needle_element>(state);
        // Must precede the needle's install, which works out angles from these points and the
        // position.
        for (u32 i = 0; needle.calibration != nullptr && i < needle.point_count; ++i) {
            needle.calibration[i].x = scaled(needle.calibration[i].x, s.x);
            needle.calibration[i].y = scaled(needle.calibration[i].y, s.y);
        }
        break;
    }
    case ELEMENT_SLIDER: {
        auto& slider = element_as<slider_element>(state);
        // Left unrounded, since the offset is rounded only after the value is multiplied in.
        slider.x.scale *= s.x;
        slider.y.scale *= s.y;
        break;
    }
    default:
        break;
    }
}

// Only ever grows the two edges: a box at x 100, 50 wide, raises a right edge of 120 to 150 but
// leaves 200 alone.
void reach_box(const element_header& e, int w, int h, int* right, int* bottom) {
    constexpr int REACH_LIMIT = 8192; // gauge pixels
    *right = std::max(*right, std::min(e.position.x + w, REACH_LIMIT));
    *bottom = std::max(*bottom, std::min(e.position.y + h, REACH_LIMIT));
}

void reach_picture(const element_header& e, const picture* pic, int* right, int* bottom) {
    if (pic)
        reach_box(e, static_cast<int>(pic->width()), static_cast<int>(pic->height()), right,
                  bottom);
}

void reach_pictures(const element_state& state, int* right, int* bottom) {
    for (const auto& pic : state.pictures)
        reach_picture(*state.element, pic.get(), right, bottom);
}

// Rounds as the drawing does, so a move from 3.2 to 3.4 leaves the look unchanged.
void look_at_whole_offsets(const element_state& state, std::vector<unsigned char>& look) {
    add_to_look(look, std::lround(state.offset_x)), add_to_look(look, std::lround(state.offset_y));
}

} // namespace host
