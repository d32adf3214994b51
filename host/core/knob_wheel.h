// The wheel over a knob: a notch up is a click on the knob's plus half, a notch down one on its
// minus half, wherever on the knob the pointer rests.
#pragma once

#include "panel.h"

namespace host {

// Turns the knob whose mouse box holds gauge pixel (x, y) by `notches` (up positive): a click on
// the nearest point of the half that steps that way for each notch. False when no knob is there.
bool wheel_knob(panel& host, gauge_instance& gauge, int x, int y, int notches);

} // namespace host
