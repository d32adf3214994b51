// The mouse: which box of a gauge's mouse list lies under the pointer, and the click, repeat and
// drag calls to the box held.
#include "panel.h"

#include <vector>

namespace host {

// Only stores the list: hit_test() finds nothing in it until service_mouse_register() has made the
// gauge live. A header that belongs to no loaded gauge gives 0.
u32 panel::service_mouse_prepare(mouse_rect* rects, gauge_header* header, u32* size) {
    gauge_instance* gauge = owner(header);
    if (gauge == nullptr) return 0;
    gauge->rects = rects;
    if (size != nullptr && (static_cast<int>(size[0]) != gauge->gauge_width() ||
                            static_cast<int>(size[1]) != gauge->gauge_height()))
        report(gauge->name + ": host_mouse_prepare was given a size other than the root picture's");
    return 1;
}

u32 panel::service_mouse_register(mouse_rect* rects, gauge_header* header, bool live) {
    gauge_instance* gauge = owner(header);
    if (gauge == nullptr) return 0;
    if (live) gauge->rects = rects;
    gauge->mouse_live = live;
    // Ends the hold as the list goes out of use, so that no later repeat or drag call reaches one
    // of its boxes.
    if (!live && held_gauge_ == gauge) mouse_up();
    return 1;
}

// Walks the flat list once, with the origin of the innermost open region in ox, oy. Boxes are
// relative to that origin: a 10 x 10 child at (5, 5) in a region at (10, 20) covers x 15 to 24 and
// y 25 to 34.
mouse_hit panel::hit_test(gauge_instance& gauge, int x, int y) {
    mouse_hit hit;
    if (!gauge.mouse_live || gauge.rects == nullptr) return hit;
    struct open_region {
        int x, y;
    };
    std::vector<open_region> regions;
    int ox = 0, oy = 0;
    for (const mouse_rect* r = gauge.rects; r->type != MOUSE_LIST_END; ++r) {
        if (regions.size() > 256) break;
        auto inside = [&](int bx, int by) {
            return bx <= x && x < bx + r->width && by <= y && y < by + r->height;
        };
        switch (r->type) {
        case MOUSE_REGION: {
            // Kept for the MOUSE_END that closes this region, which restores the origin around it.
            regions.push_back({ox, oy});
            int rx = ox + r->x, ry = oy + r->y;
            // A 0 x 0 region counts as holding every point. A later region that holds the point
            // overrides the help id, until a child is hit.
            bool whole = r->width == 0 && r->height == 0;
            if ((whole || inside(rx, ry)) && r->help_id != 0 && hit.child == nullptr)
                hit.help_id = r->help_id;
            ox = rx;
            oy = ry;
            break;
        }
        case MOUSE_END:
            if (!regions.empty()) {
                ox = regions.back().x;
                oy = regions.back().y;
                regions.pop_back();
            }
            break;
        case MOUSE_CHILD:
            // The first child in list order wins; its help id, unless 0, replaces the region's.
            if (hit.child == nullptr && inside(ox + r->x, oy + r->y)) {
                hit.child = r;
                hit.cursor = r->cursor;
                if (r->help_id != 0) hit.help_id = r->help_id;
            }
            break;
        default:
            break;
        }
    }
    return hit;
}

// A child's function takes precedence; its event id is used only without one.
void panel::act(const mouse_rect& child, int x, int y, u32 why) {
    gauge_instance* gauge = held_gauge_;
    call_scope scope(*this, gauge);
    if (child.function != nullptr) {
        mouse_position position{x, y};
        child.function(&position, why);
    } else if (child.event_id != 0) {
        send_event(child.event_id, 0);
    }
}

void panel::mouse_down(gauge_instance& gauge, int x, int y) {
    if (held_gauge_ != nullptr) mouse_up();
    mouse_hit hit = hit_test(gauge, x, y);
    if (hit.child == nullptr) return;
    // act() reads the gauge from held_gauge_, so the hold is set before the click call.
    held_gauge_ = &gauge;
    held_child_ = hit.child;
    held_frames_ = 0;
    held_x_ = x;
    held_y_ = y;
    if (hit.child->flags & MOUSE_LEFT_CLICK) act(*hit.child, x, y, MOUSE_LEFT_CLICK);
}

void panel::mouse_move(int x, int y) {
    if (held_gauge_ == nullptr || held_child_ == nullptr) return;
    if (x == held_x_ && y == held_y_) return;
    held_x_ = x;
    held_y_ = y;
    if (held_child_->flags & MOUSE_DRAG) act(*held_child_, x, y, MOUSE_DRAG);
}

void panel::mouse_up() {
    held_gauge_ = nullptr;
    held_child_ = nullptr;
}

} // namespace host
