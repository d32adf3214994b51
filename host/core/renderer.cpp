// Draws a gauge's element tree into its canvas, in the gauge's own pixel space, and lays the
// gauges onto the panel picture.
//
// The root picture is drawn whole; in every other picture pure black is see-through. Elements are
// drawn depth first, each before its children, later siblings on top; each kind draws itself
// (element_<kind>.cpp).
#include "element_kind.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

bool visible(panel& host, const element_header& e) {
    const auto* state = static_cast<const element_state*>(e.host_state);
    return state != nullptr && state->kind != nullptr && !(e.image_flags & IMAGE_HIDDEN) &&
           !host.hidden_by_failure(e);
}

void draw_element(panel& host, gauge_instance& gauge, element_header* e, bool root, int depth) {
    if (e == nullptr || depth > 64) return;
    auto* state = static_cast<element_state*>(e->host_state);
    if (visible(host, *e)) state->kind->draw(gauge.canvas, *state, root);
    if (e->children != nullptr)
        for (element_header** child = e->children; *child != nullptr; ++child)
            draw_element(host, gauge, *child, false, depth + 1);
}

// What the gauge's drawing depends on: for every element whether it is drawn, where, and what it
// shows as its kind draws it (the picture chosen, offsets, turns, texts and colours).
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

void draw_tree(panel& host, gauge_instance& gauge) {
    if (gauge.elements.empty()) return;
    gauge.canvas.fill(0);
    draw_element(host, gauge, gauge.elements[0]->element, true, 0);
}

} // namespace

void render_gauge(panel& host, gauge_instance& gauge) {
    thread_local std::vector<unsigned char> look;
    gauge_look(host, gauge, look);
    if (!gauge.must_draw && look == gauge.drawn_look) return; // it shows what it showed
    gauge.must_draw = false;
    gauge.drawn_look.swap(look);
    ++gauge.drawings;
    if (gauge.beyond.width <= 0) {
        draw_tree(host, gauge);
        return;
    }
    // The tree reaches beyond the root picture: draw it whole into the larger picture, then move
    // the root picture's part of it into the canvas.
    std::swap(gauge.canvas, gauge.beyond);
    draw_tree(host, gauge);
    std::swap(gauge.canvas, gauge.beyond);
    for (int y = 0; y < gauge.canvas.height; ++y)
        for (int x = 0; x < gauge.canvas.width; ++x) {
            gauge.canvas.at(x, y) = gauge.beyond.at(x, y);
            gauge.beyond.at(x, y) = 0;
        }
}

image panel::compose(int width, int height) {
    if (width <= 0 || height <= 0) {
        for (auto& g : gauges_) {
            width = std::max(width, g->x + g->width);
            height = std::max(height, g->y + g->height);
        }
    }
    image result(std::max(width, 1), std::max(height, 1), 0x202020);
    for (auto& g : gauges_) {
        if (!g->installed || g->canvas.width <= 0) continue;
        image_scale_into(g->canvas, result, g->x, g->y, g->width, g->height);
        draw_beyond(*g, result, g->x, g->y, g->width, g->height);
    }
    return result;
}

void draw_beyond(const gauge_instance& gauge, image& target, int x, int y, int w, int h) {
    if (gauge.beyond.width <= 0 || gauge.canvas.width <= 0 || gauge.canvas.height <= 0) return;
    // At the root picture's scale, so that gauge pixel (u, v) lands where it does on the gauge.
    double scale_x = static_cast<double>(w) / gauge.canvas.width;
    double scale_y = static_cast<double>(h) / gauge.canvas.height;
    image_scale_over(gauge.beyond, target, x, y,
                     static_cast<int>(std::lround(gauge.beyond.width * scale_x)),
                     static_cast<int>(std::lround(gauge.beyond.height * scale_y)));
}

} // namespace host
