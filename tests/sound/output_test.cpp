// End to end: a click in the scenario runner, through the real output, lands in the file that
// SDL's disk driver writes.
#include "sound_files.h"

#include "runtime/sound.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(click_output, a_click_in_the_scenario_runner_reaches_the_output_file) {
    // The click the module carries: stereo 8-bit at the output's own rate, one output frame each.
    std::vector<std::uint8_t> wave = sound_test::read_bytes(AVIONICS_CLICK);
    const platform::wave_format* format = nullptr;
    const std::uint8_t* data = nullptr;
    u32 length = 0;
    ASSERT_TRUE(wave_parse(wave.data(), wave.size(), &format, &data, &length));
    ASSERT_EQ(unsigned{format->samples_per_second},
              static_cast<unsigned>(platform::AUDIO_OUTPUT_RATE));
    ASSERT_EQ(unsigned{format->channels}, 2u);
    std::vector<std::int16_t> expected = sound_test::stereo8_as_output(data, length);

    auto dir =
        std::filesystem::temp_directory_path() / ("click_output_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "output.raw";
    std::string run = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + file.string() + " " +
                      PANEL_PROGRAM + " run " + CLICK_SCENARIO + " --sim " + PANEL_SIM + " --out " +
                      dir.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << run;
    std::vector<std::int16_t> written = sound_test::read_output_file(file);
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(sound_test::sounds_alone(written, expected));
}

} // namespace
