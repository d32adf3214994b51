#include "display_window.h"

#include "core/compositor.h"

#include <algorithm>
#include <cstdio>

namespace host {
namespace {

constexpr int FIRST_SCALE = 2; // a display's window opens at twice its gauge's pixels
// How long a display's window keeps its size before the display is drawn at it anew: a window
// being resized reloads it once, when the resize ends.
constexpr std::uint64_t SETTLE_MS = 300;

const std::vector<display_row> DISPLAYS = {
    {"crt_pfd", "primary flight display", '1', resize_by::reinstall},
    {"crt_nd", "navigation display", '2', resize_by::reinitialize},
    {"eicas_display", "engine display", '3', resize_by::reload},
};

} // namespace

const std::vector<display_row>& display_table() {
    return DISPLAYS;
}

const display_row* display_find(const std::string& name) {
    for (const display_row& row : DISPLAYS)
        if (name == row.name) return &row;
    return nullptr;
}

std::string display_names() {
    std::string names;
    for (const display_row& row : DISPLAYS)
        names += (names.empty() ? "" : ", ") + std::string(row.name);
    return names;
}

display_windows::display_windows(panel& host, window_state& state) : host_(host), state_(state) {}

display_windows::~display_windows() {
    for (shown_display& d : shown_)
        SDL_DestroyWindow(d.window);
}

bool display_windows::is_open(const std::string& name) const {
    return std::any_of(shown_.begin(), shown_.end(),
                       [&](const shown_display& d) { return d.name == name; });
}

void display_windows::toggle(const std::string& name) {
    for (shown_display& d : shown_)
        if (d.name == name) return close(d);
    open(name);
}

void display_windows::open(const std::string& name) {
    const display_row* row = display_find(name);
    gauge_instance* gauge = host_.find(name);
    if (row == nullptr || is_open(name)) return;
    if (gauge == nullptr || !gauge->installed) {
        std::fprintf(stderr, "panel: the panel has no %s (%s) to show in a window\n", row->title,
                     name.c_str());
        return;
    }
    int x = SDL_WINDOWPOS_UNDEFINED, y = SDL_WINDOWPOS_UNDEFINED;
    int w = FIRST_SCALE * gauge->gauge_width(), h = FIRST_SCALE * gauge->gauge_height();
    if (SDL_Rect usable{}; SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        w = std::min(w, usable.w);
        h = std::min(h, usable.h);
    }
    if (auto kept = state_.displays.find(name); kept != state_.displays.end()) {
        x = kept->second.x;
        y = kept->second.y;
        w = kept->second.width;
        h = kept->second.height;
    }
    const std::string title = std::string("A320 panel: ") + row->title;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, std::max(1, w), std::max(1, h),
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        std::fprintf(stderr, "panel: no window for the %s (%s)\n", row->title, SDL_GetError());
        return;
    }
    // The surface before the window shows (see window_run).
    SDL_GetWindowSurface(window);
    SDL_ShowWindow(window);
    shown_.push_back({name, window});
    keep_place(shown_.back());
}

void display_windows::close(shown_display& d) {
    keep_place(d);
    // Drawn at its own size again for the panel alone.
    if (gauge_instance* gauge = host_.find(d.name); gauge != nullptr) take_size(*gauge, 0, 0);
    SDL_DestroyWindow(d.window);
    shown_.erase(shown_.begin() + (&d - shown_.data()));
}

display_windows::shown_display* display_windows::find(std::uint32_t window_id) {
    for (shown_display& d : shown_)
        if (SDL_GetWindowID(d.window) == window_id) return &d;
    return nullptr;
}

void display_windows::keep_place(const shown_display& d) {
    display_place place;
    SDL_GetWindowPosition(d.window, &place.x, &place.y);
    SDL_GetWindowSize(d.window, &place.width, &place.height);
    if (place.width > 0 && place.height > 0) state_.displays[d.name] = place;
}

bool display_windows::handle(const SDL_Event& event) {
    std::uint32_t id = 0;
    switch (event.type) {
    case SDL_WINDOWEVENT:
        id = event.window.windowID;
        break;
    case SDL_MOUSEMOTION:
        id = event.motion.windowID;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        id = event.button.windowID;
        break;
    case SDL_MOUSEWHEEL:
        id = event.wheel.windowID;
        break;
    default:
        return false; // keys and the rest are the panel window's
    }
    shown_display* d = find(id);
    if (d == nullptr) return false;
    if (event.type != SDL_WINDOWEVENT) return true; // the displays take no clicks
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        close(*d);
        break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        keep_place(*d);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        d->whole = true;
        break;
    default:
        break;
    }
    return true;
}

void display_windows::keep_places() {
    for (const shown_display& d : shown_)
        keep_place(d);
}

// The display given pictures of its window's size, once that size has settled.
void display_windows::draw_at_size(shown_display& d, gauge_instance& gauge, int width, int height) {
    const std::uint64_t now = SDL_GetTicks64();
    if (width != d.sized_w || height != d.sized_h) {
        d.sized_w = width;
        d.sized_h = height;
        d.sized_at = now;
    }
    width = std::min(width, DISPLAY_DRAWN_MAX);
    height = std::min(height, DISPLAY_DRAWN_MAX);
    const bool at_size = gauge.picture_width == width && gauge.picture_height == height;
    // The first size at once; a new one once the resize has settled.
    if (at_size || (gauge.picture_width > 0 && now - d.sized_at < SETTLE_MS)) return;
    take_size(gauge, width, height);
    d.whole = true;
}

// Pictures of width x height (0 x 0: its own), the way its row says.
void display_windows::take_size(gauge_instance& gauge, int width, int height) {
    const display_row* row = display_find(gauge.name);
    if (row == nullptr || row->resize == resize_by::reload)
        host_.scale_pictures(gauge, width, height);
    else
        host_.resize_pictures(gauge, width, height, row->resize == resize_by::reinstall);
}

void display_windows::redraw_all() {
    for (shown_display& d : shown_)
        d.whole = true;
}

void display_windows::present() {
    for (shown_display& d : shown_) {
        gauge_instance* gauge = host_.find(d.name);
        SDL_Surface* surface = SDL_GetWindowSurface(d.window);
        if (gauge == nullptr || surface == nullptr) continue;
        draw_at_size(d, *gauge, surface->w, surface->h);
        // Its drawing, if it waited because the display does not show on the panel's window.
        host_.compositor().draw_waiting(*gauge);
        const std::uint64_t drawings = host_.compositor().drawings(*gauge);
        if (!d.whole && drawings == d.drawings && surface->w == d.width && surface->h == d.height)
            continue;
        d.whole = false;
        d.drawings = drawings;
        d.width = surface->w;
        d.height = surface->h;
        const image picture = host_.compositor().compose_gauge(*gauge, surface->w, surface->h);
        if (picture.width < surface->w || picture.height < surface->h)
            continue; // nothing drawn yet
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        // The picture is at least the window's size (larger only where a gauge draws beyond its
        // root picture, which is left out here).
        SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_RGB888, picture.pixels.data(),
                          picture.width * 4, surface->format->format, surface->pixels,
                          surface->pitch);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurface(d.window);
    }
}

} // namespace host
