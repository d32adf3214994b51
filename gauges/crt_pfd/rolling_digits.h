// The rolling digits of the speed and altitude readouts: a digit drawn with the next digit above
// and the previous one below, 1.5 readout heights apart, moved down by the roll offset.
#pragma once

#include "pfd.h"

inline char next_digit(char c) {
    return c == '9' ? '0' : static_cast<char>(c + 1);
}
inline char previous_digit(char c) {
    return c == '0' ? '9' : static_cast<char>(c - 1);
}

// `text` at (x, centre + rh/2 + off), `above` at (x, centre - rh + off), `below` at
// (x, centre + 2 rh + off).
inline void draw_drum(const pfd_display& d, int x, int centre, int off, const char* text,
                      const char* above, const char* below) {
    const int rh = d.g.readout_h;
    d.text(x, centre + rh / 2 + off, text);
    d.text(x, centre - rh + off, above);
    d.text(x, centre + 2 * rh + off, below);
}

inline void draw_digit_drum(const pfd_display& d, int x, int centre, int off, char digit) {
    const char text[] = {digit, '\0'}, above[] = {next_digit(digit), '\0'},
               below[] = {previous_digit(digit), '\0'};
    draw_drum(d, x, centre, off, text, above, below);
}
