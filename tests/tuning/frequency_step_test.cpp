// The stepping table through the tuning library, and the transponder digits.
#include "step_cases.h"

#include <gtest/gtest.h>

namespace {

using namespace step_cases;

// Runs each row of the shared stepping table directly against the library, with no events or panel
// between.
class library_step : public testing::TestWithParam<step_case> {};

// The NAV and COM steps return the new value and are checked at once. The ADF steps change the
// frequency object in place, so those cases break out to the common checks of both its parts.
TEST_P(library_step, steps_one_digit_group) {
    const step_case& c = GetParam();
    tuning::adf_frequency adf{c.before, c.before_extension};
    switch (c.field) {
    case group::nav_whole:
        EXPECT_EQ(tuning::step_whole(c.before, tuning::NAV_BAND, c.way), c.after);
        return;
    case group::com_whole:
        EXPECT_EQ(tuning::step_whole(c.before, tuning::COM_BAND, c.way), c.after);
        return;
    case group::nav_fraction:
    case group::com_fraction:
        EXPECT_EQ(tuning::step_fraction(c.before, c.way), c.after);
        return;
    case group::adf_hundreds:
        tuning::step_adf_hundreds(adf, c.extended, c.way);
        break;
    case group::adf_tens:
        tuning::step_adf_tens(adf, c.way);
        break;
    case group::adf_units:
        tuning::step_adf_units(adf, c.extended, c.way);
        break;
    }
    EXPECT_EQ(adf.khz, c.after);
    EXPECT_EQ(adf.extension, c.after_extension);
}

INSTANTIATE_TEST_SUITE_P(every_rule, library_step, testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Each digit runs 0 to 7 and wraps without touching its neighbours.
TEST(code_digit, wraps_inside_its_digit) {
    using tuning::step_code_digit;
    // Place 0 is the leftmost digit and place 3 the rightmost.
    EXPECT_EQ(step_code_digit(0x2000, 0, UP), 0x3000u);
    EXPECT_EQ(step_code_digit(0x7000, 0, UP), 0x0000u);
    EXPECT_EQ(step_code_digit(0x0777, 0, DOWN), 0x7777u);
    EXPECT_EQ(step_code_digit(0x1277, 2, UP), 0x1207u);
    EXPECT_EQ(step_code_digit(0x1234, 3, DOWN), 0x1233u);
    EXPECT_EQ(step_code_digit(0x1230, 3, DOWN), 0x1237u);
    for (int place = 0; place < 4; ++place) {
        tuning::bcd code = 0x4521;
        // Eight steps are a full turn of a digit, so the code must come back whole; a carry into a
        // neighbour would show.
        for (int i = 0; i < 8; ++i)
            code = step_code_digit(code, place, UP);
        EXPECT_EQ(code, 0x4521u) << "eight increases of digit " << place;
    }
    // There is no fifth digit: a place beyond 3 returns the code unchanged.
    EXPECT_EQ(step_code_digit(0x4521, 4, UP), 0x4521u);
}

} // namespace
