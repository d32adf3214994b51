// An icon: one of several pictures (resource id + 3k), chosen by its value's whole part.
#include "element_kind.h"

#include "draw.h"

#include <algorithm>

namespace host {
namespace {

element_vars vars(element_header& e) { return {&reinterpret_cast<icon_element&>(e).var}; }

void install(panel& host, gauge_instance& gauge, element_state& state) {
    auto& icon = element_as<icon_element>(state);
    state.icon_slots.assign(std::max<u32>(icon.picture_count, 2), icon_picture_slot{});
    for (u32 k = 0; k < icon.picture_count; ++k) {
        picture* pic = add_picture(host, gauge, state, static_cast<int>(k));
        state.icon_slots[k].picture = pic ? &pic->record : nullptr;
    }
    icon.pictures = state.icon_slots.data();
}

void update(element_state& state) {
    auto& icon = element_as<icon_element>(state);
    double v = axis_value(icon.var, icon.callback);
    state.value_changed = state.updated && v != state.shown;
    state.updated = true;
    state.shown = v;
    // The picture index is the value's whole part (toward zero): -0.5 still shows picture 0,
    // a whole part below 0 (or no number at all) shows nothing.
    state.icon_index = v > -1.0 && v < 2147483647.0 ? static_cast<int>(v) : -1;
}

void draw(image& canvas, element_state& state, bool root) {
    const element_header& e = *state.element;
    // An index at or beyond the picture count draws nothing, like a negative one.
    int k = state.icon_index;
    if (k >= 0 && k < static_cast<int>(state.pictures.size()) && state.pictures[k])
        blit(canvas, *state.pictures[k], e.position.x, e.position.y, root);
}

void release(element_header& e) { reinterpret_cast<icon_element&>(e).pictures = nullptr; }

} // namespace

const element_kind icon_kind = {ELEMENT_ICON, "icon",
                                vars, install, update, draw, reach_pictures, release};

} // namespace host
