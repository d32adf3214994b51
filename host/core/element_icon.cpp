// An icon: one of several pictures (resource id + 3k), chosen by its value's whole part.
#include "element_kind.h"

#include "draw.h"

#include <algorithm>

namespace host {
namespace {

element_vars vars(element_header& e) {
    return {&reinterpret_cast<icon_element&>(e).var};
}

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

void draw(image& canvas, element_state& state, bool root, platform::point origin) {
    const element_header& e = *state.element;
    // An index at or beyond the picture count draws nothing, like a negative one.
    int k = state.icon_index;
    if (k >= 0 && k < static_cast<int>(state.pictures.size()) && state.pictures[k])
        blit(canvas, *state.pictures[k], e.position.x - origin.x, e.position.y - origin.y, root);
}

void release(element_header& e) {
    reinterpret_cast<icon_element&>(e).pictures = nullptr;
}

// What the chosen picture holds, not which it is: a display that draws into its icon's pictures
// (the CRT displays, which flip between two) shows something new only when the pixels change. A
// gauge that writes into an icon's picture is so drawn again too.
void look(const element_state& state, std::vector<unsigned char>& look) {
    const int k = state.icon_index;
    const bool drawn = k >= 0 && k < static_cast<int>(state.pictures.size()) && state.pictures[k];
    add_to_look(look, drawn);
    if (!drawn) return;
    const picture& pic = *state.pictures[k];
    add_to_look(look, pic.record.width), add_to_look(look, pic.record.height);
    look.insert(look.end(), pic.pixels.begin(), pic.pixels.end());
    const auto* palette = reinterpret_cast<const unsigned char*>(pic.palette.data());
    look.insert(look.end(), palette, palette + sizeof pic.palette);
}

} // namespace

const element_kind icon_kind = {ELEMENT_ICON, "icon",         vars,    install, update,
                                draw,         reach_pictures, release, look};

} // namespace host
