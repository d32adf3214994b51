// Pixels of a picture brought to an SDL window: copied into the window's surface (converted to
// its pixel format) and the surface's rectangles shown on the display. On X11 with its shared
// memory image, showing a rectangle sends only that rectangle to the display.
#pragma once

#include "core/image.h"

#include "platform/geometry.h"

#include <SDL.h>

#include <vector>

namespace host {

// The pixels of `from`, a picture whose top left corner lies at `origin` of the surface, in the
// surface's rectangle r (which lies within both). The surface is locked by the caller if it must
// be.
void push_pixels(SDL_Surface* surface, const image& from, const platform::rect& r,
                 platform::point origin = {});
// Shows the window surface's rectangles on the display (none: nothing), or the whole surface.
void show_surface(SDL_Window* window, const std::vector<platform::rect>& rects, bool whole);

} // namespace host
