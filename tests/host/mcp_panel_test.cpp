// The autopilot control panel as the host reads it: its header, its 27 children field by field
// (drawing options, failure records, string colours and fonts, header words and the highlight
// table never show in a scenario) and its 51 mouse rectangles with their help ids.
#include "core/panel.h"
#include "element_check.h"
#include "mouse_list_check.h"

#include "platform/audio.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using host::gauge_instance;
using host::panel;

// Every test starts from a new fixture object, so each one loads and installs the gauge into its
// own panel and shares no state with the others. The tests run no frame: they read the element and
// mouse records as they stand after installation and compare them with the tables below. Element 0
// is the root picture and elements 1 to 27 follow in the order of the children table. A record is
// reached through its common header and then cast to the icon, string or static type that its row
// calls for.
class mcp_panel_records : public testing::Test {
protected:
    panel host{PANEL_SIM};
    gauge_instance* gauge = nullptr;
    // The audio backend is switched off before the gauge is loaded, so loading and installing
    // already run without sound output. Problems are collected after both steps, so a complaint
    // from either one fails here. The count of 28 is the root plus 27 children. A failed ASSERT in
    // SetUp keeps the test body from running, so the bodies can index elements 0 to 27.
    void SetUp() override {
        platform::audio_select_backend(platform::audio_backend::none);
        gauge = &host.load("mcp_panel");
        host.install(*gauge);
        ASSERT_TRUE(host.take_problems().empty());
        ASSERT_EQ(gauge->elements.size(), 28u);
    }
    // The backend is set through a free function and outlives the fixture, so it has to be put
    // back for later tests in the same process. GoogleTest calls TearDown even when an ASSERT in
    // SetUp has failed.
    void TearDown() override { platform::audio_select_backend(platform::audio_backend::output); }
    // Returns the header inside the gauge's own record, not a copy. The casts in the tests rely on
    // the header sitting at the start of every element record.
    element_header& element(int n) { return *gauge->element(n)->element; }
};

TEST_F(mcp_panel_records, header_and_root) {
    EXPECT_EQ(gauge->header->version, GAUGE_HEADER_VERSION);
    EXPECT_STREQ(gauge->header->name, "Korvan-AIRBUS-MCP-v4s");
    EXPECT_EQ(gauge->header->size_x_mm, 140u);
    auto& root = reinterpret_cast<static_element&>(element(0));
    EXPECT_EQ(root.header.element_type, u32{ELEMENT_STATIC});
    EXPECT_EQ(root.header.resource_id, 4096);
    EXPECT_EQ(root.header.image_flags, 0x1u);
    // This has to be an ASSERT, because the next two lines read through the pointer.
    ASSERT_NE(root.picture, nullptr);
    EXPECT_EQ(root.picture->width, 707u);
    EXPECT_EQ(root.picture->height, 108u);
}

// The token and count are compared for icons and strings, so the zeros in the static element's row
// are fillers that no check reads.
struct child_row {
    u32 type;
    i32 picture;
    i32 x, y;
    u32 token; // first token
    u32 flags;
    u32 count;  // icon pictures; string characters
    bool fails; // carries the failure record {(1, 3)}
};

// Elements 1 .. 27 in drawing order.
const child_row children[] = {
    {ELEMENT_STATIC, 5376, 0, 0, 0, 5, 0, true},    {ELEMENT_ICON, 8208, 455, 56, 103, 7, 3, true},
    {ELEMENT_ICON, 8208, 475, 83, 123, 7, 2, true}, {ELEMENT_STRING, -1, 387, 14, 107, 6, 3, true},
    {ELEMENT_STRING, -1, 542, 14, 109, 6, 5, true}, {ELEMENT_STRING, -1, 315, 14, 116, 6, 3, true},
    {ELEMENT_STRING, -1, 620, 14, 120, 6, 5, true}, {ELEMENT_STRING, -1, 37, 15, 45, 6, 3, true},
    {ELEMENT_ICON, 8208, 390, 88, 106, 7, 3, true}, {ELEMENT_ICON, 8208, 553, 86, 108, 7, 3, true},
    {ELEMENT_ICON, 8208, 301, 87, 115, 7, 3, true}, {ELEMENT_ICON, 8208, 336, 87, 117, 7, 3, true},
    {ELEMENT_ICON, 8208, 621, 86, 111, 7, 3, true}, {ELEMENT_ICON, 8208, 21, 85, 105, 7, 3, true},
    {ELEMENT_ICON, 8208, 56, 85, 113, 7, 3, true},  {ELEMENT_ICON, 12288, 495, 12, 114, 7, 2, true},
    {ELEMENT_ICON, 8208, 495, 56, 104, 7, 3, true}, {ELEMENT_ICON, 8208, 657, 86, 112, 7, 3, true},
    {ELEMENT_ICON, 9472, 115, 36, 0, 3, 6, false},  {ELEMENT_ICON, 8208, 104, 11, 0, 7, 2, true},
    {ELEMENT_ICON, 8208, 135, 11, 0, 7, 2, true},   {ELEMENT_ICON, 8208, 166, 11, 0, 7, 2, true},
    {ELEMENT_ICON, 8208, 196, 11, 0, 7, 2, true},   {ELEMENT_ICON, 8208, 226, 11, 0, 7, 2, true},
    {ELEMENT_ICON, 9472, 202, 36, 0, 3, 6, false},  {ELEMENT_ICON, 8192, 120, 84, 0, 3, 2, true},
    {ELEMENT_ICON, 8192, 207, 84, 0, 3, 2, true},
};

// Element n is matched with row n - 1, because the root has no row. Element 4, for example, takes
// the fourth row: a string at (387, 14) with token 107 and 3 characters.
TEST_F(mcp_panel_records, children_in_drawing_order) {
    for (int n = 1; n <= 27; ++n) {
        SCOPED_TRACE("element " + std::to_string(n));
        const child_row& c = children[n - 1];
        element_header& e = element(n);
        EXPECT_EQ(e.element_type, c.type);
        EXPECT_EQ(e.resource_id, c.picture);
        EXPECT_EQ(e.position.x, c.x);
        EXPECT_EQ(e.position.y, c.y);
        EXPECT_EQ(e.image_flags, c.flags);
        EXPECT_EQ(e.children, nullptr);
        // Both outcomes are checked. Elements 19 and 25, the two icons with six pictures, must
        // have no failure record at all, and the other 25 must have the common one.
        if (c.fails)
            expect_failure_record(e, 1, 3);
        else
            EXPECT_EQ(e.failures, nullptr);
        // The element type decides which record the header is cast to. The nine icons from 19 to
        // 27 expect token 0 but must still have a callback.
        if (c.type == ELEMENT_ICON) {
            auto& icon = reinterpret_cast<icon_element&>(e);
            EXPECT_EQ(icon.var.token, c.token);
            EXPECT_EQ(icon.picture_count, c.count);
            EXPECT_NE(icon.callback, nullptr);
        }
        if (c.type == ELEMENT_STRING) {
            auto& s = reinterpret_cast<string_element&>(e);
            EXPECT_EQ(s.vars[0].token, c.token);
            EXPECT_EQ(s.char_count, c.count);
            // One literal serves all five strings, so a string with a look of its own would need
            // another column in the table.
            expect_string_look(s, {0x0000FFFF, 0x00051969, 0x000080FF, "Courier New", 0});
        }
    }
}

TEST_F(mcp_panel_records, string_boxes_words_and_highlights) {
    struct string_row {
        int element;
        u32 width, height, second_token, word_52;
    };
    // These are elements 4 to 8, the same five that the children table lists as strings. A string
    // that is added or moved there needs its row changed here too.
    const string_row rows[] = {{4, 30, 16, 0, 2},
                               {5, 50, 16, 335, 1},
                               {6, 30, 16, 118, 0},
                               {7, 50, 16, 0, 0},
                               {8, 30, 18, 0, 0}};
    for (const string_row& r : rows) {
        SCOPED_TRACE("element " + std::to_string(r.element));
        auto& s = reinterpret_cast<string_element&>(element(r.element));
        EXPECT_EQ(s.box_width, r.width);
        EXPECT_EQ(s.box_height, r.height);
        EXPECT_EQ(s.vars[1].token, r.second_token);
        // Despite the field's name, two strings carry a value in it: 2 for element 4 and 1 for
        // element 5.
        EXPECT_EQ(s.header.zero_52, r.word_52);
        // Element 8 alone has a highlight table. Its first entry runs from 0 to 2, which matches
        // the string's 3 characters. The entry after it must have selection 0, and its first and
        // last are not compared.
        if (r.element == 8) {
            ASSERT_NE(s.highlight_table, nullptr);
            EXPECT_EQ(s.highlight_table[0].selection, 14u);
            EXPECT_EQ(s.highlight_table[0].first, 0u);
            EXPECT_EQ(s.highlight_table[0].last, 2u);
            EXPECT_EQ(s.highlight_table[1].selection, 0u);
        } else {
            EXPECT_EQ(s.highlight_table, nullptr);
        }
    }
}

// KNOB is ONCE with the bit 0x00200000 added. In the rows below, a type 2 entry has either an
// event id or a mouse function, never both.
constexpr u32 KNOB = 0x20200000, ONCE = 0x20000000;

// The 51 entries in list order: type, box, cursor, flags, event, function, help id.
const expected_rect rects[] = {
    {1, 0, 0, 0, 0, -1, 0, 0, false},
    {1, 386, 5, 47, 28, -1, 0, 0, false, 42031},
    {3, 0, 0, 0, 0, 0, 0, 0, false},
    {2, 402, 42, 18, 29, 1, KNOB, 65879, false},
    {2, 384, 42, 18, 29, 2, KNOB, 65880, false},
    {1, 534, 5, 65, 28, -1, 0, 0, false, 42032},
    {3, 0, 0, 0, 0, 0, 0, 0, false},
    {2, 565, 42, 18, 29, 1, KNOB, 65892, false},
    {2, 547, 42, 18, 29, 2, KNOB, 65893, false},
    {1, 30, 10, 49, 28, -1, 0, 0, false, 42030},
    {3, 0, 0, 0, 0, 0, 0, 0, false},
    {2, 49, 47, 18, 29, 1, KNOB, 65663, false},
    {2, 31, 47, 18, 29, 2, KNOB, 65662, false},
    {1, 315, 5, 48, 28, -1, 0, 0, false, 42039},
    {3, 0, 0, 0, 0, 0, 0, 0, false},
    {2, 330, 42, 18, 29, 1, KNOB, 0, true},
    {2, 312, 42, 18, 29, 2, KNOB, 0, true},
    {2, 279, 37, 16, 16, 5, ONCE, 0, true},
    {1, 620, 5, 59, 28, -1, 0, 0, false, 42049},
    {3, 0, 0, 0, 0, 0, 0, 0, false},
    {2, 633, 22, 34, 20, 1, KNOB, 65894, false},
    {2, 633, 44, 34, 15, 5, ONCE, 0, true},
    {2, 633, 62, 34, 20, 2, KNOB, 65895, false},
    {2, 453, 55, 29, 21, 5, ONCE, 0, true},
    {2, 388, 88, 29, 17, 5, ONCE, 0, true},
    {2, 550, 86, 29, 17, 5, ONCE, 0, true},
    {2, 299, 87, 29, 17, 5, ONCE, 0, true},
    {2, 333, 87, 29, 17, 5, ONCE, 0, true},
    {2, 19, 85, 29, 17, 5, ONCE, 0, true},
    {2, 53, 85, 29, 17, 5, ONCE, 0, true},
    {2, 473, 82, 29, 21, 5, ONCE, 0, true},
    {2, 479, 36, 16, 16, 5, ONCE, 0, true},
    {2, 492, 55, 29, 21, 5, ONCE, 0, true},
    {2, 618, 86, 29, 17, 5, ONCE, 0, true},
    {2, 655, 86, 29, 17, 5, ONCE, 0, true},
    {2, 97, 49, 21, 16, 5, ONCE, 0, true},
    {2, 100, 35, 23, 13, 5, ONCE, 0, true},
    {2, 124, 29, 22, 15, 5, ONCE, 0, true},
    {2, 147, 35, 25, 15, 5, ONCE, 0, true},
    {2, 151, 51, 27, 14, 5, ONCE, 0, true},
    {2, 102, 11, 27, 16, 5, ONCE, 0, true},
    {2, 133, 11, 27, 16, 5, ONCE, 0, true},
    {2, 163, 11, 27, 16, 5, ONCE, 0, true},
    {2, 194, 11, 27, 16, 5, ONCE, 0, true},
    {2, 224, 11, 27, 16, 5, ONCE, 0, true},
    {2, 222, 42, 33, 29, 1, ONCE, 0, true},
    {2, 189, 42, 18, 29, 2, ONCE, 0, true},
    {2, 102, 80, 68, 28, 5, ONCE, 0, true},
    {2, 189, 80, 68, 28, 5, ONCE, 0, true},
    {3, 0, 0, 0, 0, 0, 0, 0, false},
    {0, 0, 0, 0, 0, 0, 0, 0, false},
};

// The helper takes its length from the expected array, not from the gauge, so the rows must run up
// to and including the closing type 0 entry. Types 1 and 3 pair up six times: the five boxes with
// help ids are closed at once and hold nothing, while the first entry stays open until the last
// type 3 entry.
TEST_F(mcp_panel_records, mouse_list_of_51_entries) {
    ASSERT_NE(gauge->rects, nullptr);
    expect_mouse_list(gauge->rects, rects);
}

} // namespace
