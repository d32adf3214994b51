// Audio devices and buffers of the platform layer: what they accept, locking as a circular
// buffer, positions, losses, the mix, and the real output through SDL's file-writing driver.
#include "sound_files.h"

#include "platform/audio.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using platform::audio_result;
using platform::wave_format;

// Checks the platform's audio layer from the outside: a test makes a device, asks it for buffers,
// fills them under a lock, plays them and compares what the layer reports. Most tests run on the
// test output, which records each started play, can be told to fail a chosen step and renders its
// mix on request. That state belongs to the process and not to a device, so the fixture resets it
// on both sides of a test. The tests outside the fixture choose their own output, and the last one
// lets SDL write a file and reads it back. Tables of cases cover the accepted and refused
// descriptions and lock ranges.
constexpr wave_format STEREO8 = {1, 2, 22050, 44100, 2, 8};
// The fields must agree with each other: 1 channel of 16 bits makes a frame of 2 bytes, and 11025
// frames a second make 22050 bytes a second.
constexpr wave_format MONO16 = {1, 1, 11025, 22050, 2, 16};

// Only the pointer to the format is stored, so the format must outlive the use of the description.
// Null is allowed here, for the test of a buffer without a format.
platform::audio_buffer_description describe(const wave_format* format, unsigned bytes) {
    platform::audio_buffer_description d;
    d.size = platform::AUDIO_BUFFER_DESCRIPTION_SIZE;
    d.flags = 0x100E2;
    d.bytes = bytes;
    d.format = format;
    return d;
}

// Gives each test a device of its own on the test output, with no plays or planned failures left
// from an earlier test.
class audio_fixture : public testing::Test {
protected:
    void SetUp() override {
        // The output has to be chosen before the device is created, because a device stays with
        // the output it was created on.
        platform::audio_test_reset();
        platform::audio_select_backend(platform::audio_backend::test);
        ASSERT_EQ(platform::audio_device::create(&device_), platform::AUDIO_OK);
    }
    void TearDown() override {
        platform::audio_test_reset();
        // Tests outside this fixture share the process, so the real output is put back as the
        // selected one.
        platform::audio_select_backend(platform::audio_backend::output);
    }

    // A refusal is reported but does not stop the test, since gtest's ASSERT macros cannot be used
    // in a function that returns a value. The caller then holds a null pointer.
    std::shared_ptr<platform::audio_buffer> buffer(const wave_format& format, unsigned bytes) {
        platform::audio_buffer_description d = describe(&format, bytes);
        std::shared_ptr<platform::audio_buffer> b;
        EXPECT_EQ(device_->create_buffer(d, &b), platform::AUDIO_OK);
        return b;
    }

    // Writes `bytes` into the buffer from its start.
    static void fill(platform::audio_buffer& b, const std::vector<std::uint8_t>& bytes) {
        // Copying everything to part1 is right only because the lock starts at 0: a range that
        // starts there and fits in the buffer never wraps. `bytes` must not be empty, as a lock of
        // 0 bytes is refused.
        platform::audio_lock parts;
        ASSERT_EQ(b.lock(0, static_cast<unsigned>(bytes.size()), &parts), platform::AUDIO_OK);
        std::copy(bytes.begin(), bytes.end(), static_cast<std::uint8_t*>(parts.part1));
        ASSERT_EQ(b.unlock(parts), platform::AUDIO_OK);
    }

    static std::vector<std::uint8_t> contents(platform::audio_buffer& b) {
        // Locks the whole buffer from 0, so all of it lies in the first part. The bytes are copied
        // out before the unlock ends the use of that memory.
        platform::audio_lock parts;
        EXPECT_EQ(b.lock(0, b.bytes(), &parts), platform::AUDIO_OK);
        auto* p = static_cast<std::uint8_t*>(parts.part1);
        std::vector<std::uint8_t> out(p, p + parts.bytes1);
        EXPECT_EQ(b.unlock(parts), platform::AUDIO_OK);
        return out;
    }

    std::shared_ptr<platform::audio_device> device_;
};

// ---------------------------------------------------------------------------------------------
// Devices

TEST(audio_device, creation_fails_without_an_output) {
    // Starts with a device pointer that is not null, so that finding null afterwards proves that a
    // failed creation clears it.
    platform::audio_select_backend(platform::audio_backend::none);
    std::shared_ptr<platform::audio_device> device =
        std::make_shared<platform::audio_device>(nullptr);
    EXPECT_EQ(platform::audio_device::create(&device), platform::AUDIO_ERR_NO_DRIVER);
    EXPECT_EQ(device, nullptr);
    // No fixture puts the output back here, so the test does it itself.
    platform::audio_select_backend(platform::audio_backend::output);
}

TEST(audio_device, real_output_without_a_driver_fails_creation) {
    // SDL takes its driver's name from this variable, and a name it does not know leaves the real
    // output without a driver. The variable is removed at the end so that later tests do not
    // inherit it.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    platform::audio_select_backend(platform::audio_backend::output);
    std::shared_ptr<platform::audio_device> device;
    EXPECT_EQ(platform::audio_device::create(&device), platform::AUDIO_ERR_NO_DRIVER);
    EXPECT_EQ(device, nullptr);
    unsetenv("SDL_AUDIODRIVER");
}

TEST_F(audio_fixture, cooperative_level_wants_a_window_and_the_normal_level) {
    // Each refused call breaks one condition: the first has no window but the right level, the
    // second has a window but the level 2.
    EXPECT_EQ(device_->set_cooperative_level(0, platform::AUDIO_COOPERATIVE_NORMAL),
              platform::AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(device_->set_cooperative_level(7, 2), platform::AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(device_->set_cooperative_level(7, platform::AUDIO_COOPERATIVE_NORMAL),
              platform::AUDIO_OK);
}

TEST_F(audio_fixture, foreground_window_is_what_the_host_set) {
    platform::set_foreground_window(0x1234);
    EXPECT_EQ(platform::foreground_window(), 0x1234u);
    // Setting 0 both checks that the window can be cleared and leaves none set for the tests that
    // follow.
    platform::set_foreground_window(0);
    EXPECT_EQ(platform::foreground_window(), 0u);
}

TEST_F(audio_fixture, device_keeps_its_output_when_the_host_chooses_another) {
    // The device already exists, so the new choice must not reach it: it still makes a buffer, and
    // the play is still recorded by the test output.
    platform::audio_select_backend(platform::audio_backend::none);
    auto b = buffer(STEREO8, 8);
    ASSERT_EQ(b->play(), platform::AUDIO_OK);
    EXPECT_EQ(platform::audio_test_plays().size(), 1u);
}

// One row of the table: what is asked for and the result expected. The name also becomes part of
// the test's name, so it must be unique and hold only letters, digits and underscores.
struct description_case {
    const char* name;
    wave_format format;
    unsigned bytes;
    unsigned size; // of the description
    unsigned flags;
    audio_result expected;
};
// gtest finds this by the type of its argument and prints the name instead of the raw bytes of the
// struct. It must stay in the namespace of the struct to be found.
void PrintTo(const description_case& c, std::ostream* os) {
    *os << c.name;
}

// A refused row is wrong in one respect, so that its result can be traced to that. The sizes
// follow the frames: 627 bytes is half a frame too much or too little for frames of 2 bytes, but
// is 209 whole frames of 3 bytes in the rows for 24 bits and three channels. The wrong block align
// has 4 where 2 channels of 8 bits need 2, with a byte rate that matches the 4.
const description_case description_cases[] = {
    {"stereo8", STEREO8, 628, 20, 0x100E2, platform::AUDIO_OK},
    {"mono16", MONO16, 694, 20, 0x100E2, platform::AUDIO_OK},
    {"mono8_44100_no_flags", {1, 1, 44100, 44100, 1, 8}, 5, 20, 0, platform::AUDIO_OK},
    {"smallest", MONO16, 4, 20, 0x100E2, platform::AUDIO_OK},
    {"too_small", {1, 1, 44100, 44100, 1, 8}, 3, 20, 0x100E2, platform::AUDIO_ERR_INVALID_PARAM},
    {"too_large", STEREO8, 0x10000000, 20, 0x100E2, platform::AUDIO_ERR_INVALID_PARAM},
    {"part_of_a_frame", STEREO8, 627, 20, 0x100E2, platform::AUDIO_ERR_INVALID_PARAM},
    {"description_of_other_size", STEREO8, 628, 24, 0x100E2, platform::AUDIO_ERR_INVALID_PARAM},
    {"primary_buffer_flag", STEREO8, 628, 20, 0x1, platform::AUDIO_ERR_INVALID_PARAM},
    {"float_samples",
     {3, 1, 22050, 88200, 4, 32},
     628,
     20,
     0x100E2,
     platform::AUDIO_ERR_BAD_FORMAT},
    {"24_bit", {1, 1, 22050, 66150, 3, 24}, 627, 20, 0x100E2, platform::AUDIO_ERR_BAD_FORMAT},
    {"three_channels",
     {1, 3, 22050, 66150, 3, 8},
     627,
     20,
     0x100E2,
     platform::AUDIO_ERR_BAD_FORMAT},
    {"wrong_block_align",
     {1, 2, 22050, 88200, 4, 8},
     628,
     20,
     0x100E2,
     platform::AUDIO_ERR_BAD_FORMAT},
    {"no_rate", {1, 2, 0, 0, 2, 8}, 628, 20, 0x100E2, platform::AUDIO_ERR_BAD_FORMAT},
};

class buffer_descriptions : public audio_fixture,
                            public testing::WithParamInterface<description_case> {};

TEST_P(buffer_descriptions, are_accepted_or_refused) {
    const description_case& c = GetParam();
    // Size and flags are overwritten after describe(), which fills in values that are accepted.
    platform::audio_buffer_description d = describe(&c.format, c.bytes);
    d.size = c.size;
    d.flags = c.flags;
    std::shared_ptr<platform::audio_buffer> b;
    EXPECT_EQ(device_->create_buffer(d, &b), c.expected);
    // The buffer pointer starts null, so this holds only if it is set on success and left null on
    // each refusal.
    EXPECT_EQ(b != nullptr, c.expected == platform::AUDIO_OK);
    if (b) {
        EXPECT_EQ(b->bytes(), c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(cases, buffer_descriptions, testing::ValuesIn(description_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(audio_fixture, buffer_without_format_is_refused) {
    // The table holds its formats by value and cannot express a missing one. Its result is an
    // invalid parameter, not the bad format that an unsuitable format gives.
    platform::audio_buffer_description d = describe(nullptr, 628);
    std::shared_ptr<platform::audio_buffer> b;
    EXPECT_EQ(device_->create_buffer(d, &b), platform::AUDIO_ERR_INVALID_PARAM);
}

TEST_F(audio_fixture, new_buffer_holds_silence) {
    // Silence depends on the sample size: 8-bit samples are unsigned with their middle at 0x80,
    // while 16-bit samples are signed with their middle at 0.
    EXPECT_EQ(contents(*buffer(STEREO8, 628)), std::vector<std::uint8_t>(628, 0x80));
    EXPECT_EQ(contents(*buffer(MONO16, 694)), std::vector<std::uint8_t>(694, 0));
}

// ---------------------------------------------------------------------------------------------
// Locking

struct lock_case {
    // The refused rows leave out the last three fields, which are then zero; the test returns
    // before it reads them.
    const char* name;
    unsigned offset, bytes;
    audio_result expected;
    unsigned part1_at, bytes1, bytes2; // the second part always starts at 0
};
void PrintTo(const lock_case& c, std::ostream* os) {
    *os << c.name;
}

// The buffer has 628 bytes. In the wrapping row 600 + 100 passes the end, so 628 - 600 = 28 bytes
// come first and the other 72 start again at 0. A lock may cover the whole buffer from any offset
// inside it, but the offset 628 is already outside.
const lock_case lock_cases[] = {
    {"whole", 0, 628, platform::AUDIO_OK, 0, 628, 0},
    {"inside", 100, 200, platform::AUDIO_OK, 100, 200, 0},
    {"up_to_the_end", 600, 28, platform::AUDIO_OK, 600, 28, 0},
    {"wrapping", 600, 100, platform::AUDIO_OK, 600, 28, 72},
    {"whole_from_the_middle", 314, 628, platform::AUDIO_OK, 314, 314, 314},
    {"offset_at_the_end", 628, 1, platform::AUDIO_ERR_INVALID_PARAM},
    {"longer_than_the_buffer", 0, 629, platform::AUDIO_ERR_INVALID_PARAM},
    {"nothing", 0, 0, platform::AUDIO_ERR_INVALID_PARAM},
};

class buffer_locks : public audio_fixture, public testing::WithParamInterface<lock_case> {};

TEST_P(buffer_locks, report_one_or_two_parts) {
    const lock_case& c = GetParam();
    auto b = buffer(STEREO8, 628);
    // A first lock of the whole buffer finds where its memory begins, so that the parts can be
    // checked as addresses. It must be unlocked before the next lock, as only one may be held.
    platform::audio_lock whole;
    ASSERT_EQ(b->lock(0, 628, &whole), platform::AUDIO_OK);
    auto* start = static_cast<std::uint8_t*>(whole.part1);
    ASSERT_EQ(b->unlock(whole), platform::AUDIO_OK);

    platform::audio_lock parts;
    ASSERT_EQ(b->lock(c.offset, c.bytes, &parts), c.expected);
    // A refused lock hands out no memory and holds nothing, so there is nothing to unlock.
    if (c.expected != platform::AUDIO_OK) {
        EXPECT_EQ(parts.part1, nullptr);
        return;
    }
    EXPECT_EQ(parts.part1, start + c.part1_at);
    EXPECT_EQ(parts.bytes1, c.bytes1);
    // Without a wrap the second part is a null pointer with length 0; with one it is the start of
    // the buffer.
    EXPECT_EQ(parts.part2, c.bytes2 ? start : nullptr);
    EXPECT_EQ(parts.bytes2, c.bytes2);
    EXPECT_EQ(b->unlock(parts), platform::AUDIO_OK);
}

INSTANTIATE_TEST_SUITE_P(cases, buffer_locks, testing::ValuesIn(lock_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(audio_fixture, one_lock_at_a_time_and_unlock_takes_the_locked_parts) {
    auto b = buffer(STEREO8, 628);
    platform::audio_lock parts, again;
    // Nothing is locked yet, so even empty parts are refused as a wrong call, not as a wrong
    // parameter.
    EXPECT_EQ(b->unlock(parts), platform::AUDIO_ERR_INVALID_CALL);
    ASSERT_EQ(b->lock(0, 10, &parts), platform::AUDIO_OK);
    // The two ranges do not overlap; a second lock is refused all the same.
    EXPECT_EQ(b->lock(20, 10, &again), platform::AUDIO_ERR_INVALID_CALL);
    std::uint8_t elsewhere[4];
    // Parts that the lock did not give out are refused and the lock stays held, which is why the
    // unlock with the right parts still succeeds afterwards.
    platform::audio_lock foreign{elsewhere, 4, nullptr, 0};
    EXPECT_EQ(b->unlock(foreign), platform::AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(b->unlock(parts), platform::AUDIO_OK);
    EXPECT_EQ(b->lock(20, 10, &again), platform::AUDIO_OK);
}

// ---------------------------------------------------------------------------------------------
// Playing

std::vector<std::uint8_t> ramp(std::size_t n, int first) {
    // Neighbouring bytes differ, so a wrong start or length shows in a comparison: ramp(16, 10)
    // gives 10 to 25. Values past 255 wrap to 0.
    std::vector<std::uint8_t> r(n);
    for (std::size_t i = 0; i < n; ++i)
        r[i] = static_cast<std::uint8_t>(first + i);
    return r;
}

TEST_F(audio_fixture, play_sends_the_bytes_from_the_position_to_the_end) {
    auto b = buffer(STEREO8, 16);
    const std::vector<std::uint8_t> bytes = ramp(16, 10);
    fill(*b, bytes);
    EXPECT_EQ(b->set_position(16), platform::AUDIO_ERR_INVALID_PARAM);
    // A frame has 2 bytes here, so 7 becomes 6 and the play carries the ten bytes from 6 to 15,
    // whose values are 16 to 25.
    ASSERT_EQ(b->set_position(7), platform::AUDIO_OK); // rounded down to its frame
    ASSERT_EQ(b->play(), platform::AUDIO_OK);
    ASSERT_EQ(b->set_position(0), platform::AUDIO_OK);
    ASSERT_EQ(b->play(), platform::AUDIO_OK);
    auto plays = platform::audio_test_plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].buffer, b->serial());
    EXPECT_EQ(plays[0].position, 6u);
    EXPECT_EQ(plays[0].bytes, std::vector<std::uint8_t>(bytes.begin() + 6, bytes.end()));
    EXPECT_EQ(plays[1].position, 0u);
    EXPECT_EQ(plays[1].bytes, bytes);
    EXPECT_EQ(unsigned{plays[1].format.samples_per_second}, 22050u);
}

TEST_F(audio_fixture, lost_buffer_reports_the_loss_until_restored_with_its_contents_gone) {
    auto b = buffer(STEREO8, 16);
    fill(*b, ramp(16, 10));
    platform::audio_fail_next(platform::audio_step::play, platform::AUDIO_ERR_BUFFER_LOST);
    EXPECT_EQ(b->play(), platform::AUDIO_ERR_BUFFER_LOST);
    // The failure was asked for once, so this second result comes from the buffer itself, which
    // stays lost until a restore succeeds.
    EXPECT_EQ(b->play(), platform::AUDIO_ERR_BUFFER_LOST);
    platform::audio_lock parts;
    EXPECT_EQ(b->lock(0, 16, &parts), platform::AUDIO_ERR_BUFFER_LOST);
    // With no result given, the step fails with AUDIO_ERR_GENERIC. The failed restore leaves the
    // buffer lost.
    platform::audio_fail_next(platform::audio_step::restore);
    EXPECT_EQ(b->restore(), platform::AUDIO_ERR_GENERIC);
    EXPECT_EQ(b->play(), platform::AUDIO_ERR_BUFFER_LOST);
    EXPECT_EQ(b->restore(), platform::AUDIO_OK);
    // Restored memory is all zeros, which is not silence for 8-bit samples (0x80), so the owner
    // has to fill it again before playing.
    EXPECT_EQ(contents(*b), std::vector<std::uint8_t>(16, 0));
    EXPECT_EQ(b->play(), platform::AUDIO_OK);
    EXPECT_TRUE(platform::audio_test_plays().size() == 1);
}

TEST_F(audio_fixture, failures_asked_for_in_turn_are_taken_in_turn) {
    auto b = buffer(STEREO8, 16);
    // Failures of one step form a queue and each call takes one: first GENERIC, then
    // OUT_OF_MEMORY, then the call succeeds.
    platform::audio_fail_next(platform::audio_step::set_position, platform::AUDIO_ERR_GENERIC);
    platform::audio_fail_next(platform::audio_step::set_position,
                              platform::AUDIO_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(b->set_position(0), platform::AUDIO_ERR_GENERIC);
    EXPECT_EQ(b->set_position(0), platform::AUDIO_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(b->set_position(0), platform::AUDIO_OK);
    platform::audio_fail_next(platform::audio_step::unlock, platform::AUDIO_ERR_GENERIC);
    platform::audio_lock parts;
    ASSERT_EQ(b->lock(0, 4, &parts), platform::AUDIO_OK);
    EXPECT_EQ(b->unlock(parts), platform::AUDIO_ERR_GENERIC);
    // The failed unlock did not release the lock, so the same parts can be handed back again.
    EXPECT_EQ(b->unlock(parts), platform::AUDIO_OK);
}

TEST_F(audio_fixture, listener_hears_every_play) {
    std::vector<std::uint64_t> heard;
    // The listener holds a reference to `heard`, so it has to be removed before `heard` goes out
    // of scope.
    platform::audio_set_play_listener(
        [&](const platform::audio_play& p) { heard.push_back(p.buffer); });
    auto a = buffer(STEREO8, 8), b = buffer(MONO16, 8);
    ASSERT_EQ(a->play(), platform::AUDIO_OK);
    ASSERT_EQ(b->play(), platform::AUDIO_OK);
    // The failed play must not be heard, nor the one after the listener is removed, so `heard`
    // ends with one entry for each buffer.
    platform::audio_fail_next(platform::audio_step::play);
    EXPECT_NE(a->play(), platform::AUDIO_OK);
    platform::audio_set_play_listener(nullptr);
    ASSERT_EQ(a->play(), platform::AUDIO_OK);
    EXPECT_EQ(heard, (std::vector<std::uint64_t>{a->serial(), b->serial()}));
}

// ---------------------------------------------------------------------------------------------
// The mix

TEST_F(audio_fixture, mono_at_half_the_rate_goes_to_both_channels_twice) {
    auto b = buffer(MONO16, 4);
    // Samples are stored low byte first.
    fill(*b, {0x34, 0x12, 0xFF, 0xFF}); // 0x1234, -1
    ASSERT_EQ(b->play(), platform::AUDIO_OK);
    // Five frames are ten values. Each of the two samples fills two frames of two channels, which
    // makes eight values, and the fifth frame is silent because the buffer has ended.
    EXPECT_EQ(platform::audio_test_render(5),
              (std::vector<std::int16_t>{0x1234, 0x1234, 0x1234, 0x1234, -1, -1, -1, -1, 0, 0}));
}

TEST_F(audio_fixture, buffers_mix_by_summing_and_clip_at_full_scale) {
    auto a = buffer(STEREO8, 4), b = buffer(STEREO8, 4);
    fill(*a, {0xC0, 0x40, 0xF0, 0x10}); // +64, -64, +112, -112 (x 256)
    fill(*b, {0xA0, 0x60, 0xF0, 0x10}); // +32, -32, +112, -112
    ASSERT_EQ(a->play(), platform::AUDIO_OK);
    ASSERT_EQ(b->play(), platform::AUDIO_OK);
    // The first frame adds up to 64 + 32 = 96 (x 256). The second would be 224 x 256 = 57344,
    // which does not fit in 16 bits, so it stops at 32767 and, on the negative side, at -32768.
    EXPECT_EQ(platform::audio_test_render(2),
              (std::vector<std::int16_t>{96 * 256, -96 * 256, 32767, -32768}));
}

// ---------------------------------------------------------------------------------------------
// The real output, writing to a file through SDL's disk driver

TEST(audio_real_output, plays_the_samples_into_the_output) {
    // The process id keeps test programs that run at the same time from writing to one file.
    auto file = std::filesystem::temp_directory_path() /
                ("sound_tests_disk_" + std::to_string(getpid()) + ".raw");
    // Both variables must be set before the device is created, since SDL reads them when it opens
    // its output.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    platform::audio_select_backend(platform::audio_backend::output);
    std::shared_ptr<platform::audio_device> device;
    ASSERT_EQ(platform::audio_device::create(&device), platform::AUDIO_OK);
    platform::audio_buffer_description d = describe(&STEREO8, 200);
    std::shared_ptr<platform::audio_buffer> b;
    ASSERT_EQ(device->create_buffer(d, &b), platform::AUDIO_OK);
    platform::audio_lock parts;
    ASSERT_EQ(b->lock(0, 200, &parts), platform::AUDIO_OK);
    auto* p = static_cast<std::uint8_t*>(parts.part1);
    // The channels run in opposite directions, left from 28 up to 226 and right from 254 down to
    // 56, so swapped channels or a shifted start would not match.
    for (unsigned i = 0; i < 200; ++i)
        p[i] = static_cast<std::uint8_t>(i % 2 ? 255 - i : 28 + i);
    // Worked out while the lock is held, because `p` points into the buffer and may not be used
    // after the unlock.
    std::vector<std::int16_t> expected = sound_test::stereo8_as_output(p, 200);
    ASSERT_EQ(b->unlock(parts), platform::AUDIO_OK);
    ASSERT_EQ(b->play(), platform::AUDIO_OK);
    // The output has to be closed before the file is read, so that the samples played have been
    // written.
    EXPECT_TRUE(platform::audio_output_close(2000));
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    std::vector<std::int16_t> written = sound_test::read_output_file(file);
    // Removed before the check, so that a failed comparison leaves no file behind.
    std::filesystem::remove(file);
    EXPECT_TRUE(sound_test::sounds_alone(written, expected));
}

} // namespace
