// Compares a gauge's mouse rectangles field by field with the rows a test expects.
#pragma once

#include "runtime/gauge.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

struct expected_rect {
    u32 type;
    i32 x, y, w, h, cursor;
    u32 flags, event;
    bool function; // a mouse function is set
    u32 help = 0;
};

// Cursors of region ends and of the list end are not compared.
template <std::size_t N>
void expect_mouse_list(const mouse_rect* r, const expected_rect (&expected)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        SCOPED_TRACE("rectangle " + std::to_string(i));
        const expected_rect& e = expected[i];
        EXPECT_EQ(r[i].type, e.type);
        EXPECT_EQ(r[i].x, e.x);
        EXPECT_EQ(r[i].y, e.y);
        EXPECT_EQ(r[i].width, e.w);
        EXPECT_EQ(r[i].height, e.h);
        if (e.type != MOUSE_END && e.type != MOUSE_LIST_END) {
            EXPECT_EQ(r[i].cursor, e.cursor);
        }
        EXPECT_EQ(r[i].help_id, e.help);
        EXPECT_EQ(r[i].flags, e.flags);
        EXPECT_EQ(r[i].event_id, e.event);
        EXPECT_EQ(r[i].function != nullptr, e.function);
    }
}
