// The radio and clock panel's records as the host reads them: header, element tree, the seventeen
// strings with their tokens, highlight colours, failure lists and selection tables, and the 58
// mouse areas with their cursors, flags and help texts.
#include "radio_fixture.h"

#include "core/help_texts.h"

#include <vector>

namespace {

// Holds the panel's loaded records against tables of expected values, field by field. The fixture
// loads and installs the gauge; the tests then read its header, elements and mouse rectangles in
// place and send no clicks. Order matters throughout: row i of STRINGS describes element i + 2,
// after the two static pictures, and row i of AREAS describes rectangle i + 1, after the parent
// region. Lists of failures, highlights and rectangles carry no count, so the tests also check the
// entry that closes each one.
constexpr u32 YELLOW = 0x00FFFF, ORANGE = 0x0080FF; // 0x00BBGGRR

// What differs from one string to the next; values common to all seventeen, such as font, height
// and text colour, are written in the test itself.
struct expected_string {
    i32 x, y;
    u32 width, chars;
    // The tokens of the string's three variable slots, in order; 0 stands for a slot without one.
    u32 tokens[3];
    u32 highlight;
    // The key expected in the failure list's second entry, with action 1.
    u32 row_failure; // besides {1, 3}; 0 = none
    // Each range gives a selection number with the first and last character it highlights, both
    // counted from 0 and inclusive. In the second string, selection 6 covers characters 0 to 2 and
    // selection 7 covers 4 and 5, so character 3 is never highlighted.
    std::vector<highlight_range> selections;
};

// The auxiliary setting's field holds five characters, in a box 10 pixels wider about the same
// centre, so a value of 10 or more shows whole.
const expected_string STRINGS[] = {
    {30, 9, 40, 5, {0, 0, 0}, YELLOW, 14, {}},
    {70, 9, 60, 6, {24, 0, 0}, YELLOW, 14, {{6, 0, 2}, {7, 4, 5}}},
    {138, 9, 60, 6, {0, 0, 0}, ORANGE, 14, {}},
    {30, 34, 40, 5, {0, 0, 0}, YELLOW, 15, {}},
    {70, 34, 60, 6, {27, 0, 0}, YELLOW, 15, {{8, 0, 2}, {9, 4, 5}}},
    {138, 34, 60, 6, {0, 0, 0}, ORANGE, 15, {}},
    {30, 59, 40, 5, {0, 0, 0}, YELLOW, 5, {}},
    {70, 59, 60, 6, {16, 17, 18}, YELLOW, 5, {{19, 0, 1}, {20, 2, 2}, {21, 3, 5}}},
    {138, 59, 60, 6, {0, 0, 0}, ORANGE, 5, {}},
    {30, 84, 40, 5, {272, 0, 0}, YELLOW, 9, {}},
    {70, 84, 60, 6, {23, 0, 0}, YELLOW, 9, {{4, 0, 2}, {5, 4, 5}}},
    {138, 84, 60, 6, {0, 0, 0}, ORANGE, 9, {}},
    {30, 109, 40, 5, {0, 0, 0}, YELLOW, 17, {}},
    {70, 109, 60, 6, {38, 0, 0}, YELLOW, 17, {{10, 0, 0}, {11, 1, 1}, {12, 2, 2}, {13, 3, 3}}},
    {30, 134, 90, 9, {3, 4, 5}, ORANGE, 0, {}},
    {138, 134, 50, 5, {5, 0, 0}, YELLOW, 0, {}},
    {133, 109, 50, 5, {336, 0, 0}, YELLOW, 0, {{23, 0, 3}}},
};

TEST_F(radio_panel, header_and_element_tree) {
    EXPECT_STREQ(radio->header->name, "Korvan-AIRBUS-FMC-2K-v1s");
    EXPECT_EQ(radio->header->size_x_mm, 140u);
    // Two static pictures and seventeen strings; the index arithmetic of the other string checks
    // relies on this order.
    ASSERT_EQ(radio->elements.size(), 19u);

    auto& root = *reinterpret_cast<static_element*>(radio->element(0)->element);
    EXPECT_EQ(root.header.element_type, u32{ELEMENT_STATIC});
    EXPECT_EQ(root.header.resource_id, 4096);
    EXPECT_EQ(root.header.image_flags, 1u);
    // The root picture has no failure list at all, so no failure key is tied to it, unlike the
    // legends and the strings.
    EXPECT_EQ(root.header.failures, nullptr);
    // Fatal, since the lines below read through the pointer.
    ASSERT_NE(root.picture, nullptr);
    EXPECT_EQ(root.picture->width, 233u);
    EXPECT_EQ(root.picture->height, 185u);

    auto& legends = *reinterpret_cast<static_element*>(radio->element(1)->element);
    EXPECT_EQ(legends.header.resource_id, 5376);
    EXPECT_EQ(legends.header.image_flags, 5u);
    ASSERT_NE(legends.header.failures, nullptr);
    // One entry, key 1 with action 3, then key 0 to close the list. The strings begin their lists
    // with the same entry.
    EXPECT_EQ(legends.header.failures[0].failure_key, 1u);
    EXPECT_EQ(legends.header.failures[0].action, 3u);
    EXPECT_EQ(legends.header.failures[1].failure_key, 0u);
    // The legends are as large as the root picture, so they overlay the whole panel rather than a
    // part of it.
    EXPECT_EQ(legends.picture->width, 233u);
    EXPECT_EQ(legends.picture->height, 185u);
}

TEST_F(radio_panel, seventeen_strings) {
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE("string " + std::to_string(i + 1));
        const expected_string& e = STRINGS[i];
        // Elements 0 and 1 are the pictures, so the first string is element 2 and the last is
        // element 18.
        const string_element& s = string(i + 2);
        EXPECT_EQ(s.header.element_type, u32{ELEMENT_STRING});
        EXPECT_EQ(s.header.position.x, e.x);
        EXPECT_EQ(s.header.position.y, e.y);
        EXPECT_EQ(s.header.image_flags, 6u);
        EXPECT_EQ(s.box_width, e.width);
        EXPECT_EQ(s.box_height, 18u);
        EXPECT_EQ(s.char_count, e.chars);
        // All three slots are compared, so a token left in a slot that should be empty fails as
        // well.
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(s.vars[v].token, e.tokens[v]);
        EXPECT_STREQ(s.font_face, "Courier New");
        EXPECT_EQ(s.font_weight, 400u);
        EXPECT_EQ(s.char_set, 1u);
        EXPECT_EQ(s.placement, 0x25u);
        EXPECT_EQ(s.text_colour, 0x00FF00u);
        EXPECT_EQ(s.background_colour, 0u);
        EXPECT_EQ(s.highlight_colour, e.highlight);
        ASSERT_NE(s.header.failures, nullptr);
        EXPECT_EQ(s.header.failures[0].failure_key, 1u);
        EXPECT_EQ(s.header.failures[0].action, 3u);
        // Index at which the closing entry is expected. The first string's list reads {1, 3}, {14,
        // 1}, 0, so it closes at 2; the last three strings have no row failure and close at 1.
        int next = 1;
        if (e.row_failure != 0) {
            EXPECT_EQ(s.header.failures[1].failure_key, e.row_failure);
            EXPECT_EQ(s.header.failures[1].action, 1u);
            next = 2;
        }
        EXPECT_EQ(s.header.failures[next].failure_key, 0u);
        // A string without selections has a null table, not an empty one, so there is no closing
        // entry to read.
        if (e.selections.empty()) {
            EXPECT_EQ(s.highlight_table, nullptr);
            continue;
        }
        ASSERT_NE(s.highlight_table, nullptr);
        for (std::size_t k = 0; k < e.selections.size(); ++k) {
            EXPECT_EQ(s.highlight_table[k].selection, e.selections[k].selection);
            EXPECT_EQ(s.highlight_table[k].first, e.selections[k].first);
            EXPECT_EQ(s.highlight_table[k].last, e.selections[k].last);
        }
        // Selection 0 closes the table just past the last range: with the three ranges of the
        // eighth string, that is entry 3. Without this check an extra range would go unnoticed.
        EXPECT_EQ(s.highlight_table[e.selections.size()].selection, 0u);
    }
}

// One clickable rectangle in panel pixels, with its cursor number and whether it repeats while the
// button is held.
struct expected_area {
    i32 x, y, w, h, cursor;
    bool repeats;
};

// Names for the repeats column, so that the table reads without bare true and false.
constexpr bool ONCE = false, HELD = true;

// In the order of the gauge's own rectangles, so a moved row fails even if the same areas are all
// present. Areas tile the strings they act on: areas 2 to 5 are four of 15 pixels from x = 70,
// which together span the second string's 60-pixel box.
const expected_area AREAS[] = {
    {5, 10, 23, 15, 5, ONCE},    {70, 10, 15, 18, 2, HELD},   {85, 10, 15, 18, 1, HELD},
    {100, 10, 15, 18, 2, HELD},  {115, 10, 15, 18, 1, HELD},  {205, 10, 23, 15, 5, ONCE},
    {138, 10, 15, 18, 2, HELD},  {153, 10, 15, 18, 1, HELD},  {168, 10, 15, 18, 2, HELD},
    {183, 10, 15, 18, 1, HELD},  {5, 35, 23, 15, 5, ONCE},    {70, 35, 15, 18, 2, HELD},
    {85, 35, 15, 18, 1, HELD},   {100, 35, 15, 18, 2, HELD},  {115, 35, 15, 18, 1, HELD},
    {205, 35, 23, 15, 5, ONCE},  {138, 35, 15, 18, 2, HELD},  {153, 35, 15, 18, 1, HELD},
    {168, 35, 15, 18, 2, HELD},  {183, 35, 15, 18, 1, HELD},  {5, 60, 23, 15, 5, ONCE},
    {80, 60, 10, 18, 1, HELD},   {90, 60, 10, 18, 1, HELD},   {100, 60, 10, 18, 1, HELD},
    {205, 60, 23, 15, 5, ONCE},  {148, 60, 10, 18, 1, HELD},  {158, 60, 10, 18, 1, HELD},
    {168, 60, 10, 18, 1, HELD},  {5, 85, 23, 15, 5, ONCE},    {70, 85, 15, 18, 2, HELD},
    {85, 85, 15, 18, 1, HELD},   {100, 85, 15, 18, 2, HELD},  {115, 85, 15, 18, 1, HELD},
    {205, 85, 23, 15, 5, ONCE},  {138, 85, 15, 18, 2, HELD},  {153, 85, 15, 18, 1, HELD},
    {168, 85, 15, 18, 2, HELD},  {183, 85, 15, 18, 1, HELD},  {5, 110, 23, 15, 5, ONCE},
    {70, 110, 10, 18, 1, HELD},  {80, 110, 10, 18, 1, HELD},  {90, 110, 10, 18, 1, HELD},
    {100, 110, 10, 18, 1, HELD}, {5, 135, 23, 15, 5, ONCE},   {30, 135, 10, 18, 2, HELD},
    {40, 135, 10, 18, 1, HELD},  {60, 135, 10, 18, 2, HELD},  {70, 135, 10, 18, 1, HELD},
    {90, 135, 20, 18, 5, ONCE},  {205, 135, 23, 15, 5, ONCE}, {205, 110, 23, 15, 5, ONCE},
    {138, 110, 20, 18, 2, HELD}, {158, 110, 20, 18, 1, HELD}, {137, 157, 23, 15, 1, HELD},
    {169, 157, 23, 15, 2, HELD}, {105, 157, 23, 15, 5, ONCE}, {41, 157, 23, 15, 5, ONCE},
    {73, 157, 23, 15, 5, ONCE},
};

TEST_F(radio_panel, fifty_eight_mouse_areas_with_help_texts) {
    const mouse_rect* r = radio->rects;
    // Fatal, because every check below indexes the array.
    ASSERT_NE(r, nullptr);
    // The first rectangle is a parent of zero size that only opens the list; the 58 areas follow
    // as its children.
    EXPECT_EQ(r[0].type, u32{MOUSE_REGION});
    EXPECT_EQ(r[0].width, 0);
    EXPECT_EQ(r[0].height, 0);
    for (int i = 0; i < 58; ++i) {
        SCOPED_TRACE("area " + std::to_string(i + 1));
        const expected_area& e = AREAS[i];
        // Skips the parent, so area 1 is r[1] and area 58 is r[58].
        const mouse_rect& m = r[i + 1];
        EXPECT_EQ(m.type, u32{MOUSE_CHILD});
        EXPECT_EQ(m.x, e.x);
        EXPECT_EQ(m.y, e.y);
        EXPECT_EQ(m.width, e.w);
        EXPECT_EQ(m.height, e.h);
        EXPECT_EQ(m.cursor, e.cursor);
        // The two values differ in the single bit 0x00200000, which is set for the areas that
        // repeat.
        EXPECT_EQ(m.flags, e.repeats ? 0x20200000u : 0x20000000u);
        // No area sends an event by number; each has a function of its own to handle the mouse
        // instead, hence the non-null check that follows.
        EXPECT_EQ(m.event_id, 0u);
        EXPECT_NE(m.function, nullptr);
        // The help id must be one the host's table can resolve, so an id without a text fails here
        // instead of giving an empty tip.
        EXPECT_NE(host::help_text(m.help_id), nullptr) << "help id " << m.help_id;
    }
    // The children close at 58 + 1 and the whole list one entry later, so the array holds 61
    // entries and both ends must be present for a reader to stop.
    EXPECT_EQ(r[59].type, u32{MOUSE_END});
    EXPECT_EQ(r[60].type, u32{MOUSE_LIST_END});
}

} // namespace
