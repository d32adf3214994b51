// Draws a gauge's element tree into a picture, in the gauge's own pixel space.
//
// The root picture is drawn whole; in every other picture pure black is see-through. Elements are
// drawn depth first, each before its children, later siblings on top; each kind draws itself
// (element_<kind>.cpp).
#include "renderer.h"

#include "element_kind.h"

namespace host {
namespace {

bool visible(panel& host, const element_header& e) {
    const auto* state = static_cast<const element_state*>(e.host_state);
    return state != nullptr && state->kind != nullptr && !(e.image_flags & IMAGE_HIDDEN) &&
           !host.hidden_by_failure(e);
}

// Each visible element drawn by `draw(state, root)`, depth first, each before its children.
template <typename Draw>
void draw_element(panel& host, element_header* e, bool root, int depth, const Draw& draw) {
    if (e == nullptr || depth > 64) return;
    auto* state = static_cast<element_state*>(e->host_state);
    if (visible(host, *e)) draw(*state, root);
    if (e->children != nullptr)
        for (element_header** child = e->children; *child != nullptr; ++child)
            draw_element(host, *child, false, depth + 1, draw);
}

// Whether the root is a picture drawn whole over all of the canvas, so that nothing of what the
// canvas held before shows.
bool root_covers(panel& host, const gauge_instance& gauge, const image& canvas,
                 platform::point origin) {
    const element_state& root = *gauge.elements[0];
    if (root.kind != &static_kind || !visible(host, *root.element) || root.pictures.empty() ||
        !root.pictures[0])
        return false;
    const int x = root.element->position.x - origin.x, y = root.element->position.y - origin.y;
    return x <= 0 && y <= 0 && x + static_cast<int>(root.pictures[0]->width()) >= canvas.width &&
           y + static_cast<int>(root.pictures[0]->height()) >= canvas.height;
}

} // namespace

void gauge_look(panel& host, const gauge_instance& gauge, std::vector<unsigned char>& look) {
    look.clear();
    for (const auto& state : gauge.elements) {
        const element_header& e = *state->element;
        const bool drawn = visible(host, e);
        add_to_look(look, drawn);
        if (!drawn) continue;
        add_to_look(look, e.position), add_to_look(look, e.pivot), add_to_look(look, e.image_flags);
        if (state->kind->look != nullptr) state->kind->look(*state, look);
    }
}

void draw_tree(panel& host, gauge_instance& gauge, image& canvas, platform::point origin) {
    if (gauge.elements.empty()) return;
    if (!root_covers(host, gauge, canvas, origin)) canvas.fill(0);
    draw_element(host, gauge.elements[0]->element, true, 0, [&](element_state& state, bool root) {
        state.kind->draw(canvas, state, root, origin);
    });
}

bool draws_on_screen(const gauge_instance& gauge) {
    if (gauge.elements.empty()) return false;
    for (const auto& state : gauge.elements)
        if (state->kind == nullptr || state->kind->draw_on_screen == nullptr) return false;
    return true;
}

void draw_tree_on_screen(panel& host, const gauge_instance& gauge, screen_canvas& screen) {
    screen.clear();
    if (gauge.elements.empty()) return;
    draw_element(host, gauge.elements[0]->element, true, 0, [&](element_state& state, bool root) {
        state.kind->draw_on_screen(screen, state, root);
    });
}

} // namespace host
