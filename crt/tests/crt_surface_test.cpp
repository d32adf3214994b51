// The CRT runtime against fake host pictures: a fake module with picture 4096 as its resource,
// the icon's two picture records and the background's, message boxes and the error log caught.
#include "crt/crt_surface.h"
#include "crt_fixture_pictures.h"

#include "platform/message.h"
#include "platform/module.h"
#include "platform/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace crt_fixture;
namespace fs = std::filesystem;

// One message box as the sink in SetUp receives it; `boxes` keeps them in the order shown, so a
// test can check which failure was reported first.
struct box_shown {
    std::string text, caption;
    unsigned flags;
};

// A host picture record with its pixels.
struct fake_picture {
    // `record.pixels` points into this struct's own vector, so a copy of a fake_picture would
    // still have its record pointing at the original's bytes.
    picture_record record{};
    std::vector<std::uint8_t> pixels;

    // `pitch` is in bytes and may exceed the width times the bytes per pixel; the rest of each row
    // is padding. A one-byte picture with pitch SIZE + 8 ends every row with 8 padding bytes.
    void make(u32 bytes_per_pixel, u32 pitch, std::uint8_t fill) {
        record.bytes_per_pixel = bytes_per_pixel;
        record.width = SIZE;
        record.height = SIZE;
        record.pitch = pitch;
        record.size = pitch * SIZE;
        pixels.assign(record.size, fill);
        // Taken after the assign, which may move the vector's storage. Calling make again
        // therefore also renews the pointer in the record.
        record.pixels = pixels.data();
    }
    // Steps by the record's pitch, so padding is counted. The index into the row is in bytes: at
    // two bytes a pixel, pixel 1 is at [2] and [3].
    std::uint8_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * record.pitch; }
};

// Owns everything the surface points to: `crt` refers to the gauge, background and icon, the icon
// to the slots, and the slots to the picture records. The tests change these in place and then
// call the surface functions.
struct crt_fixture_test : testing::Test {
    std::vector<unsigned char> picture_4096 = background_dib();
    platform::resource_entry resources[1] = {{"BITMAP", 4096, nullptr, 0}};
    module_handle module = 0;
    gauge_header gauge{};
    static_element background{};
    icon_element icon{};
    icon_picture_slot slots[2]{};
    fake_picture background_picture, picture0, picture1;
    crt_surface crt;
    std::vector<box_shown> boxes;
    fs::path folder;

    void SetUp() override {
        // The armed failures belong to the platform layer, not to the fixture, so one left over
        // from an earlier test would strike in this one.
        platform::surface_fail_clear();
        // The process id and the test's name keep the log files of tests running side by side
        // apart.
        folder = fs::temp_directory_path() /
                 ("crt_test_" + std::to_string(::getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder / "Gauges");
        platform::path_set_base(folder.string());
        // The sink captures this fixture, so TearDown must take it away before the fixture is
        // destroyed.
        platform::message_set_sink(
            [this](const std::string& text, const std::string& caption, unsigned flags) {
                boxes.push_back({text, caption, flags});
            });
        resources[0].data = picture_4096.data();
        resources[0].size = picture_4096.size();
        module = platform::module_register(&picture_4096, resources, 1);
        gauge.name = "Vitrel.PFD";
        gauge.instance = module;
        use_pictures(1, SIZE, SIZE);
        crt.gauge = &gauge;
        crt.background = &background;
        crt.icon = &icon;
    }
    // The surface is released first, while the module and the pictures it was made from still
    // exist. `module` is whatever registration the test made last, so a test that registers anew
    // must store the handle here.
    void TearDown() override {
        surface_release(crt);
        platform::message_set_sink(nullptr);
        platform::module_unregister(module);
        platform::surface_fail_clear();
        fs::remove_all(folder);
    }

    // Host pictures of the given format; the background holds the strip in its bottom row.
    void use_pictures(u32 bytes_per_pixel, u32 pitch0, u32 pitch1) {
        background_picture.make(bytes_per_pixel, SIZE * bytes_per_pixel, BACKGROUND);
        // The strip is written only at one byte a pixel, where a byte is a palette index: columns
        // 0 to 15 hold FIRST_SLOT to FIRST_SLOT + 15. The 16-bit test expects slot 4 in its right
        // colour without it.
        if (bytes_per_pixel == 1)
            for (int x = 0; x < 16; ++x)
                background_picture.row(SIZE - 1)[x] = static_cast<std::uint8_t>(FIRST_SLOT + x);
        // Both pictures start filled with STARTUP, so a byte that still has this value shows that
        // no copy reached it.
        picture0.make(bytes_per_pixel, pitch0, STARTUP);
        picture1.make(bytes_per_pixel, pitch1, STARTUP);
        background.picture = &background_picture.record;
        slots[0].picture = &picture0.record;
        slots[1].picture = &picture1.record;
        icon.pictures = slots;
    }
    fs::path log_path() const { return folder / "Gauges" / "Vitrel.PFD.err"; }
    // A log that does not exist reads as an empty string, so a comparison with the expected text
    // fails plainly.
    std::string log_text() const {
        std::ifstream in(log_path());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Paints the whole surface in slot `k` through the drawing context.
    void paint_all(int k) {
        // A failed assertion returns from this helper only; the calling test goes on.
        ASSERT_NE(crt.context, nullptr);
        crt.context->select(crt.slot_pen[k]);
        // Pen and brush come from the same slot, so outline and fill give every pixel one value.
        crt.context->select(crt.slot_brush[k]);
        crt.context->rectangle(0, 0, SIZE + 1, SIZE + 1);
        // Puts stock objects back so that the slot's pen and brush are no longer selected when
        // surface_release deletes them; GDI does not delete an object that is selected into a
        // context.
        crt.context->select(platform::stock_pen(platform::STOCK_BLACK_PEN));
        crt.context->select(platform::stock_brush(platform::STOCK_WHITE_BRUSH));
    }
};

TEST_F(crt_fixture_test, slots_and_background_sample_come_from_the_colour_strip) {
    surface_create(crt);
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(crt.context, nullptr);
    for (int k = 0; k < CRT_SLOT_COUNT; ++k) {
        EXPECT_EQ(crt.slot_colour[k], slot_bgr(static_cast<unsigned>(k))) << k;
        EXPECT_TRUE(crt.slot_pen[k]) << k;
        EXPECT_TRUE(crt.slot_brush[k]) << k;
        // The palette is the colour table: each slot colour is drawn as its own entry.
        EXPECT_EQ(crt.context->pixel_value(crt.slot_colour[k]), FIRST_SLOT + k) << k;
    }
    EXPECT_EQ(crt.background_index, BACKGROUND);
    EXPECT_EQ(crt.background_colour, 0x800000u); // navy as 0x00BBGGRR
    EXPECT_FALSE(crt.surface_failed);
    // Both host pictures have the surface's own pitch here, so whole blocks can be copied.
    EXPECT_FALSE(crt.row_copy_mode);
    EXPECT_EQ(crt.pitch, SIZE);
}

TEST_F(crt_fixture_test, the_strip_is_hidden_under_the_top_row) {
    // Marks the top row at column 3, where the strip in the bottom row holds FIRST_SLOT + 3.
    // Finding 9 there afterwards shows that the row was copied, not just filled with the
    // background index.
    background_picture.row(0)[3] = 9;
    surface_create(crt);
    EXPECT_EQ(std::memcmp(background_picture.row(SIZE - 1), background_picture.row(0), SIZE), 0);
    EXPECT_EQ(background_picture.row(SIZE - 1)[3], 9);
}

TEST_F(crt_fixture_test, no_error_log_remains_after_a_clean_creation) {
    {
        // The inner scope closes the stream, so the old text is on disk before surface_create
        // runs.
        std::ofstream old(log_path());
        old << "an old failure\n";
    }
    surface_create(crt);
    EXPECT_FALSE(fs::exists(log_path()));
}

// Each failing step: its own box and log line, once; then nothing is drawn or copied, and a
// later initialize repeats step 1 only.
TEST_F(crt_fixture_test, each_failing_step_reports_once_and_then_nothing_is_drawn) {
    // In the order of the surface_step values, which start at 1: step 6 is the lock and has
    // messages[5].
    const char* messages[] = {
        "\nUnable to create DirectDraw object.", "\nUnable to set cooperative level.",
        "\nUnable to query DD interface.",       "\nUnable to create surface.",
        "\nUnable to query DDS interface.",      "\nUnable to lock surface.",
        "\nUnable to create palette.",           "\nUnable to set palette.",
        "\nUnable to get Device Context."};
    for (int step = 1; step <= 9; ++step) {
        SCOPED_TRACE(step);
        surface_release(crt);
        // A new crt_surface also drops `surface_failed`, which a release leaves set. The release
        // must come first, because the assignment would overwrite the objects still held.
        crt = crt_surface{.gauge = &gauge, .background = &background, .icon = &icon};
        boxes.clear();
        std::fill(picture0.pixels.begin(), picture0.pixels.end(), STARTUP);
        // A different code for each step, so the log proves which failure was caught: step 6 gives
        // 88760006.
        const platform::surface_result code = 0x88760000u + static_cast<u32>(step);
        platform::surface_fail_next(static_cast<platform::surface_step>(step), code);
        surface_create(crt);

        const std::string text = std::string("Vitrel.PFD") + messages[step - 1];
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].caption, "Error");
        EXPECT_EQ(boxes[0].flags, 0x10u);
        char line[32];
        std::snprintf(line, sizeof line, "\n ddrval = %08X\n\n", code);
        // Equality with one entry also shows that the log is started afresh at each creation; the
        // entries of earlier steps are gone.
        EXPECT_EQ(log_text(), text + line);
        EXPECT_TRUE(crt.surface_failed);
        EXPECT_EQ(crt.context, nullptr);

        surface_copy_out(crt);
        surface_clear(crt, 0, 0, SIZE, SIZE);
        surface_copy_in(crt);
        EXPECT_EQ(picture0.pixels[0], STARTUP);
        EXPECT_EQ(picture1.pixels[5], STARTUP);

        // Re-initialized: step 1 works, the others are not tried; no box, no log.
        surface_release(crt);
        surface_create(crt);
        // Still the one box from the first creation; the log that creation wrote has been removed
        // by the second.
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_FALSE(fs::exists(log_path()));
        EXPECT_EQ(crt.context, nullptr);
        EXPECT_TRUE(crt.device);
    }
    // Step 1 failing again is reported again.
    platform::surface_fail_next(platform::surface_step::create_device, 0x88760777);
    surface_release(crt);
    surface_create(crt);
    // The first box is the one left from step 9, the last pass of the loop, so the new report is
    // the second.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "Vitrel.PFD\nUnable to create DirectDraw object.");
}

TEST_F(crt_fixture_test, a_missing_colour_table_warns_and_the_display_runs_with_empty_slots) {
    platform::module_unregister(module);
    // Registers the module again with no resources, so the lookup of the colour table finds
    // nothing. The gauge must be given the new handle, as it still holds the old one.
    module = platform::module_register(&picture_4096, nullptr, 0);
    gauge.instance = module;
    surface_create(crt);
    const std::string text = "Vitrel.PFD\nUnable to get the color table \nand the palette.";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].caption, "Warning");
    EXPECT_EQ(boxes[0].flags, 0x30u);
    char line[96];
    std::snprintf(line, sizeof line, "\n hMod = %08X  hRc = 00000000  hGlobal = 00000000\n\n",
                  static_cast<u32>(module & 0xFFFFFFFFu));
    EXPECT_EQ(log_text(), text + line);
    EXPECT_FALSE(crt.slot_pen[0]);
    EXPECT_FALSE(crt.slot_brush[15]);
    // A missing table leaves the slots empty but does not count as a failed surface: the context
    // exists and the display can go on drawing.
    EXPECT_FALSE(crt.surface_failed);
    EXPECT_NE(crt.context, nullptr);
}

// The colour table is read before the platform steps: its warning comes first, in the box order
// and in the log, and the failing step follows it.
TEST_F(crt_fixture_test, a_missing_colour_table_is_logged_before_a_failing_step) {
    platform::module_unregister(module);
    module = platform::module_register(&picture_4096, nullptr, 0);
    gauge.instance = module;
    platform::surface_fail_next(platform::surface_step::lock, 0x887601AEu);
    surface_create(crt);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Warning");
    EXPECT_EQ(boxes[1].caption, "Error");
    EXPECT_EQ(boxes[1].text, "Vitrel.PFD\nUnable to lock surface.");
    char warning[128];
    std::snprintf(warning, sizeof warning,
                  "Vitrel.PFD\nUnable to get the color table \nand the palette.\n hMod = %08X  "
                  "hRc = 00000000  hGlobal = 00000000\n\n",
                  static_cast<u32>(module & 0xFFFFFFFFu));
    // Both entries are in one file, so the second report is appended to the first within a
    // creation.
    EXPECT_EQ(log_text(),
              std::string(warning) + "Vitrel.PFD\nUnable to lock surface.\n ddrval = 887601AE\n\n");
}

// Without a log to write to, a failure is still shown; nothing else goes wrong.
TEST_F(crt_fixture_test, failures_are_shown_when_the_log_cannot_be_opened) {
    // With the folder gone the log has nowhere to go; the last check shows that the folder is not
    // created for it.
    fs::remove_all(folder / "Gauges");
    platform::surface_fail_next(platform::surface_step::get_context);
    surface_create(crt);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Vitrel.PFD\nUnable to get Device Context.");
    EXPECT_TRUE(crt.surface_failed);
    EXPECT_FALSE(fs::exists(folder / "Gauges"));
}

TEST_F(crt_fixture_test, copies_go_block_by_block_when_the_pitches_agree) {
    surface_create(crt);
    paint_all(3);
    surface_clear(crt, 4, 4, 10, 10);
    surface_copy_out(crt);
    for (fake_picture* p : {&picture0, &picture1})
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                // The right and bottom edges are exclusive: clearing 4, 4 to 10, 10 zeroes columns
                // and rows 4 to 9, and column 10 keeps the slot's index.
                const bool cleared = x >= 4 && x < 10 && y >= 4 && y < 10;
                ASSERT_EQ(p->row(y)[x], cleared ? 0 : FIRST_SLOT + 3) << x << ", " << y;
            }
}

// Padded host pictures: the surface keeps its own pitch, the copies go row by row and leave the
// pictures' padding alone.
TEST_F(crt_fixture_test, padded_pictures_are_copied_row_by_row) {
    struct pitch_case {
        u32 pitch0, pitch1;
    };
    // In the first case both pictures are padded alike, in the second only the second one is. One
    // pitch that differs from the surface's is enough to turn row copying on.
    for (pitch_case c : {pitch_case{SIZE + 8, SIZE + 8}, {SIZE, SIZE + 4}}) {
        surface_release(crt);
        use_pictures(1, c.pitch0, c.pitch1);
        for (fake_picture* p : {&picture0, &picture1})
            for (int y = 0; y < SIZE; ++y)
                for (u32 x = SIZE; x < p->record.pitch; ++x)
                    p->row(y)[x] = 0xEE;
        // A mark in the first picture, which surface_copy_in reads. With a pitch of SIZE + 8, a
        // plain block copy would put a byte of row 1 at this place in the surface.
        picture0.row(2)[2] = 9;
        surface_create(crt);
        EXPECT_TRUE(crt.row_copy_mode) << c.pitch0 << " " << c.pitch1;
        surface_copy_in(crt); // the start-up picture, row by row
        EXPECT_EQ(crt.pixels[2 * crt.pitch + 2], 9);
        EXPECT_EQ(crt.pixels[5 * crt.pitch + 5], STARTUP);
        paint_all(2);
        surface_clear(crt, 0, 30, SIZE, SIZE);
        surface_copy_out(crt);
        for (fake_picture* p : {&picture0, &picture1})
            for (int y = 0; y < SIZE; ++y) {
                for (int x = 0; x < SIZE; ++x)
                    ASSERT_EQ(p->row(y)[x], y >= 30 ? 0 : FIRST_SLOT + 2);
                for (u32 x = SIZE; x < p->record.pitch; ++x)
                    ASSERT_EQ(p->row(y)[x], 0xEE);
            }
    }
}

// Every copy leaves both pictures equal to the surface, whatever changed since the last one: a
// drawing into a few rows, no drawing at all, or the host's own writing into a picture.
TEST_F(crt_fixture_test, copies_leave_the_pictures_equal_to_the_surface_whatever_was_drawn) {
    struct pitch_case {
        u32 pitch0, pitch1;
    };
    for (pitch_case c : {pitch_case{SIZE, SIZE}, {SIZE + 8, SIZE + 4}}) {
        surface_release(crt);
        use_pictures(1, c.pitch0, c.pitch1);
        surface_create(crt);
        paint_all(2);
        surface_copy_out(crt);
        const auto equal_to_surface = [&](const char* after) {
            for (fake_picture* p : {&picture0, &picture1})
                for (int y = 0; y < SIZE; ++y)
                    ASSERT_EQ(std::memcmp(p->row(y), crt.pixels + y * crt.pitch, SIZE), 0)
                        << after << ", row " << y << ", pitch " << p->record.pitch;
        };
        equal_to_surface("the first copy");
        surface_clear(crt, 3, 10, 20, 13); // three rows
        surface_copy_out(crt);
        equal_to_surface("a drawing into three rows");
        EXPECT_EQ(picture1.row(11)[5], 0);
        surface_copy_out(crt);
        equal_to_surface("no drawing");
        // Nothing is drawn between this and the next copy, so a copy that skipped rows unchanged
        // in the surface would leave these bytes in the pictures.
        picture0.row(20)[7] = 0x55; // the host's own writing
        picture1.row(0)[0] = 0x55;
        surface_copy_out(crt);
        equal_to_surface("the host's writing");
    }
}

// 16-bit host pictures: a 16-bit 5-5-5 surface without a palette; the palette steps are not
// taken (a failure asked of them never comes), and the copies move 2 bytes a pixel.
TEST_F(crt_fixture_test, sixteen_bit_pictures_make_a_555_surface_without_palette) {
    use_pictures(2, 2 * SIZE, 2 * SIZE);
    // These two failures stay armed, as their steps are not reached; TearDown clears them.
    platform::surface_fail_next(platform::surface_step::create_palette);
    platform::surface_fail_next(platform::surface_step::attach_palette);
    surface_create(crt);
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(crt.context, nullptr);
    EXPECT_EQ(crt.surface->bytes_per_pixel(), 2);
    EXPECT_EQ(crt.surface->attached_palette(), nullptr);
    EXPECT_FALSE(crt.row_copy_mode);
    paint_all(4);
    surface_clear(crt, 0, 0, 1, SIZE);
    surface_copy_out(crt);
    const std::uint32_t rgb = entry_colour(FIRST_SLOT + 4);
    // Keeps the top five bits of red, green and blue from a 0x00RRGGBB value. For example 0xFF8040
    // gives 31, 16 and 8, which pack to 0x7E08.
    const unsigned expected =
        (((rgb >> 19) & 31) << 10) | (((rgb >> 11) & 31) << 5) | ((rgb >> 3) & 31);
    for (fake_picture* p : {&picture0, &picture1}) {
        // Pixels are stored low byte first. Bytes 0 and 1 are the cleared column 0, bytes 2 and 3
        // the first painted pixel.
        EXPECT_EQ(p->row(7)[0] | (p->row(7)[1] << 8), 0);
        EXPECT_EQ(p->row(7)[2] | (p->row(7)[3] << 8), expected);
        EXPECT_EQ(p->row(31)[62] | (p->row(31)[63] << 8), expected);
    }
}

// Host records that do not fit the surface are left alone instead of being written past.
TEST_F(crt_fixture_test, copies_skip_pictures_that_do_not_fit_the_surface) {
    surface_create(crt);
    paint_all(1);
    picture1.record.size = SIZE * 4; // claims fewer bytes than its rows need
    surface_copy_out(crt);
    // The bad record is the second one, yet the first picture is untouched too: both are checked
    // before either is written.
    EXPECT_EQ(picture0.pixels[0], STARTUP);
    picture1.record.size = SIZE * SIZE;
    picture0.record.pixels = nullptr;
    surface_copy_out(crt);
    // The first picture has no pixels now, so copying in must return without reading.
    surface_copy_in(crt);
    EXPECT_EQ(picture1.pixels[0], STARTUP);
    picture0.record.pixels = picture0.pixels.data();
    // With both records valid again the copy works, so a skipped copy leaves no lasting failure
    // behind.
    surface_copy_out(crt);
    EXPECT_EQ(picture1.pixels[0], FIRST_SLOT + 1);
}

TEST_F(crt_fixture_test, release_forgets_the_objects_and_deletes_the_slot_pens) {
    surface_create(crt);
    // Kept aside because the release empties the slots. Deleting them again must fail, which shows
    // that the release really deleted them.
    const platform::pen_handle pen = crt.slot_pen[5];
    const platform::brush_handle brush = crt.slot_brush[5];
    surface_release(crt);
    EXPECT_EQ(crt.context, nullptr);
    EXPECT_FALSE(crt.device || crt.device2 || crt.surface || crt.surface3);
    EXPECT_EQ(crt.pixels, nullptr);
    EXPECT_FALSE(crt.slot_pen[5]);
    EXPECT_FALSE(platform::delete_object(pen));
    EXPECT_FALSE(platform::delete_object(brush));
    surface_release(crt); // twice is harmless
}

TEST(rotate_point, turns_with_the_displays_integer_arithmetic) {
    struct rotate_case {
        platform::point from;
        double angle;
        platform::point to;
    };
    const int cx = 108, cy = 128;
    // y grows downwards, so a positive angle turns anticlockwise on the screen. From 64 above the
    // pivot, 30 degrees gives 32 to the left and 55.4 above, stored as 55.
    const rotate_case cases[] = {
        {{cx, cy - 64}, 0.5235987755983333, {cx - 32, cy - 55}},
        {{cx, cy}, 1.0, {cx, cy}},
        {{cx + 64, cy}, 1.5707963267948966, {cx, cy - 64}},
        {{cx, cy - 64}, -0.5235987755983333, {cx + 32, cy - 55}},
        {{cx + 3, cy - 4}, 3.141592653589793, {cx - 3, cy + 4}},
        {{cx, cy + 10}, 0.0, {cx, cy + 10}},
    };
    for (const rotate_case& c : cases) {
        platform::point p = c.from;
        rotate_point(p, cx, cy, c.angle);
        EXPECT_EQ(p, c.to) << c.from.x << ", " << c.from.y << " by " << c.angle;
    }
    // Repeated turns accumulate the rounding: five 15-degree steps from the left of the pivot.
    platform::point a{cx - 61, cy};
    for (int i = 0; i < 5; ++i)
        rotate_point(a, cx, cy, -0.2617993877991667);
    platform::point once{cx - 61, cy};
    // One turn of -75 degrees ends about 16 left of the pivot and 59 above it. The five rounded
    // steps may differ from that by 4 pixels, x and y taken together.
    rotate_point(once, cx, cy, -5 * 0.2617993877991667);
    EXPECT_LT(a.y, cy);
    EXPECT_LE(std::abs(a.x - once.x) + std::abs(a.y - once.y), 4);
}

TEST(icon_frame, alternates_between_0_and_1) {
    int frame = 0;
    // The result is fed back in, so the two calls cover the whole cycle from 0 to 1 and back.
    frame = icon_frame_flip(frame);
    EXPECT_EQ(frame, 1);
    frame = icon_frame_flip(frame);
    EXPECT_EQ(frame, 0);
}

} // namespace
