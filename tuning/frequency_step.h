// Stepping radio registers digit group by digit group.
//
// NAV and COM registers hold four BCD digits of the frequency in MHz without its leading 1
// (0x0800 is 108.00, 0x3695 is 136.95); channels are 50 kHz apart. An ADF register pair holds
// three BCD digits of kHz (hundreds, tens, units) and an extension word: 0x100 for the thousands
// digit 1, plus the tenths of kHz (0 to 9) in its low byte. A transponder code holds four digits
// of 0 to 7.
//
// Every step decides from the register's printed digits ("1%04X" for NAV and COM, "%03X" for the
// ADF hundreds to units), wraps inside the radio's band and carries into no other group, except
// the ADF tenths into the units in extended mode.
#pragma once

#include <cstdint>

namespace tuning {

using bcd = std::uint32_t;

enum class direction { down, up };

// The register values of a band's first and last channel.
struct band {
    bcd first;
    bcd last;
};
constexpr band NAV_BAND{0x0800, 0x1795}; // 108.00 to 117.95
constexpr band COM_BAND{0x1800, 0x3695}; // 118.00 to 136.95

// Whole MHz one up or down; the fraction stays (117.95 up gives 108.95).
bcd step_whole(bcd frequency, band radio, direction way);
// Fraction one channel up or down; the whole MHz stay (117.95 up gives 117.00).
bcd step_fraction(bcd frequency, direction way);

constexpr std::uint32_t ADF_THOUSANDS = 0x100;

struct adf_frequency {
    bcd khz;                 // hundreds, tens and units of kHz in the low twelve bits
    std::uint32_t extension; // ADF_THOUSANDS (or not) plus the tenths
};

// Standard mode covers 200 to 999 kHz in whole kHz, extended 200.0 to 1699.9 kHz.
void step_adf_hundreds(adf_frequency& adf, bool extended, direction way);
void step_adf_tens(adf_frequency& adf, direction way);
// In extended mode the units field steps by 0.1 kHz, carrying from the tenths into the units.
void step_adf_units(adf_frequency& adf, bool extended, direction way);

// Transponder digit `place` (0 the first, 3 the last) one up or down, wrapping 7 to 0.
bcd step_code_digit(bcd code, int place, direction way);

} // namespace tuning
