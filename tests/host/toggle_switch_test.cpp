// The three toggle switches as the host reads them: their records field by field (drawing options
// and the header's size never show in a scenario), and what each click leaves in the indicator's
// image flags and sends.
#include "core/panel.h"
#include "mouse_list_check.h"

#include "platform/audio.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using host::gauge_instance;
using host::panel;

// Loads each switch's module into a simulated panel and checks its gauge header, its two static
// elements, its mouse list and its response to clicks. One table row per switch holds the expected
// values, and every test runs once per row on a freshly loaded gauge. Element 0 is the button
// picture and element 1 the indicator, whose image flags change with each click while an event
// joins the panel's list.
struct toggle_case {
    const char* module;
    const char* name;
    i32 indicator_x, indicator_y;
    u32 indicator_width, indicator_height;
    i32 box_x, box_y, box_w, box_h;
    u32 event;
    bool sends_state; // the parameter is the new state; else always 0
};
// GoogleTest finds this overload through the type's namespace and prints the module in failure
// messages instead of the struct's raw bytes.
void PrintTo(const toggle_case& c, std::ostream* os) {
    *os << c.module;
}

// The click box need not match the indicator: in the first two rows it starts at the same corner
// but is 10 taller, and in the joystick row a 30 by 30 box lies inside the 50 by 50 picture.
const toggle_case toggle_cases[] = {
    {"avionics_switch", "Korvan-AIRBUS-AV-Switch-2k-v1s", 14, 14, 20, 20, 14, 14, 20, 30, 65908,
     true},
    {"gps_switch", "Korvan-Airbus-GPS-Switch-v1s", 14, 14, 20, 20, 14, 14, 20, 30, 65907, true},
    {"joystick_switch", "Korvan-Airbus-Joystick-Switch-v1s", 0, 0, 50, 50, 10, 15, 30, 30, 65573,
     false},
};

class toggle_switch : public testing::TestWithParam<toggle_case> {
protected:
    panel host{PANEL_SIM};
    gauge_instance* gauge = nullptr;
    void SetUp() override {
        platform::audio_select_backend(platform::audio_backend::none); // clicks stay silent
        gauge = &host.load(GetParam().module);
        host.install(*gauge);
        ASSERT_TRUE(host.take_problems().empty());
        // The tests index elements 0 and 1 without a check of their own; a fatal failure here
        // keeps the test body from running.
        ASSERT_EQ(gauge->elements.size(), 2u);
    }
    // Runs even when SetUp fails, so the silent backend does not carry over into later tests.
    void TearDown() override { platform::audio_select_backend(platform::audio_backend::output); }
    // The cast is unchecked and holds only for static elements; header_button_and_indicator
    // compares the element_type of both.
    static_element& element(int n) {
        return *reinterpret_cast<static_element*>(gauge->element(n)->element);
    }
};

TEST_P(toggle_switch, header_button_and_indicator) {
    const toggle_case& c = GetParam();
    EXPECT_EQ(gauge->header->version, GAUGE_HEADER_VERSION);
    EXPECT_STREQ(gauge->header->name, c.name);
    EXPECT_EQ(gauge->header->size_x_mm, 40u);

    const static_element& button = element(0);
    EXPECT_EQ(button.header.element_type, u32{ELEMENT_STATIC});
    EXPECT_EQ(button.header.resource_id, 1000);
    EXPECT_EQ(button.header.position.x, 0);
    EXPECT_EQ(button.header.position.y, 0);
    EXPECT_EQ(button.header.image_flags, 0x5u);
    EXPECT_EQ(button.header.failures, nullptr);
    ASSERT_NE(button.picture, nullptr);
    EXPECT_EQ(button.picture->width, 50u);
    EXPECT_EQ(button.picture->height, 50u);

    const static_element& indicator = element(1);
    EXPECT_EQ(indicator.header.element_type, u32{ELEMENT_STATIC});
    EXPECT_EQ(indicator.header.resource_id, 1003);
    EXPECT_EQ(indicator.header.position.x, c.indicator_x);
    EXPECT_EQ(indicator.header.position.y, c.indicator_y);
    // Bit 0x40000000 is set on loading, so the indicator starts hidden; the other bits, 0x7, stay
    // the same through the clicks.
    EXPECT_EQ(indicator.header.image_flags, 0x40000007u);
    EXPECT_EQ(indicator.header.failures, nullptr);
    EXPECT_EQ(indicator.header.children, nullptr);
    ASSERT_NE(indicator.picture, nullptr);
    EXPECT_EQ(indicator.picture->width, c.indicator_width);
    EXPECT_EQ(indicator.picture->height, c.indicator_height);
}

TEST_P(toggle_switch, one_box_acting_once_per_left_click) {
    const toggle_case& c = GetParam();
    const mouse_rect* r = gauge->rects;
    ASSERT_NE(r, nullptr);
    const expected_rect expected[] = {
        {MOUSE_REGION, 0, 0, 0, 0, CURSOR_NONE, 0, 0, false},
        {MOUSE_CHILD, c.box_x, c.box_y, c.box_w, c.box_h, 5, 0x20000000, 0, true},
        {MOUSE_END, 0, 0, 0, 0, 0, 0, 0, false},
        {MOUSE_LIST_END, 0, 0, 0, 0, 0, 0, 0, false},
    };
    expect_mouse_list(r, expected);
}

// Each click flips only the hidden bit of the indicator and sends the gauge's event.
TEST_P(toggle_switch, clicks_flip_the_hidden_bit_and_send_the_event) {
    const toggle_case& c = GetParam();
    // From 0x40000007 the first click clears the hidden bit and gives 0x7 with state 1, the second
    // sets it again with state 0, and the third repeats the first.
    const u32 flags_after[] = {0x7, 0x40000007, 0x7};
    const i32 state_after[] = {1, 0, 1};
    for (int click = 0; click < 3; ++click) {
        SCOPED_TRACE("click " + std::to_string(click + 1));
        // One unit inside the box's top left corner, for example (15, 15) for a box at (14, 14).
        host.mouse_down(*gauge, c.box_x + 1, c.box_y + 1);
        host.mouse_up();
        EXPECT_EQ(element(1).header.image_flags, flags_after[click]);
        // The list keeps earlier events, so a size of click + 1 means exactly one event per click.
        // It must be fatal, since back() on an empty list is undefined.
        ASSERT_EQ(host.events().size(), static_cast<std::size_t>(click + 1));
        EXPECT_EQ(host.events().back().id, c.event);
        EXPECT_EQ(host.events().back().parameter, c.sends_state ? state_after[click] : 0);
    }
}

// The module becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(gauges, toggle_switch, testing::ValuesIn(toggle_cases),
                         [](const auto& info) { return std::string(info.param.module); });

} // namespace
