#include "needle_calibration.h"

#include "runtime/needle_scale.h" // the arithmetic the artwork prints the scales with

namespace host {

void calibrate_needle(needle_element& needle) {
    if (needle.calibration == nullptr) return;
    needle_scale_angles(needle.calibration, needle.point_count, needle.header.position);
}

double needle_angle(const needle_element& needle, double v) {
    if (needle.calibration == nullptr || needle.point_count == 0) return v;
    return needle_scale_direction(needle.calibration, needle.point_count, v);
}

} // namespace host
