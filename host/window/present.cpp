/*
 * Putting a drawn picture on the screen takes two steps: push_pixels converts a rectangle of it
 * into the window's surface, then show_surface presents what the surface holds.
 */
#include "present.h"

namespace host {

void push_pixels(SDL_Surface* surface, const image& from, const platform::rect& r,
                 platform::point origin) {
    if (r.empty()) return;
    const int bytes = surface->format->BytesPerPixel;
    // r is in surface coordinates, so origin is taken off to find the source pixel: r.left 30 with
    // origin.x 10 reads from column 20.
    SDL_ConvertPixels(
        r.width(), r.height(), SDL_PIXELFORMAT_RGB888,
        from.row(r.top - origin.y) + (r.left - origin.x), from.width * 4, surface->format->format,
        static_cast<Uint8*>(surface->pixels) + r.top * surface->pitch + r.left * bytes,
        surface->pitch);
}

void show_surface(SDL_Window* window, const std::vector<platform::rect>& rects, bool whole) {
    if (whole) {
        SDL_UpdateWindowSurface(window);
        return;
    }
    std::vector<SDL_Rect> shown;
    for (const platform::rect& r : rects)
        if (!r.empty()) shown.push_back(SDL_Rect{r.left, r.top, r.width(), r.height()});
    if (!shown.empty())
        SDL_UpdateWindowSurfaceRects(window, shown.data(), static_cast<int>(shown.size()));
}

} // namespace host
