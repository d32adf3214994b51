// The engine display as the host reads it: its header, its root and its 16 children field by
// field (drawing options, failure records, string colours, fonts and placement, needle host
// options and calibration tables never show in a scenario), and no mouse rectangles.
#include "core/compositor.h"
#include "core/panel.h"
#include "element_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using host::gauge_instance;
using host::panel;

// Builds a new panel for each test, loads the gauge and installs it, so the checks see the records
// as they stand before any frame runs. SetUp stops the test if the host reported a problem or the
// tree does not hold 17 elements, which lets the tests index 0 to 16 without checking again. An
// element is first read through its common header and then cast to the record of its type: 0 is
// the root picture, 1 to 10 are strings, 11 to 14 needles, 15 and 16 icons.
class eicas_display_records : public testing::Test {
protected:
    panel host{PANEL_SIM};
    gauge_instance* gauge = nullptr;
    void SetUp() override {
        gauge = &host.load("eicas_display");
        host.install(*gauge);
        ASSERT_TRUE(host.take_problems().empty());
        ASSERT_EQ(gauge->elements.size(), 17u);
    }
    // Goes from the host's instance to the record in the module. Valid once install has filled
    // gauge->elements.
    element_header& element(int n) { return *gauge->element(n)->element; }
};

TEST_F(eicas_display_records, header_root_and_no_mouse_list) {
    EXPECT_EQ(gauge->header->version, GAUGE_HEADER_VERSION);
    EXPECT_STREQ(gauge->header->name, "Korvan-A320-EICAS-2K-v1s");
    EXPECT_EQ(gauge->header->size_x_mm, 100u);
    EXPECT_EQ(gauge->rects, nullptr);
    // The cast works because the concrete records begin with the same element_header.
    auto& root = reinterpret_cast<static_element&>(element(0));
    EXPECT_EQ(root.header.element_type, u32{ELEMENT_STATIC});
    EXPECT_EQ(root.header.resource_id, 4096);
    EXPECT_EQ(root.header.position.x, 0);
    EXPECT_EQ(root.header.position.y, 0);
    EXPECT_EQ(root.header.image_flags, 0x5u);
    EXPECT_EQ(root.header.failures, nullptr);
    // Stops the test here, since the next two lines read through the pointer.
    ASSERT_NE(root.picture, nullptr);
    EXPECT_EQ(root.picture->width, 266u);
    EXPECT_EQ(root.picture->height, 249u);
}

// One row shape serves three element types, so a field that a type lacks is 0 in its row and is
// not compared.
struct child_row {
    u32 type;
    i32 picture;
    i32 x, y;
    // Slots left out of a row are 0. {136} therefore also demands token 0 in the second and third
    // slot of a string.
    u32 tokens[3];
    u32 flags;
    u32 count; // icon pictures; string characters
    u32 box_width, box_height;
};

// Elements 1 .. 16 in drawing order.
const child_row children[] = {
    {ELEMENT_STRING, -1, 33, 37, {136}, 6, 3, 33, 14},
    {ELEMENT_STRING, -1, 113, 37, {171}, 6, 3, 33, 14},
    {ELEMENT_STRING, -1, 34, 87, {144}, 6, 3, 33, 14},
    {ELEMENT_STRING, -1, 114, 87, {179}, 6, 3, 33, 14},
    {ELEMENT_STRING, -1, 29, 115, {135}, 6, 3, 33, 14},
    {ELEMENT_STRING, -1, 118, 115, {170}, 6, 3, 33, 14},
    {ELEMENT_STRING, -1, 28, 141, {138}, 6, 3, 33, 14},
    {ELEMENT_STRING, -1, 117, 141, {173}, 6, 3, 33, 14},
    {ELEMENT_STRING, -1, 180, 29, {136}, 6, 5, 50, 35},
    {ELEMENT_STRING, -1, 198, 71, {303, 304, 305}, 6, 5, 45, 16},
    {ELEMENT_NEEDLE, 8192, 50, 36, {136}, 7, 0, 0, 0},
    {ELEMENT_NEEDLE, 8192, 130, 36, {171}, 7, 0, 0, 0},
    {ELEMENT_NEEDLE, 8192, 48, 86, {144}, 7, 0, 0, 0},
    {ELEMENT_NEEDLE, 8192, 128, 86, {179}, 7, 0, 0, 0},
    {ELEMENT_ICON, 12288, 177, 205, {323}, 6, 2, 0, 0},
    {ELEMENT_ICON, 16384, 176, 102, {328}, 6, 5, 0, 0},
};

TEST_F(eicas_display_records, children_in_drawing_order) {
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE("element " + std::to_string(n));
        const child_row& c = children[n - 1];
        element_header& e = element(n);
        EXPECT_EQ(e.element_type, c.type);
        EXPECT_EQ(e.resource_id, c.picture);
        EXPECT_EQ(e.position.x, c.x);
        EXPECT_EQ(e.position.y, c.y);
        EXPECT_EQ(e.pivot.x, 0);
        EXPECT_EQ(e.pivot.y, 0);
        EXPECT_EQ(e.image_flags, c.flags);
        EXPECT_EQ(e.children, nullptr);
        EXPECT_EQ(e.zero_52, 0u);
        expect_failure_record(e, 1, 3);
        if (c.type == ELEMENT_STRING) {
            auto& s = reinterpret_cast<string_element&>(e);
            for (int v = 0; v < 3; ++v)
                EXPECT_EQ(s.vars[v].token, c.tokens[v]);
            EXPECT_NE(s.callback, nullptr);
            EXPECT_EQ(s.char_count, c.count);
            EXPECT_EQ(s.box_width, c.box_width);
            EXPECT_EQ(s.box_height, c.box_height);
            expect_string_look(s, {0x00008000, 0, 0x005C5C5C, "Courier New Bold", 0x25});
            EXPECT_EQ(s.highlight_table, nullptr);
        }
        if (c.type == ELEMENT_NEEDLE) {
            auto& needle = reinterpret_cast<needle_element&>(e);
            EXPECT_EQ(needle.var.token, c.tokens[0]);
            EXPECT_NE(needle.callback, nullptr);
            EXPECT_EQ(needle.host_option_1, 0u);
            EXPECT_EQ(needle.host_option_2, 0u);
            EXPECT_EQ(needle.host_option_3, 6u);
            EXPECT_EQ(needle.point_count, 3u);
            EXPECT_NE(needle.calibration, nullptr);
        }
        if (c.type == ELEMENT_ICON) {
            auto& icon = reinterpret_cast<icon_element&>(e);
            EXPECT_EQ(icon.var.token, c.tokens[0]);
            EXPECT_EQ(icon.picture_count, c.count);
            // The parking brake shows its variable's value; the flap picture has a callback.
            EXPECT_EQ(icon.callback != nullptr, n == 16);
        }
    }
}

// Each needle's own table: dial point and raw value of its three points.
TEST_F(eicas_display_records, needle_calibration_tables) {
    struct point {
        i32 x, y;
        double value;
    };
    // Row k belongs to element 11 + k. The second and fourth rows are the first and third moved 80
    // to the right with the same y and values, for example 27 + 80 = 107 and 72 + 80 = 152, just
    // as the needles' positions differ by 80.
    const point tables[4][3] = {
        {{27, 52, 0}, {33, 15, 8192}, {80, 31, 17365}},
        {{107, 52, 0}, {113, 15, 8192}, {160, 31, 17365}},
        {{29, 101, 0}, {36, 66, 10000}, {72, 71, 20000}},
        {{109, 101, 0}, {116, 66, 10000}, {152, 71, 20000}},
    };
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("element " + std::to_string(11 + k));
        // Nothing here checks the type again: the cast relies on elements 11 to 14 being needles,
        // as the rows of children state.
        auto& needle = reinterpret_cast<needle_element&>(element(11 + k));
        ASSERT_NE(needle.calibration, nullptr);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(needle.calibration[i].x, tables[k][i].x);
            EXPECT_EQ(needle.calibration[i].y, tables[k][i].y);
            // Exact comparison is fine for doubles here, as whole numbers of this size are held
            // without rounding.
            EXPECT_EQ(needle.calibration[i].value, tables[k][i].value);
        }
    }
    // No two needles share a table: the host writes the angles into each.
    for (int a = 11; a <= 14; ++a)
        for (int b = a + 1; b <= 14; ++b)
            EXPECT_NE(reinterpret_cast<needle_element&>(element(a)).calibration,
                      reinterpret_cast<needle_element&>(element(b)).calibration);
}

// The green digits' pixels inside a box of the picture: their bounding box (left, top, right,
// bottom; right and bottom outside) and their count.
struct ink {
    int left = 1 << 20, top = 1 << 20, right = 0, bottom = 0, pixels = 0;
};
ink green_ink(const host::image& picture, int left, int top, int right, int bottom) {
    ink found;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::uint32_t c = picture.at(x, y);
            if (((c >> 8) & 0xFF) < 0x40 || ((c >> 16) & 0xFF) > 0x30 || (c & 0xFF) > 0x30)
                continue;
            found.left = std::min(found.left, x), found.top = std::min(found.top, y);
            found.right = std::max(found.right, x + 1),
            found.bottom = std::max(found.bottom, y + 1);
            ++found.pixels;
        }
    return found;
}

// With its pictures at twice their size (a window of its own), the display is drawn at that size
// from its elements: places, string boxes and needle scales twice as large, the digits in a font
// twice as tall, the needle at the same angle; loaded at other sizes in between it comes back to
// the same picture (the records are scaled once per load), and at its own size to the first.
TEST_F(eicas_display_records, drawn_at_the_scale_of_its_pictures) {
    constexpr u32 N1_1 = 136;
    ASSERT_TRUE(host.vars().set_number(N1_1, 8192)); // 50 %: the needle at its middle point
    auto drawn = [&](int width, int height) {
        host.scale_pictures(*gauge, width, height);
        host.vars().set_number(N1_1, 8192);
        host.frame();
        return host.compositor().compose_gauge(*gauge);
    };
    const host::image own = drawn(0, 0);
    ASSERT_EQ(own.width, 266);
    const host::image twice = drawn(532, 498);
    ASSERT_EQ(twice.width, 532);
    ASSERT_EQ(twice.height, 498);
    auto& digits = reinterpret_cast<string_element&>(element(1));
    EXPECT_EQ(digits.header.position.x, 66);
    EXPECT_EQ(digits.header.position.y, 74);
    EXPECT_EQ(digits.box_width, 66u);
    EXPECT_EQ(digits.box_height, 28u);
    auto& needle = reinterpret_cast<needle_element&>(element(11));
    EXPECT_EQ(needle.header.position.x, 100);
    EXPECT_EQ(needle.header.position.y, 72);
    EXPECT_EQ(needle.calibration[1].x, 66);
    EXPECT_EQ(needle.calibration[1].y, 30);
    EXPECT_TRUE(host.take_problems().empty());

    const ink small = green_ink(own, 33, 37, 66, 51);
    const ink large = green_ink(twice, 66, 74, 132, 102);
    ASSERT_GT(small.pixels, 10) << "no digits in the N1 box at its own size";
    EXPECT_NEAR(large.bottom - large.top, 2 * (small.bottom - small.top), 2)
        << "digits " << small.bottom - small.top << " rows tall at 266, "
        << large.bottom - large.top << " at 532";
    EXPECT_NEAR(large.right - large.left, 2 * (small.right - small.left), 3);
    EXPECT_GT(large.pixels, 3 * small.pixels);
    // The needle towards its middle point, (33, 15) at its own size: white at the same places
    // along it, twice as far out.
    for (int step = 4; step <= 14; step += 5) {
        const int x = 50 + (33 - 50) * step / 21, y = 36 + (15 - 36) * step / 21;
        EXPECT_GT(own.at(x, y) & 0xFF, 0xC0u) << x << "," << y;
        EXPECT_GT(twice.at(2 * x, 2 * y) & 0xFF, 0xC0u) << 2 * x << "," << 2 * y;
    }

    drawn(399, 373);
    EXPECT_EQ(drawn(532, 498).pixels, twice.pixels);
    EXPECT_EQ(drawn(0, 0).pixels, own.pixels);
    EXPECT_EQ(reinterpret_cast<string_element&>(element(1)).box_width, 33u);
}

} // namespace
