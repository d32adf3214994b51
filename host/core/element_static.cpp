// A static picture: the root of every gauge (drawn whole) or a fixed picture on it.
#include "element_kind.h"

#include "draw.h"
#include "screen_canvas.h"

namespace host {
namespace {

// The gauge's record points into the picture held by the element state, so it is valid only while
// that state keeps its list; release clears it at kill. A failed load leaves it null.
void install(panel& host, gauge_instance& gauge, element_state& state) {
    picture* pic = add_picture(host, gauge, state);
    element_as<static_element>(state).picture = pic ? &pic->record : nullptr;
}

void draw(image& canvas, element_state& state, bool root, platform::point origin) {
    const element_header& e = *state.element;
    if (!state.pictures.empty() && state.pictures[0])
        blit(canvas, *state.pictures[0], e.position.x - origin.x, e.position.y - origin.y, root);
}

// Passes the position in gauge pixels, with no origin taken off, unlike draw.
void draw_on_screen(screen_canvas& screen, element_state& state, bool) {
    const element_header& e = *state.element;
    if (!state.pictures.empty() && state.pictures[0])
        screen.lay(*state.pictures[0], e.position.x, e.position.y);
}

void release(element_header& e) {
    reinterpret_cast<static_element&>(e).picture = nullptr;
}

} // namespace

// Has neither variables nor an update, so code walking the table must test both pointers before
// calling.
const element_kind static_kind = {
    ELEMENT_STATIC, "static picture", nullptr, install, nullptr,
    draw,           reach_pictures,   release, nullptr, draw_on_screen};

} // namespace host
