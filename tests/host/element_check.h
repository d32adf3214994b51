// Compares the fields of a gauge's element records that several record tests check alike.
#pragma once

#include "runtime/gauge.h"

#include <gtest/gtest.h>

// The look of a string: its colours, font and placement (weight 400 and character set 1 in all),
// with no highlighted characters at the start.
struct string_look {
    u32 text_colour, background_colour, highlight_colour;
    const char* font_face;
    u32 placement;
};

inline void expect_string_look(const string_element& s, const string_look& look) {
    EXPECT_EQ(s.text_colour, look.text_colour);
    EXPECT_EQ(s.background_colour, look.background_colour);
    EXPECT_EQ(s.highlight_colour, look.highlight_colour);
    EXPECT_STREQ(s.font_face, look.font_face);
    EXPECT_EQ(s.font_weight, 400u);
    EXPECT_EQ(s.char_set, 1u);
    EXPECT_EQ(s.placement, look.placement);
    EXPECT_EQ(s.highlight_first, -1);
    EXPECT_EQ(s.highlight_last, -1);
}

// A failure record of one entry {key, action}, then the all-zero end.
inline void expect_failure_record(const element_header& e, u32 key, u32 action) {
    ASSERT_NE(e.failures, nullptr);
    EXPECT_EQ(e.failures[0].failure_key, key);
    EXPECT_EQ(e.failures[0].action, action);
    EXPECT_EQ(e.failures[1].failure_key, 0u);
    EXPECT_EQ(e.failures[1].action, 0u);
}
