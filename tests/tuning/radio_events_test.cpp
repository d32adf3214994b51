// The stepping table through the host's radio events: each event steps the simulator's active
// frequency, a select pair leaves it as it was and selects it, and the generic increase and
// decrease then step the selected item.
#include "step_cases.h"

#include "core/events.h"

#include <gtest/gtest.h>

namespace {

using namespace step_cases;

// These two events name no item; they act on whatever the selection holds.
constexpr u32 DECREASE_SELECTED = 65548, INCREASE_SELECTED = 65549;
constexpr u32 RELEASE_DEC = 65664, RELEASE_INC = 65665;
// These are tokens of the variable store, a separate numbering from the event ids above.
constexpr u32 ADF_FREQUENCY = 16, ADF_EXTENDED = 17, ADF_EXTENSION = 18;
constexpr u32 COM_FREQUENCY = 23, NAV1_FREQUENCY = 24, TRANSPONDER_CODE = 38;
constexpr u32 CLOCK_HOURS = 3, CLOCK_MINUTES = 4, AUX_SETTING = 336;

// The variable a digit group lives in and the two events that step that group.
struct item_events {
    u32 token, increase, decrease;
};

// Groups of one radio share a token because they are digits of the same register. The ids are
// listed in full as no single offset links the pairs: a NAV or COM decrease is one below its
// increase, an ADF decrease 18 above.
item_events events_of(group field) {
    switch (field) {
    case group::nav_whole:
        return {NAV1_FREQUENCY, 65641, 65640};
    case group::nav_fraction:
        return {NAV1_FREQUENCY, 65643, 65642};
    case group::com_whole:
        return {COM_FREQUENCY, 65637, 65636};
    case group::com_fraction:
        return {COM_FREQUENCY, 65639, 65638};
    case group::adf_hundreds:
        return {ADF_FREQUENCY, 65648, 65666};
    case group::adf_tens:
        return {ADF_FREQUENCY, 65649, 65667};
    case group::adf_units:
        return {ADF_FREQUENCY, 65650, 65668};
    }
    return {};
}

class radio_events : public testing::TestWithParam<step_case> {
protected:
    host::variable_store vars;
    // Carries the chosen item from one event to the next, so all events of a test must be sent
    // with the same object.
    host::radio_selection selection;
    item_events item{};

    // Every row sets the ADF extension and the extended flag, even for NAV and COM, so the
    // select-pair test can check for all rows that the extension stays put.
    void SetUp() override {
        const step_case& c = GetParam();
        item = events_of(c.field);
        vars.set_number(item.token, c.before);
        vars.set_number(ADF_EXTENSION, c.before_extension);
        vars.set_number(ADF_EXTENDED, c.extended ? 1 : 0);
    }
    void send(u32 id) { host::event_apply(vars, selection, id, 0); }
    u32 value() { return static_cast<u32>(vars.read_number(item.token)); }
    u32 extension() { return static_cast<u32>(vars.read_number(ADF_EXTENSION)); }
    void expect_after(const step_case& c) {
        EXPECT_EQ(value(), c.after);
        // The ADF frequency is spread over two variables, so its rows need the second one compared
        // as well.
        if (item.token == ADF_FREQUENCY) {
            EXPECT_EQ(extension(), c.after_extension);
        }
    }
};

TEST_P(radio_events, the_item_event_steps_the_active_frequency) {
    const step_case& c = GetParam();
    send(c.way == UP ? item.increase : item.decrease);
    expect_after(c);
}

TEST_P(radio_events, a_select_pair_leaves_it_and_the_generic_step_moves_it) {
    const step_case& c = GetParam();
    // Select pairs always start with the increase; a decrease first is undone the same way.
    send(item.increase);
    send(item.decrease);
    // Checked before the generic step, so that a pair which does not cancel out is not mistaken
    // for a wrong step.
    EXPECT_EQ(value(), c.before);
    EXPECT_EQ(extension(), c.before_extension);
    send(c.way == UP ? INCREASE_SELECTED : DECREASE_SELECTED);
    expect_after(c);
}

INSTANTIATE_TEST_SUITE_P(every_rule, radio_events, testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The generic increase must report false both before anything is selected and after the release
// pair has dropped the NAV selection made by the pair before it.
TEST(radio_selection, the_release_pair_and_nothing_selected_leave_every_value) {
    host::variable_store vars;
    host::radio_selection selection;
    vars.set_number(NAV1_FREQUENCY, 0x1535);
    EXPECT_FALSE(host::event_apply(vars, selection, INCREASE_SELECTED, 0));
    host::event_apply(vars, selection, 65641, 0);
    host::event_apply(vars, selection, 65640, 0);
    host::event_apply(vars, selection, RELEASE_INC, 0);
    host::event_apply(vars, selection, RELEASE_DEC, 0);
    EXPECT_FALSE(host::event_apply(vars, selection, INCREASE_SELECTED, 0));
    EXPECT_EQ(vars.read_number(NAV1_FREQUENCY), 0x1535);
}

// A transponder digit is selected by its increase eight times, which leaves the code.
TEST(radio_selection, transponder_digit_by_eight_increases) {
    host::variable_store vars;
    host::radio_selection selection;
    vars.set_number(TRANSPONDER_CODE, 0x2017);
    for (int i = 0; i < 8; ++i)
        host::event_apply(vars, selection, 65654, 0);
    // Eight increases take the last digit from 7 through 0 and back to 7, which leaves the code
    // alone but the digit selected.
    EXPECT_EQ(vars.read_number(TRANSPONDER_CODE), 0x2017);
    host::event_apply(vars, selection, INCREASE_SELECTED, 0);
    EXPECT_EQ(vars.read_number(TRANSPONDER_CODE), 0x2010); // 7 wraps to 0, no carry
    host::event_apply(vars, selection, DECREASE_SELECTED, 0);
    host::event_apply(vars, selection, DECREASE_SELECTED, 0);
    // From 0x2010 the first decrease wraps the digit to 7 and the second makes it 6, with no
    // borrow from the 1 beside it.
    EXPECT_EQ(vars.read_number(TRANSPONDER_CODE), 0x2016);
    // Eight increases of the first digit move the selection there, so the next decrease turns 2
    // into 1 and leaves the last digit at 6.
    for (int i = 0; i < 8; ++i)
        host::event_apply(vars, selection, 65651, 0);
    host::event_apply(vars, selection, DECREASE_SELECTED, 0);
    EXPECT_EQ(vars.read_number(TRANSPONDER_CODE), 0x1016);
}

// The auxiliary setting's select pair, and its limits.
TEST(radio_selection, auxiliary_setting) {
    host::variable_store vars;
    host::radio_selection selection;
    vars.set_number(AUX_SETTING, 1.0);
    host::event_apply(vars, selection, 65789, 0);
    host::event_apply(vars, selection, 65790, 0);
    EXPECT_EQ(vars.read_number(AUX_SETTING), 1.0);
    // The generic events step this setting by 0.25, so 1.0 becomes 1.25.
    host::event_apply(vars, selection, INCREASE_SELECTED, 0);
    EXPECT_EQ(vars.read_number(AUX_SETTING), 1.25);
    // Written straight to the store, which leaves the setting selected. At 0.25 a decrease must
    // stay there and not reach 0.
    vars.set_number(AUX_SETTING, 0.25);
    host::event_apply(vars, selection, DECREASE_SELECTED, 0);
    EXPECT_EQ(vars.read_number(AUX_SETTING), 0.25);
}

// The clock events wrap without carrying: 23 h + 1 is 0 h, 0 min - 1 is 59 min.
TEST(clock_events, wrap_inside_their_field) {
    host::variable_store vars;
    host::radio_selection selection;
    vars.set_number(CLOCK_HOURS, 23);
    vars.set_number(CLOCK_MINUTES, 0);
    // Hours go up and minutes down. A borrow from the minutes would turn the hour from 0 back to
    // 23, so the check for 0 rules it out.
    host::event_apply(vars, selection, 65658, 0);
    host::event_apply(vars, selection, 65659, 0);
    EXPECT_EQ(vars.read_number(CLOCK_HOURS), 0);
    EXPECT_EQ(vars.read_number(CLOCK_MINUTES), 59);
    // The way back: 0 h becomes 23 h, and 59 min becomes 0 min without a carry, which would have
    // moved the hour to 0.
    host::event_apply(vars, selection, 65657, 0);
    host::event_apply(vars, selection, 65660, 0);
    EXPECT_EQ(vars.read_number(CLOCK_HOURS), 23);
    EXPECT_EQ(vars.read_number(CLOCK_MINUTES), 0);
}

// The set events take the BCD register as it is.
TEST(radio_set_events, store_the_bcd_parameter) {
    host::variable_store vars;
    host::radio_selection selection;
    // The last argument is the new value. It is read back as the same number, so 0x1320 stays
    // 0x1320 and is not converted to decimal 1320.
    host::event_apply(vars, selection, 65708, 0x1320);
    host::event_apply(vars, selection, 65707, 0x2250);
    host::event_apply(vars, selection, 65714, 0x352);
    host::event_apply(vars, selection, 66047, 0x105);
    EXPECT_EQ(vars.read_number(NAV1_FREQUENCY), 0x1320);
    EXPECT_EQ(vars.read_number(COM_FREQUENCY), 0x2250);
    EXPECT_EQ(vars.read_number(ADF_FREQUENCY), 0x352);
    EXPECT_EQ(vars.read_number(ADF_EXTENSION), 0x105);
}

} // namespace
