// How a needle's calibration table turns a value into a direction, for the host that turns the
// needle and for the artwork that prints the scale under it, so that both agree to the bit.
//
// Directions are degrees clockwise on screen from +x, seen from the needle's turning point. Each
// table point's direction is taken in [0, 360) and then unwrapped to be greater than the one
// before it, so a scale may run past a full turn; between two points the direction is linear in
// the value, and outside the table it holds at the first or last point.
#pragma once

#include "gauge.h"

#include <cmath>
#include <numbers>

// Fills in the `angle` of every point, as the host does at install.
inline void needle_scale_angles(nonlinearity_point* table, u32 count, gauge_point turning_point) {
    double previous = -1e9;
    for (u32 i = 0; i < count; ++i) {
        nonlinearity_point& p = table[i];
        double angle = std::atan2(p.y - double(turning_point.y), p.x - double(turning_point.x)) *
                       180.0 / std::numbers::pi;
        if (angle < 0) angle += 360;
        if (i > 0)
            while (angle <= previous)
                angle += 360;
        p.angle = angle;
        previous = angle;
    }
}

// The direction for a value, from a table whose angles are filled in.
inline double needle_scale_direction(const nonlinearity_point* table, u32 count, double value) {
    double angle = value <= table[0].value ? table[0].angle : table[count - 1].angle;
    for (u32 i = 0; i + 1 < count; ++i) {
        if (table[i].value <= value && value <= table[i + 1].value) {
            double span = table[i + 1].value - table[i].value;
            double f = span != 0 ? (value - table[i].value) / span : 0;
            return table[i].angle + f * (table[i + 1].angle - table[i].angle);
        }
    }
    return angle;
}
