// Draws a gauge's element tree into its canvas, in the gauge's own pixel space, and lays the
// gauges onto the panel picture.
//
// The root picture is drawn whole; in every other picture pure black is see-through. Elements are
// drawn depth first, each before its children, later siblings on top; each kind draws itself
// (element_<kind>.cpp).
#include "element_kind.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host {
namespace {

bool visible(panel& host, const element_header& e) {
    const auto* state = static_cast<const element_state*>(e.host_state);
    return state != nullptr && state->kind != nullptr && !(e.image_flags & IMAGE_HIDDEN) &&
           !host.hidden_by_failure(e);
}

void draw_element(panel& host, image& canvas, platform::point origin, element_header* e, bool root, int depth) {
    if (e == nullptr || depth > 64) return;
    auto* state = static_cast<element_state*>(e->host_state);
    if (visible(host, *e)) state->kind->draw(canvas, *state, root, origin);
    if (e->children != nullptr)
        for (element_header** child = e->children; *child != nullptr; ++child)
            draw_element(host, canvas, origin, *child, false, depth + 1);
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

// The pixels that differ between two pictures of one size, as a box for each band of CHANGE_BAND
// rows that holds some: a needle turning at one side and a figure changing at the other are
// scaled again apart, not as the box round both.
constexpr int CHANGE_BAND = 16;

void changed_parts(const image& a, const image& b, std::vector<platform::rect>& parts) {
    parts.clear();
    for (int y = 0; y < a.height; ++y) {
        const std::uint32_t* p = a.row(y);
        const std::uint32_t* q = b.row(y);
        if (std::memcmp(p, q, static_cast<std::size_t>(a.width) * sizeof *p) == 0) continue;
        int left = 0, right = a.width;
        while (p[left] == q[left]) ++left;
        while (p[right - 1] == q[right - 1]) --right;
        if (!parts.empty() && parts.back().top / CHANGE_BAND == y / CHANGE_BAND) {
            platform::rect& box = parts.back();
            box = {std::min(box.left, left), box.top, std::max(box.right, right), y + 1};
        } else {
            parts.push_back({left, y, right, y + 1});
        }
    }
}

// Whether the root is a picture drawn whole over all of the canvas, so that nothing of what the
// canvas held before shows.
bool root_covers(panel& host, const gauge_instance& gauge, const image& canvas, platform::point origin) {
    const element_state& root = *gauge.elements[0];
    if (root.kind != &static_kind || !visible(host, *root.element) || root.pictures.empty() || !root.pictures[0])
        return false;
    const int x = root.element->position.x - origin.x, y = root.element->position.y - origin.y;
    return x <= 0 && y <= 0 && x + static_cast<int>(root.pictures[0]->width()) >= canvas.width &&
           y + static_cast<int>(root.pictures[0]->height()) >= canvas.height;
}

void draw_tree(panel& host, gauge_instance& gauge, image& canvas, platform::point origin) {
    if (gauge.elements.empty()) return;
    if (!root_covers(host, gauge, canvas, origin)) canvas.fill(0);
    draw_element(host, canvas, origin, gauge.elements[0]->element, true, 0);
}

} // namespace

void render_gauge(panel& host, gauge_instance& gauge) {
    gauge.drawing_waits = !gauge.shown;
    if (gauge.drawing_waits) return; // drawn when it shows again (draw_waiting)
    thread_local std::vector<unsigned char> look;
    gauge_look(host, gauge, look);
    if (!gauge.must_draw && look == gauge.drawn_look) return; // it shows what it showed
    gauge.drawn_look.swap(look);
    ++gauge.drawings;
    const bool first = gauge.must_draw || gauge.before.width != gauge.canvas.width ||
                       gauge.before.height != gauge.canvas.height;
    gauge.must_draw = false;
    std::swap(gauge.before, gauge.canvas);
    if (gauge.canvas.width != gauge.before.width || gauge.canvas.height != gauge.before.height)
        gauge.canvas = image(gauge.before.width, gauge.before.height);
    draw_tree(host, gauge, gauge.canvas, {});
    if (first || gauge.beyond.width > 0)
        gauge.changed.assign(1, platform::rect{0, 0, gauge.canvas.width, gauge.canvas.height});
    else
        changed_parts(gauge.before, gauge.canvas, gauge.changed);
    if (gauge.beyond.width <= 0) return;
    // The tree reaches beyond the root picture: drawn again into the picture of what lies there,
    // which keeps only what falls outside the root picture.
    draw_tree(host, gauge, gauge.beyond, gauge.beyond_origin);
    const platform::rect root = platform::rect{0, 0, gauge.canvas.width, gauge.canvas.height}.intersected(
        platform::rect::sized(gauge.beyond_origin.x, gauge.beyond_origin.y, gauge.beyond.width, gauge.beyond.height));
    if (!root.empty())
        fill_rect(gauge.beyond, {root.left - gauge.beyond_origin.x, root.top - gauge.beyond_origin.y,
                                 root.right - gauge.beyond_origin.x, root.bottom - gauge.beyond_origin.y}, 0);
}

void draw_waiting(panel& host, gauge_instance& gauge) {
    if (!gauge.drawing_waits) return;
    const bool shown = gauge.shown;
    gauge.shown = true;
    render_gauge(host, gauge);
    gauge.shown = shown;
}

image panel::compose(int width, int height) {
    if (width <= 0 || height <= 0) {
        for (auto& g : gauges_) {
            width = std::max(width, g->x + g->width);
            height = std::max(height, g->y + g->height);
        }
    }
    image result(std::max(width, 1), std::max(height, 1), 0x202020);
    for (auto& g : gauges_) draw_waiting(*this, *g);
    for (auto& g : gauges_) {
        if (!g->installed || g->canvas.width <= 0) continue;
        image_scale_into(g->canvas, result, g->x, g->y, g->width, g->height);
        draw_beyond(*g, result, g->x, g->y, g->width, g->height);
    }
    return result;
}

piece beyond_piece(const gauge_instance& gauge, const platform::rect& place, const platform::rect& bounds,
                   platform::rect* at) {
    *at = {};
    if (gauge.beyond.width <= 0 || gauge.canvas.width <= 0 || gauge.canvas.height <= 0) return {};
    // At the root picture's scale, so that gauge pixel (u, v) lands where it does on the gauge:
    // as the part of a picture from gauge pixel (0, 0) to the far edge of what lies beyond.
    const double sx = static_cast<double>(place.width()) / gauge.canvas.width;
    const double sy = static_cast<double>(place.height()) / gauge.canvas.height;
    const platform::point o = gauge.beyond_origin;
    const int full_w = o.x + gauge.beyond.width, full_h = o.y + gauge.beyond.height;
    const int w = static_cast<int>(std::lround(full_w * sx)), h = static_cast<int>(std::lround(full_h * sy));
    if (w <= 0 || h <= 0) return {};
    // The target pixels whose boxes meet what lies beyond, and of those the ones within bounds.
    auto first = [](int source, int full, int target) {
        return std::max(0, static_cast<int>(static_cast<std::int64_t>(source) * target / full) - 1);
    };
    auto end = [](int source, int full, int target) {
        return std::min(target, static_cast<int>(static_cast<std::int64_t>(source) * target / full) + 2);
    };
    platform::rect reach{place.left + first(o.x, full_w, w), place.top + first(o.y, full_h, h),
                         place.left + end(full_w, full_w, w), place.top + end(full_h, full_h, h)};
    *at = reach.intersected(bounds);
    if (at->empty()) {
        *at = {};
        return {};
    }
    const box_filter columns(full_w, w, at->left - place.left, at->width());
    const box_filter rows(full_h, h, at->top - place.top, at->height());
    return piece_of(scale_piece(gauge.beyond, columns, rows, true, o));
}

void draw_beyond(const gauge_instance& gauge, image& target, int x, int y, int w, int h) {
    platform::rect at;
    const platform::rect bounds{0, 0, target.width, target.height};
    const piece beyond = beyond_piece(gauge, platform::rect::sized(x, y, w, h), bounds, &at);
    lay_piece(beyond, target, at.left, at.top, bounds);
}

} // namespace host
