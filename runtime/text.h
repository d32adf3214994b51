// Text and number helpers every gauge formats through.
#pragma once

#include "gauge.h"

// Formats into a string element's text buffer, printf style, never writing more than the
// element's character count plus the terminating zero. Returns the characters written.
int text_format(string_element& element, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The nearest whole value: add 0.5 with the sign of the value, then cut the fraction.
inline i32 round_half_away(double value) {
    return static_cast<i32>(value > 0 ? value + 0.5 : value - 0.5);
}

// The whole part of a value: its truncation toward zero.
inline i32 whole_part(double value) {
    return static_cast<i32>(value);
}

inline double clamp_value(double value, double low, double high) {
    return value > high ? high : (value < low ? low : value);
}
