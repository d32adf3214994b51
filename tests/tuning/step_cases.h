// One table of standby and active stepping cases, one or more for every rule: the register before,
// the digit group and direction, the register after and the text the radio panel shows for it.
#pragma once

#include "tuning/frequency_step.h"

#include <ostream>

namespace step_cases {

using tuning::direction;

// Which digits a step turns; the cases show each group wrapping on its own digits. Whole MHz runs
// 108 to 117 for NAV and 118 to 136 for COM and leaves the fraction alone. The fraction moves by
// 0.05 and wraps between 95 and 00 without touching the MHz, so 117.95 up gives 117.00. ADF
// hundreds run 2 to 9, or 2 to 16 in extended mode, where the thousands mark takes part.
enum class group {
    nav_whole,
    nav_fraction,
    com_whole,
    com_fraction,
    adf_hundreds,
    adf_tens,
    adf_units
};

// Rows are filled by position, so the field order here must match the table. For NAV and COM the
// register holds four BCD digits without the leading 1 of the frequency: 0x0950 is 109.50. For ADF
// it holds hundreds, tens and units, and the extension carries the thousands mark and the tenths.
// The extension stays 0 in rows that are not extended.
struct step_case {
    const char* name;
    group field;
    bool extended; // ADF mode
    tuning::bcd before, before_extension;
    direction way;
    tuning::bcd after, after_extension;
    const char* shown; // the standby text afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// step_case; without it a failing parameter would be printed as raw bytes.
inline void PrintTo(const step_case& c, std::ostream* os) {
    *os << c.name;
}

// Short names keep a case to a line or two.
constexpr direction UP = direction::up, DOWN = direction::down;
// Added to the tenths digit to form an ADF extension: 1699.5 is 0x699 with T + 5, and 1000.0 is
// 0x000 with T alone.
constexpr tuning::bcd T = tuning::ADF_THOUSANDS;

// The rows sit mostly at the edges, where a step wraps or carries. Extended units step by a tenth:
// 352.0 down borrows from the units and gives 351.9, but the tens digit never moves, so 999.9 up
// gives 990.0 and 1350.0 down gives 1359.9. The shown text depends on the mode as well as the
// register: standard ADF has a leading space and no tenths, as in " 450", while extended pads to
// four digits with a tenth, as in "0450.0".
constexpr step_case CASES[] = {
    // NAV whole MHz
    {"nav_109_up_carries_into_tens", group::nav_whole, false, 0x0950, 0, UP, 0x1050, 0, "110.50"},
    {"nav_117_95_up_wraps_to_108_95", group::nav_whole, false, 0x1795, 0, UP, 0x0895, 0, "108.95"},
    {"nav_108_up", group::nav_whole, false, 0x0800, 0, UP, 0x0900, 0, "109.00"},
    {"nav_110_50_down_to_109_50", group::nav_whole, false, 0x1050, 0, DOWN, 0x0950, 0, "109.50"},
    {"nav_108_down_wraps_to_117", group::nav_whole, false, 0x0800, 0, DOWN, 0x1700, 0, "117.00"},
    {"nav_108_95_down_wraps_to_117_95", group::nav_whole, false, 0x0895, 0, DOWN, 0x1795, 0,
     "117.95"},
    {"nav_115_35_down", group::nav_whole, false, 0x1535, 0, DOWN, 0x1435, 0, "114.35"},
    // NAV fraction
    {"nav_117_95_fraction_up_to_117_00", group::nav_fraction, false, 0x1795, 0, UP, 0x1700, 0,
     "117.00"},
    {"nav_45_up_to_50", group::nav_fraction, false, 0x1045, 0, UP, 0x1050, 0, "110.50"},
    {"nav_50_up_to_55", group::nav_fraction, false, 0x1050, 0, UP, 0x1055, 0, "110.55"},
    {"nav_50_down_to_45", group::nav_fraction, false, 0x1050, 0, DOWN, 0x1045, 0, "110.45"},
    {"nav_55_down_to_50", group::nav_fraction, false, 0x1055, 0, DOWN, 0x1050, 0, "110.50"},
    {"nav_00_down_wraps_to_95", group::nav_fraction, false, 0x1100, 0, DOWN, 0x1195, 0, "111.95"},
    // COM whole MHz
    {"com_119_up_carries_into_tens", group::com_whole, false, 0x1925, 0, UP, 0x2025, 0, "120.25"},
    {"com_136_95_up_wraps_to_118_95", group::com_whole, false, 0x3695, 0, UP, 0x1895, 0, "118.95"},
    {"com_118_up", group::com_whole, false, 0x1800, 0, UP, 0x1900, 0, "119.00"},
    {"com_118_down_wraps_to_136", group::com_whole, false, 0x1800, 0, DOWN, 0x3600, 0, "136.00"},
    {"com_120_down_to_119", group::com_whole, false, 0x2025, 0, DOWN, 0x1925, 0, "119.25"},
    {"com_125_down", group::com_whole, false, 0x2500, 0, DOWN, 0x2400, 0, "124.00"},
    // COM fraction
    {"com_118_00_fraction_down_to_118_95", group::com_fraction, false, 0x1800, 0, DOWN, 0x1895, 0,
     "118.95"},
    {"com_136_95_fraction_up_to_136_00", group::com_fraction, false, 0x3695, 0, UP, 0x3600, 0,
     "136.00"},
    {"com_25_up_to_30", group::com_fraction, false, 0x1925, 0, UP, 0x1930, 0, "119.30"},
    // ADF hundreds, standard
    {"adf_999_up_wraps_to_299", group::adf_hundreds, false, 0x999, 0, UP, 0x299, 0, " 299"},
    {"adf_350_up", group::adf_hundreds, false, 0x350, 0, UP, 0x450, 0, " 450"},
    {"adf_209_down_wraps_to_909", group::adf_hundreds, false, 0x209, 0, DOWN, 0x909, 0, " 909"},
    {"adf_350_down", group::adf_hundreds, false, 0x350, 0, DOWN, 0x250, 0, " 250"},
    // ADF hundreds, extended
    {"adf_ext_999_9_up_to_1099_9", group::adf_hundreds, true, 0x999, 9, UP, 0x099, T + 9, "1099.9"},
    {"adf_ext_1699_5_up_wraps_to_299_5", group::adf_hundreds, true, 0x699, T + 5, UP, 0x299, 5,
     "0299.5"},
    {"adf_ext_1000_up", group::adf_hundreds, true, 0x000, T, UP, 0x100, T, "1100.0"},
    {"adf_ext_350_up", group::adf_hundreds, true, 0x350, 0, UP, 0x450, 0, "0450.0"},
    {"adf_ext_200_down_wraps_to_1600", group::adf_hundreds, true, 0x200, 0, DOWN, 0x600, T,
     "1600.0"},
    {"adf_ext_1000_down_to_900", group::adf_hundreds, true, 0x000, T, DOWN, 0x900, 0, "0900.0"},
    {"adf_ext_1100_down", group::adf_hundreds, true, 0x100, T, DOWN, 0x000, T, "1000.0"},
    // ADF tens, no carry into the hundreds
    {"adf_290_tens_up_to_200", group::adf_tens, false, 0x290, 0, UP, 0x200, 0, " 200"},
    {"adf_200_tens_up", group::adf_tens, false, 0x200, 0, UP, 0x210, 0, " 210"},
    {"adf_305_tens_down_wraps_to_395", group::adf_tens, false, 0x305, 0, DOWN, 0x395, 0, " 395"},
    {"adf_ext_1210_5_tens_down", group::adf_tens, true, 0x210, T + 5, DOWN, 0x200, T + 5, "1200.5"},
    // ADF units, standard: no carry into the tens
    {"adf_209_units_up_to_200", group::adf_units, false, 0x209, 0, UP, 0x200, 0, " 200"},
    {"adf_302_units_up", group::adf_units, false, 0x302, 0, UP, 0x303, 0, " 303"},
    {"adf_300_units_down_wraps_to_309", group::adf_units, false, 0x300, 0, DOWN, 0x309, 0, " 309"},
    {"adf_303_units_down", group::adf_units, false, 0x303, 0, DOWN, 0x302, 0, " 302"},
    // ADF units, extended: tenths carry into the units
    {"adf_ext_352_4_up_to_352_5", group::adf_units, true, 0x352, 4, UP, 0x352, 5, "0352.5"},
    {"adf_ext_999_9_up_to_990_0", group::adf_units, true, 0x999, 9, UP, 0x990, 0, "0990.0"},
    {"adf_ext_352_5_down_to_352_4", group::adf_units, true, 0x352, 5, DOWN, 0x352, 4, "0352.4"},
    {"adf_ext_352_0_down_to_351_9", group::adf_units, true, 0x352, 0, DOWN, 0x351, 9, "0351.9"},
    {"adf_ext_1350_0_down_to_1359_9", group::adf_units, true, 0x350, T, DOWN, 0x359, T + 9,
     "1359.9"},
};

} // namespace step_cases
