#include "needle_calibration.h"

#include <cmath>

namespace host {

void calibrate_needle(needle_element& needle) {
    if (needle.calibration == nullptr) return;
    const double x0 = needle.header.position.x, y0 = needle.header.position.y;
    double previous = -1e9;
    for (u32 i = 0; i < needle.point_count; ++i) {
        nonlinearity_point& p = needle.calibration[i];
        double angle = std::atan2(p.y - y0, p.x - x0) * 180.0 / M_PI;
        if (angle < 0) angle += 360;
        if (i > 0)
            while (angle <= previous) angle += 360;
        p.angle = angle;
        previous = angle;
    }
}

double needle_angle(const needle_element& needle, double v) {
    if (needle.calibration == nullptr || needle.point_count == 0) return v;
    const nonlinearity_point* t = needle.calibration;
    u32 count = needle.point_count;
    double angle = v <= t[0].value ? t[0].angle : t[count - 1].angle;
    for (u32 i = 0; i + 1 < count; ++i) {
        if (t[i].value <= v && v <= t[i + 1].value) {
            double span = t[i + 1].value - t[i].value;
            double f = span != 0 ? (v - t[i].value) / span : 0;
            angle = t[i].angle + f * (t[i + 1].angle - t[i].angle);
            break;
        }
    }
    return angle;
}

} // namespace host
