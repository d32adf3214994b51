// The standby airspeed indicator as the host reads it: its records field by field (the host
// options, colours and fonts never show in a scenario), and the values its callbacks hand back.
#include "core/panel.h"
#include "mouse_list_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using host::gauge_instance;
using host::panel;

// The tests look at the gauge from two sides. Most of them read the records as they stand after
// installation and compare them with expected rows, while the last one sets a variable, runs a
// frame and reads back what the callback returned and wrote. Element 0 is the dial, 1 to 3 are
// needles, and 4 and 5 are text windows. Each test has its own panel, so variables set in one do
// not reach another.
class StandbyAirspeed : public ::testing::Test {
protected:
    panel host{PANEL_SIM};
    gauge_instance* gauge = nullptr;
    // Problems are read after both loading and installing, so either step can fail the test here.
    // The six elements are the dial, three needles and two windows.
    void SetUp() override {
        gauge = &host.load("standby_airspeed");
        host.install(*gauge);
        ASSERT_TRUE(host.take_problems().empty());
        ASSERT_EQ(gauge->elements.size(), 6u);
    }
    // The caller names the record type and the cast does not check it, so T has to match the
    // element's number as described above.
    template <typename T> T& element(int n) {
        return *reinterpret_cast<T*>(gauge->element(n)->element);
    }
    // This value is kept in the host's entry for the element, not in the gauge's record, and it
    // reflects a callback's result once a frame has run.
    double shown(int n) { return gauge->element(n)->shown; }
    std::string text(int n) { return element<string_element>(n).text; }
};

// Accepts exactly one failure entry, key 7 with action 0, followed by an entry of zeros. The null
// test comes first, so a missing list gives false and is not read.
bool has_dial_failure(const element_header& e) {
    return e.failures != nullptr && e.failures[0].failure_key == 7 && e.failures[0].action == 0 &&
           e.failures[0].zero == 0 && e.failures[1].failure_key == 0 && e.failures[1].action == 0 &&
           e.failures[1].zero == 0;
}

TEST_F(StandbyAirspeed, HeaderAndDialFace) {
    EXPECT_EQ(gauge->header->version, GAUGE_HEADER_VERSION);
    EXPECT_STREQ(gauge->header->name, "Korvan-AIRBUS-StdbyAirspeed-2k-v1s");
    EXPECT_EQ(gauge->header->size_x_mm, 57u);
    const auto& dial = element<static_element>(0);
    EXPECT_EQ(dial.header.element_type, u32{ELEMENT_STATIC});
    EXPECT_EQ(dial.header.resource_id, 1000);
    EXPECT_EQ(dial.header.position.x, 0);
    EXPECT_EQ(dial.header.position.y, 0);
    EXPECT_EQ(dial.header.image_flags, 0x5u);
    EXPECT_TRUE(has_dial_failure(dial.header));
    ASSERT_NE(dial.picture, nullptr);
    EXPECT_EQ(dial.picture->width, 181u);
    EXPECT_EQ(dial.picture->height, 181u);
}

TEST_F(StandbyAirspeed, NeedlesWithTheirOwnCalibrationTables) {
    struct {
        int element;
        i32 picture, pivot_x, pivot_y;
        u32 token, option_1;
    } cases[] = {{1, 2000, -65, 6, 116, 12}, {2, 2003, 6, 6, 61, 60}, {3, 2006, 6, 6, 63, 60}};
    // The first and last values, 60 and 450, are also the limits to which the last test expects
    // the needles to clamp.
    const nonlinearity_point table[] = {{90, 12, 60, 0},   {158, 51, 100, 0}, {130, 156, 160, 0},
                                        {85, 167, 200, 0}, {32, 141, 250, 0}, {57, 18, 450, 0}};
    const nonlinearity_point* seen[3] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE("needle " + std::to_string(c.element));
        const auto& n = element<needle_element>(c.element);
        EXPECT_EQ(n.header.element_type, u32{ELEMENT_NEEDLE});
        EXPECT_EQ(n.header.resource_id, c.picture);
        EXPECT_EQ(n.header.position.x, 90);
        EXPECT_EQ(n.header.position.y, 90);
        EXPECT_EQ(n.header.pivot.x, c.pivot_x);
        EXPECT_EQ(n.header.pivot.y, c.pivot_y);
        EXPECT_EQ(n.header.image_flags, 0x7u);
        EXPECT_TRUE(has_dial_failure(n.header));
        EXPECT_EQ(n.var.token, c.token);
        EXPECT_NE(n.callback, nullptr);
        EXPECT_EQ(n.host_option_1, c.option_1);
        EXPECT_EQ(n.host_option_2, 6u);
        EXPECT_EQ(n.host_option_3, 6u);
        // The count and the pointer are asserted first because the loop below reads six points
        // through them.
        ASSERT_EQ(n.point_count, 6u);
        ASSERT_NE(n.calibration, nullptr);
        // The fourth field of a point, its angle, is left out: needle_scale_angles writes it into
        // the table, so it need not still be 0 here.
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(n.calibration[i].x, table[i].x) << i;
            EXPECT_EQ(n.calibration[i].y, table[i].y) << i;
            EXPECT_EQ(n.calibration[i].value, table[i].value) << i;
        }
        seen[c.element - 1] = n.calibration;
    }
    // The loop above would also pass if all three needles pointed to one table, so the addresses
    // are compared pair by pair. Separate tables matter because angles are written into them in
    // place.
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_NE(seen[0], seen[2]);
}

TEST_F(StandbyAirspeed, Windows) {
    struct {
        int element;
        i32 x, y;
        u32 token, width, height, characters;
    } cases[] = {{4, 96, 57, 64, 32, 21, 2}, {5, 64, 100, 61, 60, 22, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE("window " + std::to_string(c.element));
        const auto& s = element<string_element>(c.element);
        EXPECT_EQ(s.header.element_type, u32{ELEMENT_STRING});
        EXPECT_EQ(s.header.resource_id, -1);
        EXPECT_EQ(s.header.position.x, c.x);
        EXPECT_EQ(s.header.position.y, c.y);
        EXPECT_EQ(s.header.image_flags, 0x7u);
        EXPECT_TRUE(has_dial_failure(s.header));
        EXPECT_EQ(s.vars[0].token, c.token);
        EXPECT_EQ(s.vars[1].token, 0u);
        EXPECT_EQ(s.vars[2].token, 0u);
        EXPECT_NE(s.callback, nullptr);
        EXPECT_EQ(s.box_width, c.width);
        EXPECT_EQ(s.box_height, c.height);
        EXPECT_EQ(s.char_count, c.characters);
        EXPECT_EQ(s.text_colour, 0xFFFFFFu);
        EXPECT_EQ(s.background_colour, 0u);
        EXPECT_EQ(s.highlight_colour, 0x5C5C5Cu);
        EXPECT_STREQ(s.font_face, "Courier New");
        EXPECT_EQ(s.font_weight, 400u);
        EXPECT_EQ(s.char_set, 1u);
        EXPECT_EQ(s.placement, 0x25u);
        EXPECT_EQ(s.highlight_table, nullptr);
    }
}

TEST_F(StandbyAirspeed, KnobBoxes) {
    // The two boxes meet at x = 24: the left one covers 10 to 24 with cursor 2, the right one 24
    // to 38 with cursor 1.
    const mouse_rect* r = gauge->rects;
    ASSERT_NE(r, nullptr);
    const expected_rect expected[] = {
        {MOUSE_REGION, 0, 0, 0, 0, CURSOR_NONE, 0, 0, false},
        {MOUSE_CHILD, 24, 148, 14, 24, 1, 0x20200000, 65896, false},
        {MOUSE_CHILD, 10, 148, 14, 24, 2, 0x20200000, 65897, false},
        {MOUSE_END, 0, 0, 0, 0, 0, 0, 0, false},
        {MOUSE_LIST_END, 0, 0, 0, 0, 0, 0, 0, false},
    };
    expect_mouse_list(r, expected);
}

// The needles hand back the clamped speed, the windows the value they displayed: the airspeed in
// knots as it came, the Mach number in hundredths.
TEST_F(StandbyAirspeed, CallbacksHandBackWhatTheyShow) {
    // Tokens 116 and 61 are taken as knots, while token 63 is divided by 128: 38400 gives 300,
    // 64000 gives 500 and is held at 450, and 7000 gives about 54.7 and is raised to 60. For token
    // 64, 16100 * 0.0048828125 is about 78.61 and shows as 79. The text is rounded and padded with
    // zeros, and -0.4 shows as 000 with no minus sign.
    struct {
        u32 token;
        double value;
        int element;
        double result;
        const char* text; // nullptr for a needle
    } cases[] = {
        {116, 500, 1, 450, nullptr},
        {116, 30, 1, 60, nullptr},
        {116, 254.5, 1, 254.5, nullptr},
        {61, 59.4, 2, 60, nullptr},
        {61, 451, 2, 450, nullptr},
        {63, 38400, 3, 300, nullptr},
        {63, 64000, 3, 450, nullptr},
        {63, 7000, 3, 60, nullptr},
        {61, 123.4, 5, 123.4, "123"},
        {61, 59.5, 5, 59.5, "060"},
        {61, -0.4, 5, -0.4, "000"},
        {64, 16000, 4, 78.125, "78"},
        {64, 16100, 4, 16100 * 0.0048828125, "79"},
        {64, 101, 4, 101 * 0.0048828125, "00"},
    };
    // All cases run on one panel, so earlier values stay set. This does no harm, as each case
    // checks just the element fed by the token it has set.
    for (const auto& c : cases) {
        SCOPED_TRACE("token " + std::to_string(c.token) + " = " + std::to_string(c.value));
        ASSERT_TRUE(host.vars().set_number(c.token, c.value));
        // The callbacks run within the frame, so the result and the text are read after it.
        host.frame();
        EXPECT_DOUBLE_EQ(shown(c.element), c.result);
        // Needles have no text, and calling text() on one would read a needle record as a string
        // record.
        if (c.text != nullptr) {
            EXPECT_EQ(text(c.element), c.text);
        }
    }
}

} // namespace
