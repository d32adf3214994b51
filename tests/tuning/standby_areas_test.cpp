// The stepping table through the radio panel: each start value is swapped into the standby
// register, then the standby digit area (or, for the ADF's downward steps, which have no area,
// the row's right key and the decrease key) steps it, and the standby text shows the result.
#include "step_cases.h"

#include "tests/radio_panel/radio_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace step_cases;

constexpr u32 ADF_FREQUENCY = 16, ADF_EXTENDED = 17, ADF_EXTENSION = 18;
constexpr u32 COM_FREQUENCY = 23, NAV1_FREQUENCY = 24;

// Elements: 0 the panel, 1 the legends, then the strings; the standby texts of NAV1, ADF, COM.
constexpr int NAV1_STANDBY_TEXT = 4, ADF_STANDBY_TEXT = 10, COM_STANDBY_TEXT = 13;
constexpr int RIGHT_KEY_X = 216;
constexpr int NAV1_ROW_Y = 17, ADF_ROW_Y = 67, COM_ROW_Y = 92; // middle of the keys and digits
constexpr int SWAP_X = 116, DECREASE_X = 180, LOWER_KEY_Y = 164;

class standby_areas : public radio_panel_fixture<testing::TestWithParam<step_case>> {
protected:
    void SetUp() override {
        radio_panel_fixture::SetUp();
        if (!HasFatalFailure()) panel.frame();
    }
};

bool adf(group g) {
    return g == group::adf_hundreds || g == group::adf_tens || g == group::adf_units;
}
bool com(group g) {
    return g == group::com_whole || g == group::com_fraction;
}
bool whole(group g) {
    return g == group::nav_whole || g == group::com_whole;
}

TEST_P(standby_areas, step_the_standby_register) {
    const step_case& c = GetParam();
    panel.vars().set_number(ADF_EXTENDED, c.extended ? 1 : 0);
    int row_y = adf(c.field) ? ADF_ROW_Y : com(c.field) ? COM_ROW_Y : NAV1_ROW_Y;
    int standby = adf(c.field)   ? ADF_STANDBY_TEXT
                  : com(c.field) ? COM_STANDBY_TEXT
                                 : NAV1_STANDBY_TEXT;
    if (adf(c.field)) {
        panel.vars().set_number(ADF_FREQUENCY, c.before);
        panel.vars().set_number(ADF_EXTENSION, c.before_extension);
    } else {
        panel.vars().set_number(com(c.field) ? COM_FREQUENCY : NAV1_FREQUENCY, c.before);
    }
    panel.frame();
    click(RIGHT_KEY_X, row_y);  // the standby's first part selected
    click(SWAP_X, LOWER_KEY_Y); // the start value into the standby register
    panel.frame();

    if (!adf(c.field)) {
        // Whole down, up, fraction down, up: 15 pixels each from x 138.
        int area = (whole(c.field) ? 0 : 2) + (c.way == UP ? 1 : 0);
        click(138 + 15 * area + 7, row_y);
    } else if (c.way == UP) {
        int area = c.field == group::adf_hundreds ? 0 : c.field == group::adf_tens ? 1 : 2;
        click(148 + 10 * area + 5, row_y);
    } else {
        int presses = c.field == group::adf_hundreds ? 0 : c.field == group::adf_tens ? 1 : 2;
        for (int i = 0; i < presses; ++i)
            click(RIGHT_KEY_X, row_y);
        click(DECREASE_X, LOWER_KEY_Y);
    }
    panel.frame();
    EXPECT_EQ(text(standby), c.shown);
}

INSTANTIATE_TEST_SUITE_P(every_rule, standby_areas, testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
