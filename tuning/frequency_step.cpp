#include "frequency_step.h"

#include <cstdio>

namespace tuning {
namespace {

constexpr bcd WHOLE_PART = 0xFF00;

// The register as the radio prints it: "1%04X" for NAV and COM, c0 the leading 1 to c4 the tens
// of kHz.
struct printed {
    char c[16];
};

printed print_frequency(bcd frequency) {
    printed p{};
    std::snprintf(p.c, sizeof p.c, "1%04X", frequency);
    return p;
}

// "%03X" of the ADF register: c0 hundreds, c1 tens, c2 units.
printed print_adf(bcd khz) {
    printed p{};
    std::snprintf(p.c, sizeof p.c, "%03X", khz);
    return p;
}

// The distance from a band's first whole MHz to its last, as a register difference (0x0F00 for
// 108 to 117 on NAV, 0x1E00 for 118 to 136 on COM).
bcd whole_span(band radio) {
    return (radio.last & WHOLE_PART) - (radio.first & WHOLE_PART);
}

void step_adf_units_whole(adf_frequency& adf, direction way) {
    char units = print_adf(adf.khz).c[2];
    if (way == direction::up)
        adf.khz = units >= '9' ? adf.khz - 9 : adf.khz + 1;
    else
        adf.khz = units <= '0' ? adf.khz + 9 : adf.khz - 1;
}

} // namespace

bcd step_whole(bcd frequency, band radio, direction way) {
    char units = print_frequency(frequency).c[2];
    if (way == direction::up) {
        if (units == '9') return frequency + 0x0700; // 109 -> 110
        if (frequency >= (radio.last & WHOLE_PART)) return frequency - whole_span(radio);
        return frequency + 0x0100;
    }
    if (units == '0') return frequency - 0x0700; // 110 -> 109
    if (frequency <= (radio.first | 0x95)) return frequency + whole_span(radio);
    return frequency - 0x0100;
}

bcd step_fraction(bcd frequency, direction way) {
    printed p = print_frequency(frequency);
    if (way == direction::up) {
        if (p.c[3] == '9' && p.c[4] == '5') return frequency - 0x95; // .95 -> .00
        if (p.c[4] == '5') return frequency + 0x0B;                  // .x5 -> next .x0
        return frequency + 0x05;
    }
    if (p.c[3] == '0' && p.c[4] == '0') return frequency + 0x95; // .00 -> .95
    if (p.c[4] == '5') return frequency - 0x05;
    return frequency - 0x0B; // .x0 -> previous .x5
}

void step_adf_hundreds(adf_frequency& adf, bool extended, direction way) {
    char hundreds = print_adf(adf.khz).c[0];
    bool thousands = adf.extension >= ADF_THOUSANDS;
    if (way == direction::up) {
        if (!extended) {
            adf.khz = hundreds >= '9' ? adf.khz - 0x700 : adf.khz + 0x100; // 9xx -> 2xx
        } else if (!thousands && hundreds >= '9') {                        // 9xx -> 10xx
            adf.khz -= 0x900;
            adf.extension += ADF_THOUSANDS;
        } else if (thousands && hundreds >= '6') { // 16xx -> 2xx
            adf.khz -= 0x400;
            adf.extension -= ADF_THOUSANDS;
        } else {
            adf.khz += 0x100;
        }
        return;
    }
    if (!extended) {
        adf.khz = hundreds <= '2' ? adf.khz + 0x700 : adf.khz - 0x100; // 2xx -> 9xx
    } else if (!thousands && hundreds <= '2') {                        // 2xx -> 16xx
        adf.khz += 0x400;
        adf.extension += ADF_THOUSANDS;
    } else if (thousands && hundreds <= '0') { // 10xx -> 9xx
        adf.khz += 0x900;
        adf.extension -= ADF_THOUSANDS;
    } else {
        adf.khz -= 0x100;
    }
}

void step_adf_tens(adf_frequency& adf, direction way) {
    char tens = print_adf(adf.khz).c[1];
    if (way == direction::up)
        adf.khz = tens >= '9' ? adf.khz - 0x90 : adf.khz + 0x10;
    else
        adf.khz = tens <= '0' ? adf.khz + 0x90 : adf.khz - 0x10;
}

void step_adf_units(adf_frequency& adf, bool extended, direction way) {
    if (extended) {
        std::uint32_t tenths = adf.extension & 0xFF;
        if (way == direction::up) {
            if (tenths < 9) {
                adf.extension += 1;
                return;
            }
            adf.extension -= 9; // tenths back to 0, carried into the units
        } else {
            if (tenths != 0) {
                adf.extension -= 1;
                return;
            }
            adf.extension += 9; // tenths to 9, borrowed from the units
        }
    }
    step_adf_units_whole(adf, way);
}

bcd step_code_digit(bcd code, int place, direction way) {
    if (place < 0 || place > 3) return code;
    int shift = 4 * (3 - place);
    bcd digit = (code >> shift) & 0xF;
    bcd next = way == direction::up ? (digit >= 7 ? 0 : digit + 1)
                                    : (digit == 0 || digit > 7 ? 7 : digit - 1);
    return (code & ~(bcd{0xF} << shift)) | (next << shift);
}

} // namespace tuning
