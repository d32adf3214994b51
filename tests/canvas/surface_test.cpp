// Surfaces: each creation step, the failures a test can ask for, the pitch, locking, palettes,
// the drawing context and the fill.
#include "platform/surface.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// Gives a description that the device accepts, so a test can spoil or change one thing in it. Any
// `bits` other than 8 gives the 16-bit format with 5-5-5 masks, so callers pass only 8 or 16.
surface_description description(int width, int height, int bits) {
    surface_description d;
    d.flags = SURFACE_DESC_CAPS | SURFACE_DESC_WIDTH | SURFACE_DESC_HEIGHT | SURFACE_DESC_PITCH |
              SURFACE_DESC_PIXEL_FORMAT;
    d.width = width;
    d.height = height;
    // The pitch is the bare row length without rounding: 13 pixels of 16 bits ask for 26 bytes.
    d.pitch = width * bits / 8;
    d.caps = SURFACE_CAPS_OFFSCREEN_PLAIN | SURFACE_CAPS_SYSTEM_MEMORY | SURFACE_CAPS_OWN_DC;
    if (bits == 8)
        d.format = {PIXEL_FORMAT_PALETTE_INDEXED_8 | PIXEL_FORMAT_RGB, 8, 0, 0, 0, 0};
    else
        d.format = {PIXEL_FORMAT_RGB, 16, 0x7C00, 0x03E0, 0x001F, 0};
    return d;
}

struct surface_fixture : testing::Test {
    std::shared_ptr<draw_device> device;
    void SetUp() override {
        // Requests to fail belong to no device, so one left over from elsewhere could strike the
        // set-up calls below.
        surface_fail_clear();
        ASSERT_EQ(draw_device::create(&device), SURFACE_OK);
        // Without a cooperative level `create_surface` answers SURFACE_ERR_INVALID_PARAMS, and
        // `make` would fail in every test.
        ASSERT_EQ(device->set_cooperative_level(nullptr, COOPERATIVE_NORMAL), SURFACE_OK);
    }
    void TearDown() override { surface_fail_clear(); }
    // A failed creation is recorded but does not stop the test, because gtest's ASSERT macros need
    // a function returning void. A caller that cannot go on without the surface checks the pointer
    // itself.
    std::shared_ptr<surface> make(int width, int height, int bits) {
        std::shared_ptr<surface> s;
        EXPECT_EQ(device->create_surface(description(width, height, bits), &s), SURFACE_OK);
        return s;
    }
};

// Each step, asked to fail, gives the asked result once and nothing else; the next call works.
TEST_F(surface_fixture, every_step_fails_once_on_demand) {
    // Made before any failure is asked for, so that the loop's requests meet only the calls under
    // test.
    auto s = make(8, 8, 8);
    std::array<palette_entry, 256> entries{};
    struct step_case {
        surface_step step;
        std::function<surface_result()> call;
    };
    std::shared_ptr<draw_device> other_device;
    std::shared_ptr<surface> other_surface;
    std::shared_ptr<palette> colours;
    surface_lock lock;
    canvas* context = nullptr;
    // The order matters in one place: the palette step must come before the attach step, which
    // uses the palette that the second, successful call left in `colours`.
    const step_case cases[] = {
        {surface_step::create_device, [&] { return draw_device::create(&other_device); }},
        {surface_step::set_cooperative_level,
         [&] { return device->set_cooperative_level(nullptr, COOPERATIVE_NORMAL); }},
        {surface_step::query_device_interface,
         [&] { return device->query_interface(&other_device); }},
        {surface_step::create_surface,
         [&] { return device->create_surface(description(4, 4, 8), &other_surface); }},
        {surface_step::query_surface_interface, [&] { return s->query_interface(&other_surface); }},
        {surface_step::lock,
         [&] {
             surface_result r = s->lock(nullptr, &lock, LOCK_NO_SYSTEM_LOCK);
             // Unlocks only after a successful lock, so the later steps do not find the surface
             // locked.
             if (r == SURFACE_OK) s->unlock();
             return r;
         }},
        {surface_step::create_palette,
         [&] {
             return device->create_palette(PALETTE_8BIT | PALETTE_ALLOW_256, entries, &colours);
         }},
        {surface_step::attach_palette, [&] { return s->set_palette(colours); }},
        {surface_step::get_context,
         [&] {
             surface_result r = s->get_context(&context);
             // Gives the context back at once, as a surface lends only one at a time.
             if (r == SURFACE_OK) s->release_context(context);
             return r;
         }},
    };
    // Raised before each use, so the first step is asked for 0x88760101 and the ninth for
    // 0x88760109. With a code of its own for each step, a result left over from an earlier one
    // cannot pass.
    surface_result code = 0x88760100;
    for (const step_case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        surface_fail_next(c.step, ++code);
        EXPECT_EQ(c.call(), code);
        EXPECT_EQ(c.call(), SURFACE_OK);
    }
}

TEST_F(surface_fixture, failure_asked_for_one_step_leaves_the_others_alone) {
    // With no code given, the failure is SURFACE_ERR_GENERIC. The request is made first and must
    // still be waiting after the surface has been created and queried.
    surface_fail_next(surface_step::get_context);
    auto s = make(8, 8, 8);
    ASSERT_TRUE(s);
    std::shared_ptr<surface> same;
    EXPECT_EQ(s->query_interface(&same), SURFACE_OK);
    // Querying gives another owner of the same surface, not a new one.
    EXPECT_EQ(same, s);
    canvas* context = nullptr;
    EXPECT_EQ(s->get_context(&context), SURFACE_ERR_GENERIC);
    EXPECT_EQ(context, nullptr);
}

// Each case spoils a good description in one way, so the result can be laid to that one change.
TEST_F(surface_fixture, descriptions_that_cannot_be_made_are_refused) {
    struct bad_case {
        const char* what;
        std::function<void(surface_description&)> spoil;
        surface_result expected;
    };
    const bad_case cases[] = {
        {"no pixel format", [](surface_description& d) { d.flags &= ~SURFACE_DESC_PIXEL_FORMAT; },
         SURFACE_ERR_INVALID_PARAMS},
        {"video memory", [](surface_description& d) { d.caps = SURFACE_CAPS_OFFSCREEN_PLAIN; },
         SURFACE_ERR_INVALID_PARAMS},
        {"zero width", [](surface_description& d) { d.width = 0; }, SURFACE_ERR_INVALID_PARAMS},
        {"negative height", [](surface_description& d) { d.height = -4; },
         SURFACE_ERR_INVALID_PARAMS},
        {"24 bits", [](surface_description& d) { d.format.bits_per_pixel = 24; },
         SURFACE_ERR_INVALID_PIXEL_FORMAT},
        {"5-6-5",
         [](surface_description& d) {
             d.format = {PIXEL_FORMAT_RGB, 16, 0xF800, 0x07E0, 0x001F, 0};
         },
         SURFACE_ERR_INVALID_PIXEL_FORMAT},
    };
    for (const bad_case& c : cases) {
        surface_description d = description(16, 16, 8);
        // The 5-6-5 case starts from the 16-bit description, so that the pitch already fits 16
        // bits and only the masks are wrong.
        if (std::string(c.what) == "5-6-5") d = description(16, 16, 16);
        c.spoil(d);
        std::shared_ptr<surface> s;
        EXPECT_EQ(device->create_surface(d, &s), c.expected) << c.what;
        EXPECT_FALSE(s) << c.what;
    }
}

// Makes its own device, because the fixture's already has its cooperative level.
TEST(surface_device, surfaces_need_the_cooperative_level_first) {
    std::shared_ptr<draw_device> device;
    ASSERT_EQ(draw_device::create(&device), SURFACE_OK);
    std::shared_ptr<surface> s;
    EXPECT_EQ(device->create_surface(description(4, 4, 8), &s), SURFACE_ERR_INVALID_PARAMS);
    EXPECT_EQ(device->set_cooperative_level(nullptr, 0x11), SURFACE_ERR_INVALID_PARAMS);
}

// The surface keeps rows of width x bytes per pixel rounded up to 4 bytes, whatever pitch was
// asked for, and its pixels stay where they are after unlocking.
TEST_F(surface_fixture, lock_reports_the_surface_pitch) {
    // `pitch` is the expected result: 255 bytes round up to 256, and 13 pixels of 2 bytes make 26,
    // which rounds up to 28.
    struct pitch_case {
        int width, bits, pitch;
    };
    for (pitch_case c : {pitch_case{256, 8, 256}, {255, 8, 256}, {13, 16, 28}, {256, 16, 512}}) {
        surface_description d = description(c.width, 4, c.bits);
        // Asks for 64 bytes more than a row needs, so a surface that took over the asked pitch
        // would be caught: the 13-pixel row asks for 90 and must get 28.
        d.pitch = c.width * c.bits / 8 + 64;
        std::shared_ptr<surface> s;
        ASSERT_EQ(device->create_surface(d, &s), SURFACE_OK);
        surface_lock lock;
        ASSERT_EQ(s->lock(nullptr, &lock, LOCK_NO_SYSTEM_LOCK), SURFACE_OK);
        EXPECT_EQ(lock.pitch, c.pitch) << c.width << " x " << c.bits;
        // Locks do not nest, so a single unlock ends the lock and the second unlock below is an
        // error.
        EXPECT_EQ(s->lock(nullptr, &lock, LOCK_NO_SYSTEM_LOCK), SURFACE_ERR_SURFACE_BUSY);
        EXPECT_EQ(s->unlock(), SURFACE_OK);
        EXPECT_EQ(s->unlock(), SURFACE_ERR_NOT_LOCKED);
        // Row 1, pixel 1 lies one pitch and one pixel into the memory, at byte 28 + 2 = 30 for the
        // 13-pixel row. Its first byte is 0x34 at both depths, since a 16-bit pixel keeps its low
        // byte first.
        s->store(1, 1, 0x1234 & (c.bits == 8 ? 0xFF : 0xFFFF));
        EXPECT_EQ(lock.pixels[lock.pitch + c.bits / 8], 0x34);
    }
}

TEST_F(surface_fixture, palettes_attach_to_8_bit_surfaces_only) {
    std::array<palette_entry, 256> entries{};
    std::shared_ptr<palette> colours;
    // PALETTE_ALLOW_256 alone is not enough; the 8-bit flag must be there too.
    EXPECT_EQ(device->create_palette(PALETTE_ALLOW_256, entries, &colours),
              SURFACE_ERR_INVALID_PARAMS);
    ASSERT_EQ(device->create_palette(PALETTE_8BIT | PALETTE_ALLOW_256, entries, &colours),
              SURFACE_OK);
    auto s8 = make(4, 4, 8), s16 = make(4, 4, 16);
    EXPECT_EQ(s8->set_palette(colours), SURFACE_OK);
    EXPECT_EQ(s8->attached_palette(), colours.get());
    EXPECT_EQ(s16->set_palette(colours), SURFACE_ERR_INVALID_PIXEL_FORMAT);
}

TEST_F(surface_fixture, one_drawing_context_at_a_time) {
    auto s = make(4, 4, 8);
    canvas *first = nullptr, *second = nullptr;
    ASSERT_EQ(s->get_context(&first), SURFACE_OK);
    EXPECT_EQ(s->get_context(&second), SURFACE_ERR_DC_IN_USE);
    // Releasing null is refused and leaves the lent context out, as the release of `first` on the
    // next line still succeeds.
    EXPECT_EQ(s->release_context(nullptr), SURFACE_ERR_NO_DC);
    EXPECT_EQ(s->release_context(first), SURFACE_OK);
    EXPECT_EQ(s->release_context(first), SURFACE_ERR_NO_DC);
    // Reads through the pointer after its release, so the canvas has to outlive the loan.
    EXPECT_EQ(first->device_caps(CAPS_PIXELS_PER_INCH_Y), 96);
    EXPECT_EQ(first->device_caps(CAPS_BITS_PER_PIXEL), 8);
}

// A surface reports the screen's 96 pixels per inch scaled by the inch scale in force when it was
// made, each way; a later change of scale leaves it as it was.
TEST_F(surface_fixture, pixels_per_inch_follow_the_inch_scale_the_surface_was_made_at) {
    struct made_at {
        inch_scale scale;
        int x, y;
    };
    // The scale multiplies 96 for each axis by itself: 96 x 3.125 = 300, 96 x 0.5 = 48, and a
    // third of 96 is 32.
    const made_at cases[] = {{{1, 1}, 96, 96},
                             {{3.125, 3.125}, 300, 300},
                             {{2, 0.5}, 192, 48},
                             {{1.5, 1.0 / 3}, 144, 32}};
    for (const made_at& c : cases) {
        surface_set_inch_scale(c.scale);
        auto s = make(4, 4, 8);
        // Back to the default before the context is read. This shows that the surface kept its own
        // scale, and it also keeps the setting from reaching later tests, as the fixture does not
        // reset it.
        surface_set_inch_scale({});
        canvas* context = nullptr;
        ASSERT_EQ(s->get_context(&context), SURFACE_OK);
        EXPECT_EQ(context->device_caps(CAPS_PIXELS_PER_INCH_X), c.x) << c.scale.x;
        EXPECT_EQ(context->device_caps(CAPS_PIXELS_PER_INCH_Y), c.y) << c.scale.y;
        // The size in pixels does not follow the inch scale.
        EXPECT_EQ(context->device_caps(CAPS_HORIZONTAL_RESOLUTION), 4);
        EXPECT_EQ(s->release_context(context), SURFACE_OK);
    }
}

// The fill writes the value into the rectangle only, clipped to the surface.
TEST_F(surface_fixture, fill_sets_the_rectangle_clipped_to_the_surface) {
    auto s = make(8, 6, 16);
    // Left, top, right and bottom, with the last two outside the area. Clipped to 8 x 6 this
    // leaves columns 5 to 7 of rows 0 and 1, six pixels.
    rect area{5, -3, 20, 2};
    // A null rectangle means the whole surface, which gives every pixel a known value before the
    // smaller fill.
    EXPECT_EQ(s->fill(nullptr, 0x7FFF, FILL_COLOUR | FILL_WAIT), SURFACE_OK);
    EXPECT_EQ(s->fill(&area, 0x0123, FILL_COLOUR | FILL_WAIT), SURFACE_OK);
    // Refused without FILL_COLOUR, and it must write nothing: a 0 in the area would fail the loop
    // below.
    EXPECT_EQ(s->fill(&area, 0, 0), SURFACE_ERR_INVALID_PARAMS);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(s->load(x, y), (x >= 5 && y < 2) ? 0x0123u : 0x7FFFu) << x << ", " << y;
}

} // namespace
