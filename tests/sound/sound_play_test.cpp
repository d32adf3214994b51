// The click player of a module, loaded afresh for every test, on the test output.
#include "sound_files.h"

#include "runtime/sound.h"

#include "platform/library.h"
#include "platform/module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using bytes = std::vector<std::uint8_t>;
using calls = std::vector<std::string>;
using play_fn = i32 (*)(u32);

// Drives the click player through the function its module exports and checks each click from two
// sides: the status it returns, and what the platform's test output recorded about it. The output
// keeps the operations called, the plays started and the numbers of devices and buffers made, and
// it can be told beforehand to fail a step. The player keeps its device and buffers from click to
// click, so most tests click more than once and look at what the later click does again. The
// expected samples come from the module's own resources.
constexpr u32 STEREO_CLICK = 3001; // stereo 8-bit 22050 Hz, 628 bytes
constexpr u32 MONO_CLICK = 3002;   // mono 16-bit 11025 Hz, 694 bytes
constexpr u32 MISSING = 3005;

// The player returns a platform failure as its plain number, in the same i32 as its own SOUND_
// statuses; this makes the two comparable.
i32 code(platform::audio_result result) {
    return static_cast<i32>(result);
}

// Holds the loaded module and short ways to what the test output recorded. The module's calls and
// the test's queries meet in the same platform layer.
class sound_player : public testing::Test {
protected:
    void SetUp() override {
        // The output is reset and chosen before any click, because the player creates its device
        // on the first one. A foreground window is set as well, since without one the first click
        // stops at the cooperative level.
        platform::audio_test_reset();
        platform::audio_select_backend(platform::audio_backend::test);
        platform::set_foreground_window(1);
        module_ = platform::library_open(PLAYER_MODULE);
        ASSERT_NE(module_, nullptr) << platform::library_error();
        play_ = reinterpret_cast<play_fn>(platform::library_symbol(module_, "fixture_sound_play"));
        ASSERT_NE(play_, nullptr);
        // The handle of the module is found from the address of one of its symbols. The tests need
        // it to read the module's resources and to count their loads.
        instance_ = platform::module_from_address(platform::library_symbol(module_, "Linkage"));
        ASSERT_NE(instance_, 0u);
    }
    void TearDown() override {
        // Unloading drops the player's static state; a module left open would carry its device and
        // buffers into the next test.
        platform::library_close(module_);
        platform::audio_test_reset();
        platform::audio_select_backend(platform::audio_backend::output);
    }

    i32 play(u32 id) { return play_(id); }
    std::vector<platform::audio_play> plays() { return platform::audio_test_plays(); }
    platform::audio_counts counts() { return platform::audio_test_counts(); }
    // The device and buffer operations called since the `mark`-th.
    std::vector<std::string> calls_since(std::size_t mark) {
        // The log is copied once, so that both iterators belong to the same vector. A mark beyond
        // its end gives an empty list, not a range outside it.
        std::vector<std::string> all = platform::audio_test_calls();
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(mark, all.size())),
                                        all.end());
    }
    // Taken before a click, so that calls_since() shows only what that click did.
    std::size_t calls_mark() { return platform::audio_test_calls().size(); }

    // The samples of the module's resource.
    bytes resource(u32 id) {
        // The samples are copied, so the result does not depend on the module's memory. No format
        // is asked for, hence the null.
        const std::uint8_t* data = nullptr;
        u32 length = 0;
        EXPECT_TRUE(wave_find(instance_, id, nullptr, &data, &length));
        return bytes(data, data + length);
    }

    platform::library* module_ = nullptr;
    play_fn play_ = nullptr;
    module_handle instance_ = 0;
};

TEST_F(sound_player, first_click_creates_device_and_buffer_and_plays_the_click) {
    EXPECT_EQ(play(SOUND_CLICK_ID), SOUND_PLAYING);
    EXPECT_EQ(counts().devices, 1u);
    EXPECT_EQ(counts().buffers, 1u);
    ASSERT_EQ(plays().size(), 1u);
    // Copied, because plays() returns a temporary vector and a reference to its element would
    // dangle.
    const platform::audio_play p = plays()[0];
    EXPECT_EQ(p.position, 0u);
    EXPECT_EQ(unsigned{p.format.channels}, 2u);
    EXPECT_EQ(unsigned{p.format.samples_per_second}, 22050u);
    EXPECT_EQ(unsigned{p.format.bits_per_sample}, 8u);
    // The default click is thereby shown to be the stereo resource 3001, complete and unchanged.
    EXPECT_EQ(p.bytes, resource(STEREO_CLICK));
}

// The steps of a module's first click and of a later one, in order: the device, its level for
// the foreground window, the buffer described and filled, then the start from position 0.
TEST_F(sound_player, first_and_later_clicks_call_their_steps_in_order) {
    platform::set_foreground_window(0x5A);
    ASSERT_EQ(play(SOUND_CLICK_ID), SOUND_PLAYING);
    // The window 0x5A is the one set above, which shows that the player asks for the foreground
    // window. The two numbers after unlock are the sizes of the two parts; the second is 0 because
    // a lock from 0 does not wrap.
    EXPECT_EQ(calls_since(0), (calls{"create_device", "set_cooperative_level 0x5A 1",
                                     "create_buffer 20 0x100E2 628", "lock 0 628", "unlock 628 0",
                                     "set_position 0", "play"}));
    std::size_t mark = calls_mark();
    ASSERT_EQ(play(SOUND_CLICK_ID), SOUND_PLAYING);
    // Device and buffer are kept, so a repeated click only goes back to the start and plays.
    EXPECT_EQ(calls_since(mark), (calls{"set_position 0", "play"}));
    mark = calls_mark();
    ASSERT_EQ(play(MONO_CLICK), SOUND_PLAYING);
    // A new id needs a buffer of its own but no second device.
    EXPECT_EQ(calls_since(mark), (calls{"create_buffer 20 0x100E2 694", "lock 0 694",
                                        "unlock 694 0", "set_position 0", "play"}));
}

TEST_F(sound_player, second_click_reuses_the_buffer_without_loading_the_resource) {
    // Read before the loads are counted, so that this access cannot be taken for one of the
    // player's.
    bytes click = resource(STEREO_CLICK);
    ASSERT_EQ(play(STEREO_CLICK), SOUND_PLAYING);
    std::size_t loads = platform::resource_load_count(instance_);
    EXPECT_EQ(play(STEREO_CLICK), SOUND_PLAYING);
    EXPECT_EQ(platform::resource_load_count(instance_), loads);
    EXPECT_EQ(counts().devices, 1u);
    EXPECT_EQ(counts().buffers, 1u);
    ASSERT_EQ(plays().size(), 2u);
    EXPECT_EQ(plays()[1].buffer, plays()[0].buffer);
    EXPECT_EQ(plays()[1].bytes, click);
}

TEST_F(sound_player, click_while_sounding_restarts_from_the_beginning) {
    bytes click = resource(STEREO_CLICK);
    std::vector<std::int16_t> expected = sound_test::stereo8_as_output(click.data(), click.size());
    // A stereo 8-bit frame has 2 bytes, so the 628 bytes are 314 frames.
    std::size_t frames = click.size() / 2;

    ASSERT_EQ(play(STEREO_CLICK), SOUND_PLAYING);
    // Renders 100 of the 314 frames, which leaves the click still sounding when the next one
    // comes.
    std::vector<std::int16_t> start = platform::audio_test_render(100);
    EXPECT_TRUE(std::equal(start.begin(), start.end(), expected.begin()));
    ASSERT_EQ(play(STEREO_CLICK), SOUND_PLAYING);
    // A whole click from its first sample rules out both other outcomes: going on from frame 100,
    // and mixing a second copy over the rest of the first.
    EXPECT_EQ(platform::audio_test_render(frames), expected); // from the start, alone
    // Ten frames of two channels are 20 values, and all are silent: nothing of the interrupted
    // click is left.
    EXPECT_EQ(platform::audio_test_render(10), std::vector<std::int16_t>(20, 0));
}

TEST_F(sound_player, each_id_has_its_own_buffer_in_its_own_format) {
    ASSERT_EQ(play(STEREO_CLICK), SOUND_PLAYING);
    ASSERT_EQ(play(MONO_CLICK), SOUND_PLAYING);
    EXPECT_EQ(counts().devices, 1u);
    EXPECT_EQ(counts().buffers, 2u);
    ASSERT_EQ(plays().size(), 2u);
    // Different buffers are needed because each one is created with a fixed format, and the two
    // clicks differ in channels, rate and sample size.
    EXPECT_NE(plays()[1].buffer, plays()[0].buffer);
    EXPECT_EQ(unsigned{plays()[1].format.channels}, 1u);
    EXPECT_EQ(unsigned{plays()[1].format.samples_per_second}, 11025u);
    EXPECT_EQ(unsigned{plays()[1].format.bits_per_sample}, 16u);
    EXPECT_EQ(plays()[1].bytes, resource(MONO_CLICK));
}

TEST_F(sound_player, resource_is_named_by_the_low_16_bits_of_the_id) {
    // 0x10000 | 3001 is 68537; its low 16 bits are 3001 again, so the same resource is found.
    EXPECT_EQ(play(0x10000 | STEREO_CLICK), SOUND_PLAYING);
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].bytes, resource(STEREO_CLICK));
}

TEST_F(sound_player, ids_beyond_the_cache_have_no_buffer) {
    // The four ids share their low 16 bits and so play the same resource, yet the player keeps
    // them apart and makes a buffer for each.
    for (u32 high = 0; high < 4; ++high)
        EXPECT_EQ(play(high << 16 | STEREO_CLICK), SOUND_PLAYING);
    EXPECT_EQ(play(4 << 16 | STEREO_CLICK), SOUND_NO_BUFFER);
    // An id that already has a buffer still plays after the refusal. That makes 4 + 1 = 5 plays
    // from 4 buffers.
    EXPECT_EQ(play(STEREO_CLICK), SOUND_PLAYING);
    EXPECT_EQ(counts().buffers, 4u);
    EXPECT_EQ(plays().size(), 5u);
}

// ---------------------------------------------------------------------------------------------
// No device

struct device_case {
    const char* name;
    std::function<void()> arrange;
    platform::audio_result first; // what the first click returns
};
// Without this gtest would print the bytes of the struct, including those of the std::function.
void PrintTo(const device_case& c, std::ostream* os) {
    *os << c.name;
}

// The two rows fail at the same call for different reasons, and the first click has to pass on
// each reason as it is.
const device_case device_cases[] = {
    {"no_output", [] { platform::audio_select_backend(platform::audio_backend::none); },
     platform::AUDIO_ERR_NO_DRIVER},
    {"creation_fails",
     [] {
         platform::audio_fail_next(platform::audio_step::create_device,
                                   platform::AUDIO_ERR_OUT_OF_MEMORY);
     },
     platform::AUDIO_ERR_OUT_OF_MEMORY},
};

class sound_without_device : public sound_player,
                             public testing::WithParamInterface<device_case> {};

TEST_P(sound_without_device, every_later_click_returns_no_device_and_none_is_tried_again) {
    GetParam().arrange();
    EXPECT_EQ(play(STEREO_CLICK), code(GetParam().first));
    // With a working output in place, the later refusals can only come from the player remembering
    // its first failure.
    platform::audio_select_backend(platform::audio_backend::test); // an output now exists
    std::size_t mark = calls_mark();
    EXPECT_EQ(play(STEREO_CLICK), SOUND_NO_DEVICE);
    EXPECT_EQ(play(MONO_CLICK), SOUND_NO_DEVICE);
    // The later clicks, even for another id, do not reach the platform at all.
    EXPECT_EQ(calls_since(mark), calls{});
    EXPECT_EQ(counts().devices, 0u);
    EXPECT_TRUE(plays().empty());
}

INSTANTIATE_TEST_SUITE_P(cases, sound_without_device, testing::ValuesIn(device_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// No cooperative level

const device_case level_cases[] = {
    {"no_foreground_window", [] { platform::set_foreground_window(0); }, 0},
    {"level_refused",
     [] { platform::audio_fail_next(platform::audio_step::set_cooperative_level); }, 0},
};

// Uses the rows of level_cases, whose `first` is not read: both ways give the same status.
class sound_without_level : public sound_player, public testing::WithParamInterface<device_case> {};

TEST_P(sound_without_level, first_click_is_silent_and_later_ones_use_the_device) {
    GetParam().arrange();
    EXPECT_EQ(play(STEREO_CLICK), SOUND_NO_COOPERATIVE_LEVEL);
    EXPECT_TRUE(plays().empty());
    EXPECT_EQ(counts().buffers, 0u);
    // Nothing is repaired between the clicks: in the first row there is still no foreground
    // window. The second click plays all the same, because the level is asked for only when the
    // device is created, and that device was kept.
    std::size_t mark = calls_mark();
    EXPECT_EQ(play(STEREO_CLICK), SOUND_PLAYING);
    EXPECT_EQ(calls_since(mark), (calls{"create_buffer 20 0x100E2 628", "lock 0 628",
                                        "unlock 628 0", "set_position 0", "play"}));
    EXPECT_EQ(counts().devices, 1u);
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].bytes, resource(STEREO_CLICK));
}

INSTANTIATE_TEST_SUITE_P(cases, sound_without_level, testing::ValuesIn(level_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Making the buffer fails

struct buffer_case {
    // The name goes into the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    platform::audio_step step;
    std::size_t buffers_made; // after the failed click and the next one
    const char* last_call;    // the failed step
};
void PrintTo(const buffer_case& c, std::ostream* os) {
    *os << c.name;
}

// `buffers_made` counts buffers ever created, not those still alive: a refused creation counts for
// nothing, while a buffer whose lock failed has been counted already, and the next click adds
// another.
const buffer_case buffer_cases[] = {
    {"create_fails", platform::audio_step::create_buffer, 1, "create_buffer 20 0x100E2 628"},
    {"lock_fails", platform::audio_step::lock, 2, "lock 0 628"}, // the first is made, then released
};

class sound_buffer_failure : public sound_player,
                             public testing::WithParamInterface<buffer_case> {};

TEST_P(sound_buffer_failure, is_not_cached_and_the_next_click_tries_again) {
    // Only one failure is planned, so the click after it meets a working platform and shows
    // whether the player tries again.
    platform::audio_fail_next(GetParam().step);
    EXPECT_EQ(play(STEREO_CLICK), SOUND_BUFFER_FAILED);
    EXPECT_TRUE(plays().empty());
    EXPECT_EQ(calls_since(0).back(), GetParam().last_call); // nothing after the failed step
    EXPECT_EQ(play(STEREO_CLICK), SOUND_PLAYING);
    EXPECT_EQ(counts().buffers, GetParam().buffers_made);
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].bytes, resource(STEREO_CLICK));
    EXPECT_EQ(play(STEREO_CLICK), SOUND_PLAYING); // now from the cache
    // An unchanged count shows that the successful buffer was kept, unlike the failed one.
    EXPECT_EQ(counts().buffers, GetParam().buffers_made);
}

INSTANTIATE_TEST_SUITE_P(cases, sound_buffer_failure, testing::ValuesIn(buffer_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(sound_player, missing_resource_fails_every_time_without_a_buffer) {
    // Asked twice to show that the answer does not change. The resource is looked for before any
    // buffer is made, so the count stays at 0.
    EXPECT_EQ(play(MISSING), SOUND_BUFFER_FAILED);
    EXPECT_EQ(play(MISSING), SOUND_BUFFER_FAILED);
    EXPECT_EQ(counts().buffers, 0u);
    EXPECT_EQ(play(STEREO_CLICK), SOUND_PLAYING); // the device is fine
}

// ---------------------------------------------------------------------------------------------
// Play fails

TEST_F(sound_player, lost_buffer_is_restored_filled_again_and_played) {
    bytes click = resource(STEREO_CLICK);
    ASSERT_EQ(play(STEREO_CLICK), SOUND_PLAYING);
    // The buffer exists by now, so the calls recorded from here on are those of the recovery
    // alone.
    std::size_t mark = calls_mark();
    platform::audio_fail_next(platform::audio_step::play, platform::AUDIO_ERR_BUFFER_LOST);
    EXPECT_EQ(play(STEREO_CLICK), SOUND_PLAYING);
    // The order matters: a lost buffer cannot be locked until it is restored, and it must be
    // filled before it is played again. The position is set once more before the second start.
    EXPECT_EQ(calls_since(mark), (calls{"set_position 0", "play", "restore", "lock 0 628",
                                        "unlock 628 0", "set_position 0", "play"}));
    // The play that failed is not recorded, so there is one entry for each of the two clicks. The
    // recovery used the same buffer and made no other.
    ASSERT_EQ(plays().size(), 2u);
    EXPECT_EQ(plays()[1].buffer, plays()[0].buffer);
    EXPECT_EQ(plays()[1].position, 0u);
    EXPECT_EQ(plays()[1].bytes, click); // restored memory holds nothing until refilled
    EXPECT_EQ(counts().buffers, 1u);
}

// A step of the recovery that fails in its turn, and the code the click must then return.
struct replay_case {
    const char* name;
    platform::audio_step step; // fails after the loss
    platform::audio_result result;
    const char* last_call; // the failed step, after which the click stops
};
void PrintTo(const replay_case& c, std::ostream* os) {
    *os << c.name;
}

// In the last row two failures of the play step are waiting: the first start takes the loss, and
// the start after the refill takes the invalid call.
const replay_case replay_cases[] = {
    {"restore_fails", platform::audio_step::restore, platform::AUDIO_ERR_GENERIC, "restore"},
    {"refill_fails", platform::audio_step::lock, platform::AUDIO_ERR_OUT_OF_MEMORY, "lock 0 628"},
    {"replay_fails", platform::audio_step::play, platform::AUDIO_ERR_INVALID_CALL, "play"},
};

class sound_replay_failure : public sound_player,
                             public testing::WithParamInterface<replay_case> {};

TEST_P(sound_replay_failure, returns_the_failure_and_the_next_click_plays_the_click) {
    ASSERT_EQ(play(STEREO_CLICK), SOUND_PLAYING);
    // The loss is planned first because failures of the same step are taken in the order they were
    // asked for.
    platform::audio_fail_next(platform::audio_step::play, platform::AUDIO_ERR_BUFFER_LOST);
    platform::audio_fail_next(GetParam().step, GetParam().result);
    EXPECT_EQ(play(STEREO_CLICK), code(GetParam().result));
    EXPECT_EQ(calls_since(0).back(), GetParam().last_call);
    // Only the click before the loss was heard; the one that failed started nothing.
    EXPECT_EQ(plays().size(), 1u);
    // The failed click leaves the buffer in a different state in each row: still lost, restored
    // but empty, or filled and ready. In all three the next click must play the full samples, so
    // an empty buffer must not pass for a filled one.
    EXPECT_EQ(play(STEREO_CLICK), SOUND_PLAYING);
    ASSERT_EQ(plays().size(), 2u);
    EXPECT_EQ(plays()[1].bytes, resource(STEREO_CLICK));
    // The buffer is kept through the failure; a replacement would raise the count to 2.
    EXPECT_EQ(counts().buffers, 1u);
}

INSTANTIATE_TEST_SUITE_P(cases, sound_replay_failure, testing::ValuesIn(replay_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(sound_player, play_failing_otherwise_returns_its_code) {
    ASSERT_EQ(play(STEREO_CLICK), SOUND_PLAYING);
    // A failure other than a loss goes back to the caller as the platform's code. It does not
    // spoil the buffer, as the click after it plays.
    platform::audio_fail_next(platform::audio_step::play, platform::AUDIO_ERR_INVALID_CALL);
    EXPECT_EQ(play(STEREO_CLICK), code(platform::AUDIO_ERR_INVALID_CALL));
    EXPECT_EQ(plays().size(), 1u);
    EXPECT_EQ(play(STEREO_CLICK), SOUND_PLAYING);
    EXPECT_EQ(plays().size(), 2u);
}

} // namespace
