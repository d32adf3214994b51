// Fixture CRT displays in the development host: a cleared rectangle shows the background
// picture in the host's drawing, not black, in every picture format the host offers; the icon's
// picture dumped as a BMP holds the surface's pixels and palette; the start-up text is written
// over the start-up picture and is not readable in the module's file.
#include "crt_fixture_pictures.h"

#include "host/core/compositor.h"
#include "host/core/panel.h"
#include "host/core/scenario.h"
#include "platform/message.h"
#include "platform/path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

TEST(crt_in_host, a_cleared_rectangle_shows_the_background_picture) {
    struct format_case {
        u32 bytes_per_pixel, padding;
    };
    for (format_case f : {format_case{1, 0}, {1, 12}, {2, 0}}) {
        SCOPED_TRACE(testing::Message() << f.bytes_per_pixel << " bytes, padding " << f.padding);
        platform::path_set_base(CRT_FIXTURE_SIM);
        host::panel panel(CRT_FIXTURE_SIM);
        panel.pictures() = {f.bytes_per_pixel, f.padding};
        host::gauge_instance& gauge = panel.load("crt_fixture");
        panel.install(gauge);
        panel.frame();
        panel.frame();
        const host::image& drawn = panel.compositor().picture(gauge);
        ASSERT_EQ(drawn.width, crt_fixture::SIZE);
        auto as_drawn = [&](std::uint32_t rgb) {
            return f.bytes_per_pixel == 2 ? host::rgb_from_555(host::rgb_to_555(rgb)) : rgb;
        };
        const std::uint32_t slot1 =
            as_drawn(crt_fixture::entry_colour(crt_fixture::FIRST_SLOT + 1));
        const std::uint32_t navy = as_drawn(crt_fixture::entry_colour(crt_fixture::BACKGROUND));
        EXPECT_EQ(drawn.at(10, 10), navy);
        EXPECT_EQ(drawn.at(15, 15), navy);
        EXPECT_EQ(drawn.at(16, 16), slot1);
        EXPECT_EQ(drawn.at(3, 30), slot1);
        // The strip never shows: the bottom row is the background's top row.
        EXPECT_EQ(drawn.at(5, crt_fixture::SIZE - 1), slot1);
        EXPECT_TRUE(panel.take_problems().empty());
        panel.unload(gauge);
    }
}

std::vector<unsigned char> file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::uint32_t u32_at(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

TEST(crt_in_host, dump_writes_the_icon_picture_with_its_palette) {
    platform::path_set_base(CRT_FIXTURE_SIM);
    auto panel = std::make_unique<host::panel>(CRT_FIXTURE_SIM);
    const std::filesystem::path out = std::filesystem::path(testing::TempDir()) / "crt_dump";
    std::filesystem::create_directories(out);
    host::scenario_result r = host::scenario_run_text(
        *panel, "gauge crt_fixture\nframe 2\ndump crt_fixture 1 icon.bmp\n", "t.scn", out.string());
    ASSERT_TRUE(r.ok) << r.message;
    const std::vector<unsigned char> bmp = file_bytes(out / "icon.bmp");
    constexpr int N = crt_fixture::SIZE;
    ASSERT_EQ(bmp.size(), 14u + 40 + 1024 + N * N);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(u32_at(bmp, 10), 14u + 40 + 1024);
    EXPECT_EQ(u32_at(bmp, 18), static_cast<std::uint32_t>(N));
    EXPECT_EQ(bmp[28], 8);
    // The palette is the pictures' colour table, {blue, green, red, 0}.
    for (unsigned i : {crt_fixture::BACKGROUND, crt_fixture::FIRST_SLOT + 1}) {
        const std::uint32_t rgb = crt_fixture::entry_colour(i);
        EXPECT_EQ(u32_at(bmp, 54 + 4 * i), rgb) << i;
    }
    // Rows bottom-up: the fixture's drawing (slot 1 with a cleared square at 8..15).
    auto pixel = [&](int x, int y) { return bmp[14 + 40 + 1024 + (N - 1 - y) * N + x]; };
    EXPECT_EQ(pixel(3, 3), crt_fixture::FIRST_SLOT + 1);
    EXPECT_EQ(pixel(10, 10), 0);
    EXPECT_EQ(pixel(16, 16), crt_fixture::FIRST_SLOT + 1);

    panel.reset(); // one panel per process
    host::panel panel16(CRT_FIXTURE_SIM);
    r = host::scenario_run_text(panel16,
                                "pictures 16\ngauge crt_fixture\nframe\n"
                                "expect error \"not an 8-bit picture\" dump crt_fixture 1 x.bmp\n",
                                "t.scn", out.string());
    EXPECT_TRUE(r.ok) << r.message;
}

TEST(crt_in_host, start_up_text_is_drawn_and_kept_scrambled) {
    platform::path_set_base(CRT_FIXTURE_SIM);
    host::panel panel(CRT_FIXTURE_SIM);
    host::gauge_instance& gauge = panel.load("crt_startup_fixture");
    panel.install(gauge);
    panel.frame();
    const std::uint32_t startup = crt_fixture::entry_colour(crt_fixture::STARTUP);
    int written = 0;
    const host::image& drawn = panel.compositor().picture(gauge);
    for (std::uint32_t p : drawn.pixels)
        written += p != startup;
    EXPECT_GT(written, 4) << "no start-up text over the start-up picture";
    EXPECT_EQ(drawn.at(0, 0), startup);

    const std::vector<unsigned char> module =
        file_bytes(std::filesystem::path(CRT_FIXTURE_SIM) / "Gauges" / "crt_startup_fixture.gau");
    ASSERT_FALSE(module.empty());
    const std::string text(module.begin(), module.end());
    EXPECT_EQ(text.find("Fixture start-up"), std::string::npos);
    EXPECT_EQ(text.find("line two"), std::string::npos);
    panel.unload(gauge);
}

// A run's message boxes and armed surface failures end with it: the next run starts with none,
// and a box shown between runs reaches neither.
TEST(crt_in_host, each_scenario_run_has_its_own_message_boxes) {
    platform::path_set_base(CRT_FIXTURE_SIM);
    host::panel panel(CRT_FIXTURE_SIM);
    auto run = [&](const char* text) {
        host::scenario_result r = host::scenario_run_text(panel, text, "t.scn", "");
        EXPECT_TRUE(r.ok) << text << ": " << r.message;
    };
    run("fail-surface 4\n"
        "gauge crt_fixture\n"
        "fail-surface 4\n"); // one box left unexpected, one failure left armed
    platform::message_box("between runs", "Test", 0);
    run("expect no-message\n"
        "reload crt_fixture\n"
        "frame 2\n"
        "expect messages 0\n");
    run("fail-surface 4\n"
        "reload crt_fixture\n"
        "expect message \"Fixture.CRT Unable to create surface.\"\n");
}

} // namespace
