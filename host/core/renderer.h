// Draws a gauge's element tree into a picture in the gauge's own pixel space (renderer.cpp). The
// root picture is drawn whole; in every other picture pure black is see-through.
#pragma once

#include "image.h"
#include "panel.h"
#include "screen_canvas.h"

#include "platform/geometry.h"

#include <vector>

namespace host {

// What the gauge's drawing depends on: for every element whether it is drawn, where, and what it
// shows as its kind draws it (the picture chosen, offsets, turns, texts and colours).
void gauge_look(panel& host, const gauge_instance& gauge, std::vector<unsigned char>& look);
// The tree drawn into `canvas`, whose pixel (0, 0) is gauge pixel `origin`.
void draw_tree(panel& host, gauge_instance& gauge, image& canvas, platform::point origin);

// Whether every element of the gauge can be drawn straight at the screen's scale.
bool draws_on_screen(const gauge_instance& gauge);
// The tree drawn straight at the screen's scale into `screen`, cleared first.
void draw_tree_on_screen(panel& host, const gauge_instance& gauge, screen_canvas& screen);

} // namespace host
