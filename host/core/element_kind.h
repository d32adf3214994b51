// What the host does with each kind of element, in one table: the element's variables, its
// pictures and buffers at install, its update, its drawing, how far it reaches beyond the root
// picture, and what it gives back at kill. Each kind lives in its own element_<kind>.cpp.
#pragma once

#include "panel.h"

#include <memory>

namespace host {

class screen_canvas;

// The module_vars of one element (at most three: a string's, a sprite's).
struct element_vars {
    module_var* items[3] = {};
    int count = 0;

    element_vars() = default;
    element_vars(std::initializer_list<module_var*> vars) {
        for (module_var* v : vars)
            items[count++] = v;
    }
    module_var* const* begin() const { return items; }
    module_var* const* end() const { return items + count; }
};

struct element_kind {
    u32 type;         // ELEMENT_*
    const char* noun; // "needle", for messages
    element_vars (*vars)(element_header& e);
    // Loads the element's pictures (and sets its buffers and records) at install.
    void (*install)(panel& host, gauge_instance& gauge, element_state& state);
    // Sets what the element shows from its variables, refreshed just before.
    void (*update)(element_state& state);
    // Draws the element into the canvas, whose top left pixel is gauge pixel `origin`; `root`
    // draws its picture whole, black included.
    void (*draw)(image& canvas, element_state& state, bool root, platform::point origin);
    // Widens (*right, *bottom) to the far edges of what the element draws unturned and unmoved;
    // nullptr for kinds that turn about their position (needles, sprites).
    void (*reach)(const element_state& state, int* right, int* bottom);
    // Clears the gauge's pointers into the host's record at kill; nullptr for none.
    void (*release)(element_header& e);
    // Adds to `look` what the element's drawing depends on besides its position, flags and
    // pictures: what it shows as drawn (a needle's angle, an icon's picture, a slider's whole
    // pixel offsets, a string's text and colours); nullptr for a static picture.
    void (*look)(const element_state& state, std::vector<unsigned char>& look);
    // Draws the element straight at the screen's scale, as drawing it and scaling the gauge
    // would show it (screen_canvas.h); nullptr for kinds drawn only at the gauge's own pixels.
    void (*draw_on_screen)(screen_canvas& screen, element_state& state, bool root);
};

// Adds the bytes of a value to a look.
template <class T> void add_to_look(std::vector<unsigned char>& look, const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    look.insert(look.end(), bytes, bytes + sizeof value);
}

// The kind of an element type, or nullptr for a type the host does not know.
const element_kind* element_kind_of(u32 type);

extern const element_kind static_kind, needle_kind, string_kind, slider_kind, icon_kind,
    moving_kind, sprite_kind;

// A picture resource of the gauge's module, decoded in the panel's picture format; nullptr (and a
// problem reported) when it is missing or cannot be read.
std::unique_ptr<picture> load_picture(panel& host, gauge_instance& gauge, int id);
// Loads the element's own picture (its resource id + 3 * `step`) into its picture list.
picture* add_picture(panel& host, gauge_instance& gauge, element_state& state, int step = 0);

// A gauge whose pictures are scaled (gauge_instance::picture_scale) has the geometry of its
// element records scaled with them, so that the host draws it whole at that size: places and
// turning points, string boxes (their fonts fit the box), needle scales and slider steps. Moving
// pictures and sprites keep their offsets (no display has one). The root's once its picture is
// loaded, the others' before their install; once per load of the module, whose records it writes.
void scale_geometry(const gauge_instance& gauge, element_state& state);

// Widens (*right, *bottom) to a w x h box at the element's position, within the host's limit.
void reach_box(const element_header& e, int w, int h, int* right, int* bottom);
void reach_picture(const element_header& e, const picture* pic, int* right, int* bottom);
// The reach of every picture of the element.
void reach_pictures(const element_state& state, int* right, int* bottom);

inline double var_number(const module_var& var) {
    return var.kind == static_cast<u32>(token_kind::integer) ? var.value.integer : var.value.real;
}

// The value an axis shows: its callback's result, or its variable's value.
inline double axis_value(module_var& var, element_callback callback) {
    return callback ? callback(&var) : var_number(var);
}

inline bool axis_used(const module_var& var, element_callback callback) {
    return var.token != 0 || callback != nullptr;
}

// A slider or sprite axis: value x scale, 0 when the axis is unused.
template <class Axis> double scaled_axis(Axis& axis) {
    return axis_used(axis.var, axis.callback) ? axis_value(axis.var, axis.callback) * axis.scale
                                              : 0;
}

// A slider's or moving picture's offsets as drawn: whole pixels.
void look_at_whole_offsets(const element_state& state, std::vector<unsigned char>& look);

template <class Element> Element& element_as(element_state& state) {
    return *reinterpret_cast<Element*>(state.element);
}
template <class Element> const Element& element_as(const element_state& state) {
    return *reinterpret_cast<const Element*>(state.element);
}

} // namespace host
