// Key state as the host feeds it and the gauges poll it.
#include "platform/keys.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Pins down the two ways of asking about a key. key_poll reports a press once through went_down
// and consumes it, while down follows the key itself; key_is_down only looks and leaves the press
// pending. The state outlives a single test, so it is reset before and after each one to keep
// presses from carrying over.
class keys_test : public ::testing::Test {
protected:
    void SetUp() override { key_reset(); }
    void TearDown() override { key_reset(); }
};

TEST_F(keys_test, PollReportsAPressOnce) {
    key_press(56);
    key_state first = key_poll(56);
    EXPECT_TRUE(first.went_down);
    EXPECT_TRUE(first.down);
    key_state second = key_poll(56);
    EXPECT_FALSE(second.went_down);
    EXPECT_TRUE(second.down);
    key_release(56);
    key_state third = key_poll(56);
    EXPECT_FALSE(third.went_down);
    EXPECT_FALSE(third.down);
}

TEST_F(keys_test, PressReleasedBeforeThePollIsStillReported) {
    key_press(71);
    key_release(71);
    // Press and release both fall before the poll: the press is remembered on its own, so
    // went_down is set although down is already false.
    key_state state = key_poll(71);
    EXPECT_TRUE(state.went_down);
    EXPECT_FALSE(state.down);
}

TEST_F(keys_test, EachKeyKeepsItsOwnPress) {
    key_press(86);
    key_press(77);
    EXPECT_TRUE(key_poll(86).went_down);
    EXPECT_TRUE(key_poll(77).went_down) << "polling V left M's press alone";
    EXPECT_TRUE(key_is_down(86));
    key_press(88);
    EXPECT_TRUE(key_is_down(88));
    EXPECT_TRUE(key_poll(88).went_down) << "key_is_down does not consume the press";
}

TEST_F(keys_test, ModifiersAreHeldAndReleased) {
    key_set_modifiers(true, false);
    EXPECT_TRUE(key_is_down(KEY_SHIFT));
    EXPECT_FALSE(key_is_down(KEY_CONTROL));
    key_set_modifiers(true, true);
    EXPECT_TRUE(key_is_down(KEY_SHIFT));
    EXPECT_TRUE(key_is_down(KEY_CONTROL));
    key_set_modifiers(false, false);
    EXPECT_FALSE(key_is_down(KEY_SHIFT));
    EXPECT_FALSE(key_is_down(KEY_CONTROL));
}

// Input as it comes between two frames: a chord pressed and released at once (xdotool key, a fast
// typist) reads with its modifiers held until the frame ends; a modifier released after it was
// read, with no press since, goes up at once.
TEST_F(keys_test, ChordReleasedBeforeThePollIsServedToThePoll) {
    const struct {
        const char* name;
        bool shift_read_first; // a frame read Shift between its press and the key's
        bool ctrl;
    } cases[] = {{"Shift+G at once", false, false},
                 {"Ctrl+Shift+G at once", false, true},
                 {"Shift read, then G pressed and everything let go", true, false}};
    for (const auto& c : cases) {
        key_reset();
        key_set_modifiers(true, c.ctrl);
        if (c.shift_read_first) {
            EXPECT_TRUE(key_is_down(KEY_SHIFT));
            key_frame_end();
        }
        key_press(71);
        key_release(71);
        key_set_modifiers(false, false);
        EXPECT_TRUE(key_poll(71).went_down) << c.name;
        EXPECT_TRUE(key_is_down(KEY_SHIFT)) << c.name;
        EXPECT_EQ(key_is_down(KEY_CONTROL), c.ctrl) << c.name;
        EXPECT_TRUE(key_is_down(KEY_SHIFT)) << c.name << ": every reading of the frame";
        key_frame_end();
        EXPECT_FALSE(key_is_down(KEY_SHIFT)) << c.name << ": up once the frame has ended";
        EXPECT_FALSE(key_is_down(KEY_CONTROL)) << c.name;
    }
}

TEST_F(keys_test, ModifierReadAndLetGoWithoutAPressGoesUpAtOnce) {
    key_set_modifiers(true, false);
    EXPECT_TRUE(key_is_down(KEY_SHIFT));
    key_set_modifiers(false, false);
    EXPECT_FALSE(key_is_down(KEY_SHIFT))
        << "a frame's Shift+G must not turn the next G into Shift+G";
}

// Each gauge the host calls into keeps its own press record: both displays see one press of Tab.
// A gauge is given the presses made after the host first called into it.
TEST_F(keys_test, EachPollerGetsThePressOnce) {
    int first_display = 0, second_display = 0, later_display = 0;
    key_set_poller(&first_display);
    key_set_poller(&second_display);
    key_press(9);
    key_set_poller(&first_display);
    EXPECT_TRUE(key_poll(9).went_down);
    EXPECT_FALSE(key_poll(9).went_down);
    key_set_poller(&second_display);
    EXPECT_TRUE(key_poll(9).went_down) << "the first display's poll took it";
    key_set_poller(&later_display);
    EXPECT_FALSE(key_poll(9).went_down) << "a press before the gauge came";
    key_press(9);
    key_forget_poller(&first_display);
    key_set_poller(&first_display);
    EXPECT_FALSE(key_poll(9).went_down) << "a gauge gone and another at its address";
    key_set_poller(&second_display);
    key_reset();
    EXPECT_FALSE(key_poll(9).went_down) << "a reset drops the press for every poller";
    key_set_poller(nullptr);
    EXPECT_FALSE(key_poll(9).went_down);
}

TEST_F(keys_test, CodesOutsideTheTableAreNeverDown) {
    // -1 and 256 lie just past the two ends of the table, and a press there leaves no trace; 255
    // below is the last code taken.
    for (int key : {-1, 256, 100000}) {
        key_press(key);
        EXPECT_FALSE(key_is_down(key)) << key;
        EXPECT_FALSE(key_poll(key).went_down) << key;
    }
    key_press(255);
    EXPECT_TRUE(key_poll(255).went_down);
}

TEST_F(keys_test, ResetLiftsEveryKeyAndDropsPresses) {
    key_press(9);
    key_set_modifiers(true, true);
    key_reset();
    EXPECT_FALSE(key_is_down(9));
    EXPECT_FALSE(key_poll(9).went_down);
    EXPECT_FALSE(key_is_down(KEY_SHIFT));
}

} // namespace
