// The development host against small fixture modules: loading errors, element drawing rules,
// mouse boxes, variable kinds and picture formats.
#include "core/compositor.h"
#include "core/draw.h"
#include "core/panel.h"
#include "core/scenario.h"
#include "fixtures/fixture_bitmap.h"

#include "platform/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using host::gauge_instance;
using host::panel;

// Gives the text of the host_error, or an empty string when the module loads. No expected message
// is found in an empty string, so a load that wrongly succeeds fails the test too.
std::string load_error(panel& p, const std::string& name) {
    try {
        p.load(name);
    } catch (const host::host_error& e) {
        return e.what();
    }
    return "";
}

TEST(HostLoading, RejectsWhatIsNotAGaugeModule) {
    panel p(FIXTURE_SIM);
    // The messages are matched as parts of the error, which may carry more text around them. The
    // sizes come from sizeof, so they follow the structures when those change.
    struct {
        const char* module;
        std::string message;
    } cases[] = {
        {"no_linkage", "no_linkage.gau: not a gauge module (no Linkage)"},
        {"wrong_id", "wrong_id.gau: wrong module id 0x12 (a gauge module has 0x13)"},
        {"missing", "missing.gau: no such gauge module"},
        {"short_linkage", "short_linkage.gau: Linkage is 4 bytes, a gauge module's is " +
                              std::to_string(sizeof(gauge_linkage))},
        {"short_imports", "short_imports.gau: ImportTable is 4 bytes, a gauge module's is " +
                              std::to_string(sizeof(gauge_import_table))},
        {"open_list",
         "open_list.gau: Linkage's gauge list is not closed by 0 (a module holds one gauge)"},
        {"null_install", "null_install.gau: gauge header's install routine is null"},
    };
    for (const auto& c : cases) {
        std::string error = load_error(p, c.module);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.module << ": " << error;
    }
    // One panel took all the failed loads, and none of them may leave a gauge behind.
    EXPECT_TRUE(p.gauges().empty());
}

// A module file cut short is refused before the dynamic loader maps segments past its end.
TEST(HostLoading, RejectsAModuleCutShort) {
    namespace fs = std::filesystem;
    // A simulator folder of its own, with the Gauges folder in which the panel looks for modules,
    // so the cut files do not land among the fixtures.
    const fs::path sim = fs::path(testing::TempDir()) / "cut_short_sim";
    fs::create_directories(sim / "Gauges");
    std::ifstream in(std::string(FIXTURE_SIM) + "/Gauges/elements.gau", std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each cut must be shorter than the real file, and the write below takes up to 4096 bytes out
    // of this string.
    ASSERT_GT(whole.size(), 4096u);
    // The shorter the file, the earlier the check that stops it. 100 bytes hold a whole ELF header
    // but not the table that follows it; 10 bytes do not even hold the header.
    struct {
        std::size_t size;
        const char* message;
    } cases[] = {
        {4096, "reaches past the end of the file (4096 bytes): the file is cut short"}, // 1st page
        {2048, "reaches past the end of the file (2048 bytes): the file is cut short"},
        {100, "its program header table lies past the end of the file (100 bytes)"},
        {10, "cut.gau: not a loadable module"},
    };
    for (const auto& c : cases) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the panel opens it.
        std::ofstream(sim / "Gauges" / "cut.gau", std::ios::binary | std::ios::trunc)
            .write(whole.data(), static_cast<std::streamsize>(c.size));
        panel p(sim.string());
        std::string error = load_error(p, "cut");
        EXPECT_NE(error.find(c.message), std::string::npos) << c.size << " bytes: " << error;
        EXPECT_TRUE(p.gauges().empty());
    }
}

TEST(HostLoading, ReportsBadAndMissingPicturesNamingTheModule) {
    panel p(FIXTURE_SIM);
    gauge_instance& g = p.load("bad_picture");
    // Bad pictures do not stop the load or the install with an exception. They are collected as
    // problems, which the next line takes in the order they were met.
    p.install(g);
    std::vector<std::string> problems = p.take_problems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(
        problems[0].find("bad_picture.gau: picture resource 100: not an 8-bit bitmap (24 bits"),
        std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("bad_picture.gau: picture resource 777 is missing"),
              std::string::npos)
        << problems[1];
    p.frame(); // drawing a gauge without its pictures is no crash
}

// Puts the elements module on a panel and installs it. The tests then change a value or a flag,
// run a frame and read pixels; 0x404040 is what shows where no other element is drawn.
class ElementFixture : public ::testing::Test {
protected:
    // Within the fixture and its tests this member hides the namespace of the same name in
    // expressions such as host.frame(), while host:: still names the namespace.
    panel host{FIXTURE_SIM};
    gauge_instance* gauge = nullptr;
    void SetUp() override {
        gauge = &host.load("elements");
        host.install(*gauge);
        // A fatal failure during SetUp keeps the test body from running, so tests may rely on an
        // install without problems.
        ASSERT_TRUE(host.take_problems().empty());
    }
    std::uint32_t pixel(int x, int y) { return host.compositor().picture(*gauge).at(x, y); }
    element_header* element(int n) { return gauge->element(n)->element; }
};

TEST_F(ElementFixture, IconWithoutTokenShowsTheValueTheGaugeSets) {
    auto* lamp = reinterpret_cast<icon_element*>(element(1));
    // The value is cut towards zero to choose the image: 1.9 gives 1, -0.5 gives 0 and -1.5 gives
    // -1. Below 0, or at 2 and above, there is no image and the background shows.
    struct {
        double value;
        std::uint32_t colour;
    } cases[] = {{-1, 0x404040},   {0, 0xFF0000},    {1, 0x00FF00}, {1.9, 0x00FF00},
                 {-0.5, 0xFF0000}, {-1.5, 0x404040}, {2, 0x404040}};
    for (const auto& c : cases) {
        // Written straight into the element's variable. Having no token, it is not refilled from
        // the variable store, so the value is still there when the frame draws.
        lamp->var.value.real = c.value;
        host.frame();
        EXPECT_EQ(pixel(5, 5), c.colour) << "icon value " << c.value;
    }
}

TEST_F(ElementFixture, HiddenFlagHidesAtTheNextDrawAndClearingShowsAgain) {
    host.frame();
    EXPECT_EQ(pixel(22, 4), 0x0000FFu);
    // Changed in the module's own record without telling the host, so the host must look at the
    // flags anew in each frame.
    element(2)->image_flags |= IMAGE_HIDDEN;
    host.frame();
    EXPECT_EQ(pixel(22, 4), 0x404040u);
    element(2)->image_flags &= ~IMAGE_HIDDEN;
    host.frame();
    EXPECT_EQ(pixel(22, 4), 0x0000FFu);
}

TEST_F(ElementFixture, NeedleWithoutTableTurnsByItsValueInDegrees) {
    // Token 61 drives this needle. Angle 0 points right and angles grow clockwise on the screen,
    // so 90 moves the tip from (28, 20), eight pixels right of the pivot, to (20, 28), eight below
    // it.
    host.vars().set_number(61, 90);
    host.frame();
    EXPECT_DOUBLE_EQ(gauge->element(3)->needle_angle, 90);
    EXPECT_EQ(pixel(20, 28), 0xFFFFFFu); // pointing down from (20, 20)
    EXPECT_EQ(pixel(28, 20), 0x404040u);
    host.vars().set_number(61, 0);
    host.frame();
    EXPECT_EQ(pixel(28, 20), 0xFFFFFFu);
}

TEST_F(ElementFixture, GaugeWithoutMouseRectanglesNeverRegistersThem) {
    EXPECT_EQ(gauge->rects, nullptr);
    EXPECT_FALSE(gauge->mouse_live);
    // Kill empties the host's element list and clears the root's picture pointer, but the gauge
    // instance and the module's header stay valid, which is what lets the install below work.
    host.kill(*gauge);
    EXPECT_TRUE(gauge->elements.empty());
    EXPECT_EQ(reinterpret_cast<static_element*>(gauge->header->elements[0])->picture, nullptr);
    host.install(*gauge); // installs again after a kill
    host.frame();
    EXPECT_EQ(pixel(1, 1), 0x404040u);
}

// Mouse boxes: nesting relative to the innermost open region, edges in and out.
TEST(HostMouse, NestedRegionsPlaceChildrenRelativeToTheirRegion) {
    panel p(FIXTURE_SIM);
    gauge_instance& g = p.load("elements");
    p.install(g);
    // The inner region starts at (20, 11), so its boxes cover x 20 to 49 and x 101 to 130, both
    // with y 11 to 60. Each MOUSE_END closes the innermost open region, so the last box counts
    // from the outer region again and starts at (0, 0).
    mouse_rect rects[] = {
        {.type = MOUSE_REGION, .cursor = CURSOR_NONE, .help_id = 10},
        {.type = MOUSE_REGION, .x = 20, .y = 11, .width = 111, .height = 50, .help_id = 20},
        {.type = MOUSE_CHILD,
         .x = 0,
         .y = 0,
         .width = 30,
         .height = 50,
         .cursor = 5,
         .event_id = 0x10001},
        {.type = MOUSE_CHILD,
         .x = 81,
         .y = 0,
         .width = 30,
         .height = 50,
         .cursor = 5,
         .event_id = 0x10002},
        {.type = MOUSE_END},
        {.type = MOUSE_REGION, .help_id = 30}, // opened and closed only for its help id
        {.type = MOUSE_END},
        {.type = MOUSE_CHILD,
         .x = 0,
         .y = 0,
         .width = 5,
         .height = 5,
         .cursor = 1,
         .event_id = 0x10003},
        {.type = MOUSE_END},
        {.type = MOUSE_LIST_END},
    };
    // The module has no boxes of its own, so the list and the live flag are set by hand where
    // registration would set them. The host reads the array through this pointer, so it must stay
    // in scope while hits are tested.
    g.rects = rects;
    g.mouse_live = true;
    // The points sit on both sides of each edge. Left and top edges belong to a box, right and
    // bottom ones do not: x 20 to 49 hits a box 30 wide, x 50 misses it; y 60 hits, y 61 misses.
    struct {
        int x, y;
        u32 event; // 0: no box
    } cases[] = {
        {20, 11, 0x10001}, {49, 60, 0x10001},  {50, 11, 0},        {19, 11, 0},
        {20, 61, 0},       {101, 11, 0x10002}, {130, 60, 0x10002}, {131, 11, 0},
        {0, 0, 0x10003},   {4, 4, 0x10003},    {5, 4, 0},
    };
    for (const auto& c : cases) {
        host::mouse_hit hit = p.hit_test(g, c.x, c.y);
        EXPECT_EQ(hit.child ? hit.child->event_id : 0u, c.event) << c.x << "," << c.y;
    }
    // Inside the inner region its own id 20 wins, although region 30 comes later in the list. Away
    // from it, region 30 supplies the id ahead of the outer region's 10, even though it has no
    // size and no boxes.
    EXPECT_EQ(p.hit_test(g, 25, 20).help_id, 20u);
    EXPECT_EQ(p.hit_test(g, 200, 200).help_id, 30u);
    g.mouse_live = false; // unregistered: no box acts
    EXPECT_EQ(p.hit_test(g, 20, 11).child, nullptr);
}

TEST(HostMouse, FlagsDecideWhenABoxActs) {
    panel p(FIXTURE_SIM);
    gauge_instance& g = p.load("elements");
    p.install(g);
    // Four boxes side by side, each ten pixels wide, so the x of a press picks the flags: 5 for a
    // click, 15 for click and repeat, 25 for click and drag, 35 for drag alone.
    mouse_rect rects[] = {
        {.type = MOUSE_REGION},
        {.type = MOUSE_CHILD,
         .x = 0,
         .y = 0,
         .width = 10,
         .height = 10,
         .flags = MOUSE_LEFT_CLICK,
         .event_id = 0x10001},
        {.type = MOUSE_CHILD,
         .x = 10,
         .y = 0,
         .width = 10,
         .height = 10,
         .flags = MOUSE_LEFT_CLICK | MOUSE_REPEAT,
         .event_id = 0x10002},
        {.type = MOUSE_CHILD,
         .x = 20,
         .y = 0,
         .width = 10,
         .height = 10,
         .flags = MOUSE_LEFT_CLICK | MOUSE_DRAG,
         .event_id = 0x10003},
        {.type = MOUSE_CHILD,
         .x = 30,
         .y = 0,
         .width = 10,
         .height = 10,
         .flags = MOUSE_DRAG,
         .event_id = 0x10004},
        {.type = MOUSE_END},
        {.type = MOUSE_LIST_END},
    };
    g.rects = rects;
    g.mouse_live = true;
    // Counts over all the events the panel has sent so far. Each box has its own event id, so the
    // counts of one step are not disturbed by the others and nothing needs resetting.
    auto count = [&](u32 id) {
        std::size_t n = 0;
        for (const auto& e : p.events())
            n += e.id == id;
        return n;
    };
    // Once: held for three frames, acts once.
    p.mouse_down(g, 5, 5);
    for (int i = 0; i < 3; ++i)
        p.frame();
    p.mouse_up();
    EXPECT_EQ(count(0x10001), 1u);
    // Repeat: the click and every frame while held.
    p.mouse_down(g, 15, 5);
    for (int i = 0; i < 3; ++i)
        p.frame();
    p.mouse_up();
    p.frame();
    // One event from the click and one from each of the three frames held. The frame after the
    // release adds none.
    EXPECT_EQ(count(0x10002), 4u);
    // Click and drag: the click and each move with the button held.
    p.mouse_down(g, 25, 5);
    p.mouse_move(25, 6);
    p.mouse_move(25, 6); // no movement, no action
    p.mouse_move(26, 8);
    p.mouse_up();
    p.mouse_move(27, 8); // released: nothing
    // One event from the click and one each from the moves to (25, 6) and (26, 8).
    EXPECT_EQ(count(0x10003), 3u);
    // Drag only: a bare click does nothing.
    p.mouse_down(g, 35, 5);
    p.mouse_up();
    EXPECT_EQ(count(0x10004), 0u);
    p.mouse_down(g, 35, 5);
    p.mouse_move(35, 2);
    p.mouse_up();
    EXPECT_EQ(count(0x10004), 1u);
}

TEST(HostVariables, EachTokenKeepsItsKind) {
    host::variable_store vars;
    // The tokens are looked up by kind, not fixed by number, so the test follows the table. An
    // integer token is required, while the text checks are skipped if the table has none.
    const host::token_info* integer = nullptr;
    const host::token_info* text = nullptr;
    for (const auto& info : host::token_table()) {
        if (!integer && info.kind == host::token_kind::integer) integer = &info;
        if (!text && info.kind == host::token_kind::text) text = &info;
    }
    ASSERT_NE(integer, nullptr) << "the token table lists no integer-kind token";
    ASSERT_TRUE(vars.set_number(integer->token, 0x1800));
    module_var var{.token = integer->token};
    var.value.real = 12345.678; // stale bits above the low word must not survive
    ASSERT_TRUE(vars.fill(var));
    EXPECT_EQ(var.value.integer, 0x1800);
    std::uint32_t high;
    // Copies bytes 4 to 7, which on a little-endian machine are the half above the integer. The
    // double stored before had bits set there, so a fill that wrote only four bytes would leave
    // them behind.
    std::memcpy(&high, reinterpret_cast<const unsigned char*>(&var.value) + 4, 4);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(var.kind, static_cast<u32>(host::token_kind::integer));

    // Whole-number values wrap to their low 32 bits; beyond 64 bits (and NaN) they read 0.
    const struct {
        // 4294967297 is 2^32 + 1, so wrapping leaves 1, where clamping would have given
        // 2147483647.
        double value;
        i32 stored;
    } words[] = {{4294967297.0, 1}, {-1, -1}, {1e30, 0}, {-1e300, 0}, {std::nan(""), 0}};
    for (const auto& w : words) {
        ASSERT_TRUE(vars.set_number(integer->token, w.value));
        module_var word{.token = integer->token};
        ASSERT_TRUE(vars.fill(word));
        EXPECT_EQ(word.value.integer, w.stored) << w.value;
    }

    // Token 61 holds a real number, so its fraction must come through where an integer token would
    // lose it.
    ASSERT_TRUE(vars.set_number(61, 123.25));
    module_var real{.token = 61};
    ASSERT_TRUE(vars.fill(real));
    EXPECT_DOUBLE_EQ(real.value.real, 123.25);

    if (text != nullptr) {
        // A text token refuses a number through the return value instead of converting it. The
        // text itself is reached through the variable's storage pointer, not its value.
        EXPECT_FALSE(vars.set_number(text->token, 1));
        ASSERT_TRUE(vars.set_text(text->token, "A-VERY-LONG-IDENTIFIER"));
        module_var t{.token = text->token};
        ASSERT_TRUE(vars.fill(t));
        const char* stored = static_cast<const char*>(t.storage);
        // Fifteen characters remain, which with the closing zero fill 16 bytes.
        EXPECT_EQ(std::string(stored),
                  std::string("A-VERY-LONG-IDE")); // cut to the buffer, terminated
    }
    // A token that is not in the table makes fill return false, so callers have to check the
    // result before they use the value.
    module_var unknown{.token = 999999};
    EXPECT_FALSE(vars.fill(unknown));
}

TEST(HostPictures, FormatsAndPitches) {
    constexpr auto dib = solid_dib<5, 3>(0xFF8040);
    // The pitch is the row's bytes rounded up to a multiple of four, plus the padding of the
    // format. Five pixels of one byte give 8, or 20 with 12 of padding; five of two bytes make 10,
    // so 12, or 16 with 4 of padding.
    struct {
        host::picture_format format;
        u32 pitch;
        u32 bytes_per_pixel;
    } cases[] = {{{1, 0}, 8, 1}, {{1, 12}, 20, 1}, {{2, 0}, 12, 2}, {{2, 4}, 16, 2}};
    for (const auto& c : cases) {
        std::string why;
        auto pic = host::picture_decode(dib.data(), dib.size(), c.format, &why);
        ASSERT_TRUE(pic) << why;
        EXPECT_EQ(pic->record.pitch, c.pitch);
        EXPECT_EQ(pic->record.bytes_per_pixel, c.bytes_per_pixel);
        // The size counts whole rows, padding included, so it is the pitch times three rows and
        // not the width times three.
        EXPECT_EQ(pic->record.size, c.pitch * 3);
        EXPECT_EQ(pic->record.width, 5u);
        EXPECT_EQ(pic->record.height, 3u);
        // 16-bit pictures keep five bits a channel.
        EXPECT_EQ(pic->rgb(4, 2), c.bytes_per_pixel == 1 ? 0xFF8040u : 0xFF8442u);
    }
    std::string why;
    // The length passed in is smaller than the bitmap needs, so the decoder must go by it and not
    // by the sizes the bitmap states. An empty result marks the failure, and the reason is left in
    // the string.
    EXPECT_FALSE(host::picture_decode(dib.data(), 100, {}, &why));
    EXPECT_EQ(why, "bitmap data cut short");
    EXPECT_FALSE(host::picture_decode(dib.data(), 20, {}, &why));
}

namespace {

// A canvas whose every pixel differs from its neighbours, none of them black.
host::image patterned(int w, int h) {
    // One step right adds 0x30001 and one step down 0x500, and the base keeps (0, 0) from being
    // black. At 36 by 8, the size used below, the largest value is 0x6A2424, which still fits in
    // 24 bits.
    host::image canvas(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            canvas.at(x, y) = 0x010101u + static_cast<std::uint32_t>(x * 0x30000 + y * 0x500 + x);
    return canvas;
}

} // namespace

// A picture a gauge writes into (a display's surface) gives the colours of its pixels as they are
// now, whichever rows changed since the colours were last made.
TEST(HostPictures, ColoursFollowThePixelsAGaugeWrites) {
    constexpr auto dib = solid_dib<5, 3>(0xFF8040);
    for (const host::picture_format format :
         {host::picture_format{1, 12}, host::picture_format{2, 4}}) {
        std::string why;
        auto pic = host::picture_decode(dib.data(), dib.size(), format, &why);
        ASSERT_TRUE(pic) << why;
        // Gives index 7 a colour of its own, so writing a 7 into an 8-bit picture changes what
        // shows. In a 16-bit picture the same bytes make up the colour 0x0707 directly.
        pic->palette[7] = 0x123456;
        // The colours lie row after row at the picture's width, without the pitch padding, so
        // index 14 is 2 * 5 + 4, the pixel at (4, 2).
        const std::uint32_t* colours = pic->current_colours();
        EXPECT_EQ(colours[14], pic->rgb(4, 2));
        for (u32 row : {1u, 2u}) { // one row changed, then another
            for (u32 i = 0; i < pic->record.bytes_per_pixel; ++i)
                pic->pixels[row * pic->record.pitch + 3 * pic->record.bytes_per_pixel + i] = 7;
            // Asked for again after each write, since this call is what brings the colours up to
            // date. All three rows are compared, so both a changed row that was missed and an
            // unchanged one that was spoiled would show.
            colours = pic->current_colours();
            for (u32 y = 0; y < 3; ++y)
                for (u32 x = 0; x < 5; ++x)
                    EXPECT_EQ(colours[y * 5 + x], pic->rgb(x, y)) << x << "," << y;
        }
        // (3, 2) was written and (4, 2) was not. If they were equal, the comparisons above could
        // pass without any change having taken place.
        EXPECT_NE(pic->rgb(3, 2), pic->rgb(4, 2));
    }
}

// A picture a gauge writes into, laid on a canvas frame after frame as its pixels change: what
// its pixels show now in every row (rows of one colour, black or not; pieces of a row changed),
// black see-through unless laid opaque, with one black palette entry, two or none, at places
// across the canvas's edges.
TEST(HostPictures, LaidAsThePixelsAGaugeWritesAreNow) {
    constexpr u32 W = 40, H = 6; // rows of two whole pieces of sixteen pixels and a part
    // The palette index of each pixel in frames 0, 1 and 2.
    auto index = [](int frame, u32 x, u32 y) -> std::uint8_t {
        // 7 is odd, so any sixteen neighbours in a row take all sixteen indexes once, and black
        // pixels lie among coloured ones wherever the palette has a black entry.
        const auto first = static_cast<std::uint8_t>((x * 7 + y * 3) % 16);
        // Changes three pixels inside the second piece of row 1 and leaves the rest of that row as
        // it was.
        if (frame == 1 && y == 1 && x >= 17 && x < 20) return 5;
        // Makes three whole rows one colour each. Index 0 is black in most of the cases, 9 only
        // with two black entries and 4 in none, so the same rows are see-through or solid
        // depending on the case.
        if (frame == 1 && y >= 2 && y <= 4) return y == 2 ? 0 : y == 3 ? 4 : 9;
        // Apart from the lines here, frame 2 goes back to the first pattern, so rows that were one
        // colour become mixed again. In this row the last pixel differs as well, in the short
        // piece at the end.
        if (frame == 2 && y == 2 && x == 39) return 3;
        // Nearly one colour: a check that skipped the first pixel would take the row for solid.
        if (frame == 2 && y == 3) return x == 0 ? 0 : 4;
        // The first and last pieces of the row become index 0 while the middle one keeps its
        // mixture.
        if (frame == 2 && y == 0 && (x < 16 || x >= 32)) return 0;
        return first;
    };
    // Rows of 40 pixels need 40 or 80 bytes, so the pitches cover rows with padding and, at 40,
    // rows without any.
    const struct {
        u32 bytes_per_pixel, pitch;
        int black_entries;
    } cases[] = {{1, 44, 1}, {1, 40, 2}, {1, 48, 0}, {2, 84, 1}};
    for (const auto& c : cases) {
        host::picture pic;
        pic.record.bytes_per_pixel = c.bytes_per_pixel;
        pic.record.width = W, pic.record.height = H, pic.record.pitch = c.pitch;
        // The frames write pixels only, so the padding at the end of each row keeps this value
        // throughout.
        pic.pixels.assign(c.pitch * H, 0xEE);
        // The 0x0800 keeps the middle channel at 8 or more, so no entry is black, even when cut to
        // five bits a channel, until the lines below make it so.
        for (u32 k = 0; k < 16; ++k)
            pic.palette[k] = 0x0F0000u * k + 0x30u * (16 - k) + 0x0800u;
        if (c.black_entries >= 1) pic.palette[0] = 0;
        if (c.black_entries >= 2) pic.palette[9] = 0;
        const host::image background = patterned(36, 8);
        // The picture is kept from frame to frame and only its bytes are rewritten, so anything
        // blit remembers about the rows of the frame before must be noticed as out of date.
        for (int frame = 0; frame < 3; ++frame) {
            for (u32 y = 0; y < H; ++y)
                for (u32 x = 0; x < W; ++x) {
                    const std::uint8_t k = index(frame, x, y);
                    std::uint8_t* at = pic.pixels.data() + y * c.pitch + x * c.bytes_per_pixel;
                    if (c.bytes_per_pixel == 1) {
                        *at = k;
                        continue;
                    }
                    // A 16-bit pixel holds the colour itself, so the palette is applied here, on
                    // writing, and black becomes the value 0.
                    const std::uint16_t v = host::rgb_to_555(pic.palette[k]);
                    std::memcpy(at, &v, 2);
                }
            // On a canvas of 36 by 8 the picture of 40 by 6 is cut at the right by the first
            // place, at the left and top by the second, at the right and bottom by the third. The
            // last starts at column 20, in the middle of a piece of sixteen.
            const int places[][2] = {{0, 0}, {-5, -2}, {7, 3}, {-20, 1}};
            for (const auto& [x0, y0] : places)
                for (const bool opaque : {false, true}) {
                    // Both start as the same background. One goes through blit, the other is built
                    // pixel by pixel from rgb() below, the plain rule that blit has to match.
                    host::image drawn = background, expected = background;
                    host::blit(drawn, pic, x0, y0, opaque);
                    for (int y = 0; y < expected.height; ++y)
                        for (int x = 0; x < expected.width; ++x) {
                            const int u = x - x0, v = y - y0;
                            if (u < 0 || v < 0 || u >= static_cast<int>(W) ||
                                v >= static_cast<int>(H))
                                continue;
                            const std::uint32_t colour =
                                pic.rgb(static_cast<u32>(u), static_cast<u32>(v));
                            // Black pixels are skipped unless the picture is laid opaque, so the
                            // background stays where they would fall.
                            if (opaque || colour != 0) expected.at(x, y) = colour;
                        }
                    // Wrong pixels are counted so that a failing case gives one message, not one
                    // for each pixel.
                    int wrong = 0;
                    for (std::size_t i = 0; i < drawn.pixels.size(); ++i)
                        wrong += drawn.pixels[i] != expected.pixels[i];
                    EXPECT_EQ(wrong, 0) << c.bytes_per_pixel << " bytes a pixel, "
                                        << c.black_entries << " black entries, frame " << frame
                                        << ", at " << x0 << ", " << y0 << (opaque ? " opaque" : "");
                }
        }
    }
}

// A picture scaled for a display drawn at a window's size: nearest pixel in both directions, in
// its own format and padding, the bottom row (a CRT display's colour strip) one row only.
TEST(HostPictures, ScaledByNearestPixelKeepingTheBottomRowOne) {
    constexpr auto dib = solid_dib<4, 3>(0x102030);
    for (const host::picture_format format :
         {host::picture_format{1, 0}, host::picture_format{2, 4}}) {
        std::string why;
        auto source = host::picture_decode(dib.data(), dib.size(), format, &why);
        ASSERT_TRUE(source) << why;
        const u32 bpp = source->record.bytes_per_pixel;
        // Each pixel its own value: row y, column x.
        for (u32 y = 0; y < 3; ++y)
            for (u32 x = 0; x < 4; ++x)
                for (u32 i = 0; i < bpp; ++i)
                    source->pixels[y * source->record.pitch + x * bpp + i] =
                        static_cast<std::uint8_t>(16 * y + x);
        // The rows above the bottom one are spread over all target rows but the last, rounding
        // down. For height 12, target row y takes y * 2 / 11, so rows 0 to 5 take 0 and rows 6 to
        // 10 take 1, then row 11 takes the bottom row 2. Columns use the full width: for 3, x * 4
        // / 3 gives 0, 1, 2.
        const struct {
            u32 width, height;
            std::vector<u32> rows, columns; // the source row and column of each
        } cases[] = {
            {8, 7, {0, 0, 0, 1, 1, 1, 2}, {0, 0, 1, 1, 2, 2, 3, 3}},
            {2, 2, {0, 2}, {0, 2}},
            {4, 1, {2}, {0, 1, 2, 3}},
            {3, 12, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2}, {0, 1, 2}},
        };
        for (const auto& c : cases) {
            auto scaled = host::picture_scaled(*source, c.width, c.height, format);
            ASSERT_EQ(scaled->record.width, c.width);
            ASSERT_EQ(scaled->record.height, c.height);
            // The pitch is worked out anew from the target width: 3 pixels of two bytes are 6,
            // rounded up to 8, plus 4 of padding make 12.
            EXPECT_EQ(scaled->record.pitch, ((c.width * bpp + 3) & ~3u) + format.pitch_padding);
            // The record must point at the scaled picture's own pixels, not at those of the
            // source.
            EXPECT_EQ(scaled->record.pixels, scaled->pixels.data());
            EXPECT_EQ(scaled->record.bytes_per_pixel, bpp);
            for (u32 y = 0; y < c.height; ++y)
                for (u32 x = 0; x < c.width; ++x)
                    EXPECT_EQ(scaled->pixels[y * scaled->record.pitch + x * bpp],
                              16 * c.rows[y] + c.columns[x])
                        << c.width << "x" << c.height << " at " << x << "," << y;
        }
    }
}

TEST(Scenario, SplitsQuotesAndComments) {
    // A # within quotes is text, while the one after the closing quote starts a comment.
    // Backslashes keep the inner quotes from ending the argument, so five arguments remain.
    auto args = host::scenario_split("  expect text g 4 \"a \\\"b\\\" # c\" # comment");
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[4].text, "a \"b\" # c");
    EXPECT_TRUE(args[4].quoted);
    EXPECT_FALSE(args[0].quoted);
    EXPECT_TRUE(host::scenario_split("# only a comment").empty());
    EXPECT_THROW(host::scenario_split("set 47 \"ABC"), host::scenario_error);
}

TEST(Scenario, FailuresNameTheLine) {
    panel p(FIXTURE_SIM);
    struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"gauge elements\nframe x\n", "t.scn:2: bad frame count 'x'"},
        {"\n\nexpect event 65896\n",
         "t.scn:3: expected event 65896; sent since the last event expectation: none"},
        {"gauge elements\nexpect text elements 9 \"x\"\n", "t.scn:2: elements has no element 9"},
        {"gauge elements\nexpect icon elements 0 1\n", "t.scn:2: element 0 is not an icon"},
        {"gauge elements\nexpect offset elements 0 0 0\n",
         "t.scn:2: element 0 is not a slider, moving picture or sprite"},
        {"gauge elements\nexpect needle elements 0 90\n", "t.scn:2: element 0 is not a needle"},
        {"set 61 \"fast\"\n", "t.scn:1: token 61 holds a number, not text"},
        {"click nowhere 1 2\n", "t.scn:1: no gauge nowhere on the panel"},
        {"gauge elements at 1\n", "t.scn:1: usage: gauge NAME [at X Y] [width W]"},
    };
    for (const auto& c : cases) {
        // A failing script does not throw out of this call; the outcome and the message come back
        // in the result.
        host::scenario_result r = host::scenario_run_text(p, c.text, "t.scn", "");
        EXPECT_FALSE(r.ok) << c.text;
        // Searching backwards from position 0 can only match at the start, so the message must
        // begin with the file name and line.
        EXPECT_EQ(r.message.rfind(c.message, 0), 0u) << r.message;
        // A script that fails leaves the gauges it loaded on the panel. They are taken off because
        // the next script uses the same panel and loads its own.
        while (!p.gauges().empty())
            p.unload(*p.gauges().back());
    }
}

} // namespace

namespace {

TEST(HostVariables, PositionIsReadThroughFixedPointWords) {
    host::variable_store vars;
    // Token 71 is held in units of 1/2^32 and token 72 in units of 1/2^16; the larger value of 72
    // would not fit in 64 bits with 32 of them for the fraction. For -1.5 the word is -1.5 * 2^32,
    // which equals -(3 * 2^31), in two's complement.
    struct {
        u32 token;
        double value;
        std::uint64_t word;
    } cases[] = {
        {71, 5447686.0, 5447686ull << 32},
        {71, -1.5, static_cast<std::uint64_t>(-(3ll << 31))},
        {72, 1964898463346.0, 1964898463346ull << 16},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(vars.set_number(c.token, c.value));
        module_var var{.token = c.token};
        ASSERT_TRUE(vars.fill(var));
        // The fixed-point word is reached through the storage pointer, while the variable's value
        // still gives the same position as a plain double.
        std::uint64_t word;
        std::memcpy(&word, var.storage, 8);
        EXPECT_EQ(word, c.word) << c.token << " " << c.value;
        EXPECT_DOUBLE_EQ(var.value.real, c.value);
    }
}

} // namespace

namespace {

// The window waits before a held stepping box repeats; scenarios repeat every frame.
TEST(HostMouse, RepeatWaitsTheDelayAfterTheClick) {
    panel p(FIXTURE_SIM);
    gauge_instance& g = p.load("elements");
    p.install(g);
    mouse_rect rects[] = {
        {.type = MOUSE_REGION},
        {.type = MOUSE_CHILD,
         .x = 0,
         .y = 0,
         .width = 10,
         .height = 10,
         .flags = MOUSE_LEFT_CLICK | MOUSE_REPEAT,
         .event_id = 0x10002},
        {.type = MOUSE_END},
        {.type = MOUSE_LIST_END},
    };
    g.rects = rects;
    g.mouse_live = true;
    // The click always sends one event, and each held frame beyond the delay sends another. With a
    // delay of 6, holding for 6 frames gives 1, for 7 gives 2 and for 9 gives 1 + 3 = 4; with no
    // delay, 2 frames give 3.
    struct {
        int delay, held_frames;
        std::size_t events;
    } cases[] = {{0, 2, 3}, {6, 2, 1}, {6, 6, 1}, {6, 7, 2}, {6, 9, 4}};
    for (const auto& c : cases) {
        p.repeat_delay_frames = c.delay;
        // Events pile up over the cases on one panel, so only the difference is compared.
        std::size_t before = p.events().size();
        p.mouse_down(g, 5, 5);
        for (int i = 0; i < c.held_frames; ++i)
            p.frame();
        p.mouse_up();
        p.frame();
        EXPECT_EQ(p.events().size() - before, c.events)
            << "delay " << c.delay << ", held " << c.held_frames;
    }
}

} // namespace
