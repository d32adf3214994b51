// A needle's calibration table: the angles its points lie at about the needle's position, and the
// angle a value turns the needle to.
#pragma once

#include "runtime/gauge.h"

namespace host {

// Fills in each point's angle (degrees clockwise from +x about the needle's position), every
// angle after the first above the one before it, so the table turns one way.
void calibrate_needle(needle_element& needle);

// The angle the needle shows `value` at: along the table between its points, held at its ends;
// the value itself in degrees when the needle has no table.
double needle_angle(const needle_element& needle, double value);

} // namespace host
