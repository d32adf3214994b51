// End to end: a click in the scenario runner, through the real output, lands in the file that
// SDL's disk driver writes.
#include "runtime/sound.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(click_output, a_click_in_the_scenario_runner_reaches_the_output_file) {
    // The click the module carries: stereo 8-bit at the output's own rate, one output frame each.
    std::vector<std::uint8_t> wave = read_file(AVIONICS_CLICK);
    const platform::wave_format* format = nullptr;
    const std::uint8_t* data = nullptr;
    u32 length = 0;
    ASSERT_TRUE(wave_parse(wave.data(), wave.size(), &format, &data, &length));
    ASSERT_EQ(format->samples_per_second, static_cast<unsigned>(platform::AUDIO_OUTPUT_RATE));
    ASSERT_EQ(format->channels, 2u);
    std::vector<std::int16_t> expected;
    for (u32 i = 0; i < length; ++i) expected.push_back(static_cast<std::int16_t>((data[i] - 128) * 256));

    auto dir = std::filesystem::temp_directory_path() / ("click_output_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "output.raw";
    std::string run = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + file.string() + " " +
                      PANEL_PROGRAM + " run " + CLICK_SCENARIO + " --sim " + PANEL_SIM + " --out " +
                      dir.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << run;
    std::vector<std::uint8_t> raw = read_file(file);
    std::filesystem::remove_all(dir);

    std::vector<std::int16_t> written(raw.size() / 2);
    std::memcpy(written.data(), raw.data(), written.size() * 2);
    auto found = std::search(written.begin(), written.end(), expected.begin(), expected.end());
    ASSERT_NE(found, written.end()) << "the click is not among the " << written.size()
                                    << " samples written";
    auto silent = [](std::int16_t s) { return s == 0; };
    EXPECT_TRUE(std::all_of(written.begin(), found, silent));
    EXPECT_TRUE(std::all_of(found + static_cast<long>(expected.size()), written.end(), silent));
}

} // namespace
