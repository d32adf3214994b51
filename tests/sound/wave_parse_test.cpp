// The RIFF parser on a table of images, on WAV files another program wrote, and on the clicks.
#include "riff_builder.h"
#include "sound_files.h"

#include "runtime/sound.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace sound_test;

namespace {

// A 16-byte "fmt " body, so with the 12-byte RIFF header and two 8-byte chunk headers a following
// "data" body starts at 12 + 8 + 16 + 8 = 44.
const bytes FMT16 = pcm_format(1, 11025, 16);
// The same chunk with an 18-byte body, which moves everything after it two bytes further: a chunk
// behind it has its header at 38 instead of 36.
const bytes FMT18 = pcm_format(2, 22050, 8, 18);
const bytes SAMPLES = {1, 2, 3, 4, 5, 6};
// Three bytes, so a chunk holding them needs a pad byte before the next header. As "junk" in
// front, it puts the "fmt " body at 12 + 8 + 3 + 1 + 8 = 32.
const bytes ODD = {9, 8, 7};

// One image and what the parser must report for it. Rows with ok false leave the offsets and
// length at their defaults, since the test stops before comparing them. Two rows fix where the
// walk ends: a RIFF length of 28 ends at byte 8 + 28 = 36, exactly where the "data" header begins,
// so that chunk does not count, while 29 takes in its first byte and the whole chunk is read.
struct parse_case {
    const char* name;
    bytes image;
    bool ok;
    long format_at = -1; // offset of the "fmt " body; -1: none
    long data_at = -1;   // offset of the "data" body; -1: none
    unsigned length = 0;
};
// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// messages instead of a dump of the struct's bytes.
void PrintTo(const parse_case& c, std::ostream* os) {
    *os << c.name;
}

// Offsets of bodies: 12 (RIFF header) + 8 per chunk header + the bodies and pads before.
const parse_case parse_cases[] = {
    {"fmt_then_data", riff_image({{"fmt ", FMT16}, {"data", SAMPLES}}), true, 20, 44, 6},
    {"fmt18_fact_data", riff_image({{"fmt ", FMT18}, {"fact", {3, 0, 0, 0}}, {"data", SAMPLES}}),
     true, 20, 58, 6},
    {"data_before_fmt", riff_image({{"data", SAMPLES}, {"fmt ", FMT16}}), true, 34, 20, 6},
    {"fmt_of_14_bytes",
     riff_image({{"fmt ", bytes(FMT16.begin(), FMT16.begin() + 14)}, {"data", SAMPLES}}), true, 20,
     42, 6},
    {"fmt_of_14_bytes_ending_the_resource",
     riff_image({{"data", SAMPLES}, {"fmt ", bytes(FMT16.begin(), FMT16.begin() + 14)}}), false},
    {"fmt_of_13_bytes",
     riff_image({{"fmt ", bytes(FMT16.begin(), FMT16.begin() + 13)}, {"data", SAMPLES}}), false},
    {"odd_chunk_skips_its_pad", riff_image({{"junk", ODD}, {"fmt ", FMT16}, {"data", SAMPLES}}),
     true, 32, 56, 6},
    {"odd_chunk_without_pad_misleads",
     riff_image({{"junk", ODD, -1, false}, {"fmt ", FMT16}, {"data", SAMPLES}}), false},
    {"odd_data_length", riff_image({{"fmt ", FMT16}, {"data", ODD}}), true, 20, 44, 3},
    {"other_chunks_skipped",
     riff_image(
         {{"LIST", bytes(10, 'x')}, {"fmt ", FMT16}, {"cue ", bytes(4, 0)}, {"data", SAMPLES}}),
     true, 38, 74, 6},
    {"second_fmt_ignored", riff_image({{"fmt ", FMT16}, {"fmt ", bytes(2, 0)}, {"data", SAMPLES}}),
     true, 20, 54, 6},
    {"data_length_past_the_end", riff_image({{"fmt ", FMT16}, {"data", SAMPLES, 1000}}), false},
    {"data_length_one_past_the_end", riff_image({{"fmt ", FMT16}, {"data", SAMPLES, 7}}), false},
    {"fmt_length_past_the_end", riff_image({{"data", SAMPLES}, {"fmt ", FMT16, 0x7FFFFFF0}}),
     false},
    {"skipped_chunk_past_the_end",
     riff_image({{"junk", ODD, 0xFFFFFFFF}, {"fmt ", FMT16}, {"data", SAMPLES}}), false},
    {"riff_length_past_the_end", riff_image({{"fmt ", FMT16}}, "WAVE", 400), false},
    {"header_cut_inside_chunk_header",
     [] {
         bytes b = riff_image({{"fmt ", FMT16}, {"data", SAMPLES}});
         // The "fmt " body ends at 36, so the cut leaves the "data" tag without its length.
         // Resizing does not touch the RIFF length, which still describes the longer image.
         b.resize(40); // four bytes of the "data" header
         return b;
     }(),
     false},
    {"data_beyond_riff_length", riff_image({{"fmt ", FMT16}, {"data", SAMPLES}}, "WAVE", 28),
     false},
    {"chunk_starting_inside_riff_length_is_read",
     riff_image({{"fmt ", FMT16}, {"data", SAMPLES}}, "WAVE", 29), true, 20, 44, 6},
    {"walk_ends_once_both_are_found",
     riff_image({{"fmt ", FMT16}, {"data", SAMPLES}, {"junk", ODD, 0xFFFFFFF0}}), true, 20, 44, 6},
    {"no_data", riff_image({{"fmt ", FMT16}}), false},
    {"no_fmt", riff_image({{"data", SAMPLES}}), false},
    {"no_wave_tag", riff_image({{"fmt ", FMT16}, {"data", SAMPLES}}, "AVI "), false},
    {"no_riff_tag",
     [] {
         bytes b = riff_image({{"fmt ", FMT16}, {"data", SAMPLES}});
         // RIFX marks the big-endian form of the container; only the tag changes here, and that
         // alone must make the parse fail.
         b[0] = 'R', b[1] = 'I', b[2] = 'F', b[3] = 'X';
         return b;
     }(),
     false},
    {"shorter_than_a_header", bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V'}, false},
    {"empty", bytes{}, false},
};

class wave_parse_table : public testing::TestWithParam<parse_case> {};

// Each row is parsed with all three outputs wanted. A failing row ends after the result is
// compared; a successful one has its pointers turned back into offsets, so the table needs no
// addresses.
TEST_P(wave_parse_table, finds_the_bodies_or_fails) {
    const parse_case& c = GetParam();
    // The outputs start at values no row expects, so a successful parse that forgets to set one is
    // caught. The made-up pointers are only compared, never read through.
    const platform::wave_format* format = reinterpret_cast<const platform::wave_format*>(1);
    const std::uint8_t* data = reinterpret_cast<const std::uint8_t*>(1);
    u32 length = 99;
    ASSERT_EQ(wave_parse(c.image.data(), c.image.size(), &format, &data, &length), c.ok);
    if (!c.ok) return;
    auto at = [&](const void* p) { return static_cast<const std::uint8_t*>(p) - c.image.data(); };
    EXPECT_EQ(at(format), c.format_at);
    EXPECT_EQ(at(data), c.data_at);
    EXPECT_EQ(length, c.length);
}

// The row's name becomes part of the test's name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(images, wave_parse_table, testing::ValuesIn(parse_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A null output pointer means the caller does not want that item, and the parser must then neither
// require its chunk nor check it.
TEST(wave_parse, outputs_start_as_zero_and_only_wanted_ones_count) {
    bytes only_data = riff_image({{"data", SAMPLES}});
    const std::uint8_t* data = nullptr;
    u32 length = 0;
    // Without the format wanted, a wave without "fmt " is enough.
    ASSERT_TRUE(wave_parse(only_data.data(), only_data.size(), nullptr, &data, &length));
    // The only chunk follows the RIFF header, so its body is at 12 + 8 = 20.
    EXPECT_EQ(data, only_data.data() + 20);
    EXPECT_EQ(length, 6u);
    // Reset to a wrong value, because the 6 left by the previous call would hide a parse that does
    // not write the length when the data pointer is not wanted.
    length = 77;
    ASSERT_TRUE(wave_parse(only_data.data(), only_data.size(), nullptr, nullptr, &length));
    EXPECT_EQ(length, 6u);
    // A "fmt " chunk nobody wants is skipped, however short.
    bytes short_format = riff_image({{"fmt ", bytes(4, 0)}, {"data", SAMPLES}});
    ASSERT_TRUE(wave_parse(short_format.data(), short_format.size(), nullptr, &data, nullptr));
    // 12 + 8 + 4 for the short "fmt " chunk, then 8 for the "data" header, gives 32. The four-byte
    // body would fail the parse if the format were wanted, as the 13-byte row does.
    EXPECT_EQ(data, short_format.data() + 32);

    bytes only_format = riff_image({{"fmt ", FMT16}});
    const platform::wave_format* format = nullptr;
    ASSERT_TRUE(wave_parse(only_format.data(), only_format.size(), &format, nullptr, nullptr));
    // The braces copy the field into a temporary. GoogleTest takes its arguments by reference, and
    // a field inside a byte image need not be aligned for one.
    EXPECT_EQ(unsigned{format->samples_per_second}, 11025u);
    EXPECT_EQ(unsigned{format->bits_per_sample}, 16u);

    // A failed parse leaves what it did not find at zero.
    format = reinterpret_cast<const platform::wave_format*>(1);
    // The image has no "fmt " chunk but the format is wanted, so the parse fails, and the made-up
    // pointer must have been replaced by null.
    ASSERT_FALSE(wave_parse(only_data.data(), only_data.size(), &format, &data, &length));
    EXPECT_EQ(format, nullptr);
}

// The "fmt " body is at offset 32 of the image, so behind one extra byte it lies at 33 and its
// 32-bit fields are misaligned. Reading them must still give the values that went in.
TEST(wave_parse, format_fields_read_in_place_at_any_alignment) {
    bytes image = riff_image({{"junk", ODD}, {"fmt ", FMT18}, {"data", SAMPLES}});
    bytes shifted(1, 0); // the image at an odd address
    shifted.insert(shifted.end(), image.begin(), image.end());
    const platform::wave_format* format = nullptr;
    // The size is that of the image, not of the shifted buffer, because parsing starts one byte
    // in.
    ASSERT_TRUE(wave_parse(shifted.data() + 1, image.size(), &format, nullptr, nullptr));
    EXPECT_EQ(unsigned{format->format_tag}, unsigned{platform::WAVE_FORMAT_PCM});
    EXPECT_EQ(unsigned{format->channels}, 2u);
    EXPECT_EQ(unsigned{format->samples_per_second}, 22050u);
    // 22050 frames of 2 channels at 1 byte each make 44100 bytes per second, and one frame is 2
    // bytes.
    EXPECT_EQ(unsigned{format->bytes_per_second}, 44100u);
    EXPECT_EQ(unsigned{format->block_align}, 2u);
    EXPECT_EQ(unsigned{format->bits_per_sample}, 8u);
}

// ---------------------------------------------------------------------------------------------
// Files written by other programs

struct sox_case {
    const char* name;
    // Pasted into a shell command as it stands, so quotes inside it are handled by the shell.
    const char* options; // sox output options
    unsigned channels, rate, bits;
};
void PrintTo(const sox_case& c, std::ostream* os) {
    *os << c.name;
}

const sox_case sox_cases[] = {
    {"stereo8_22050", "-r 22050 -c 2 -b 8 -e unsigned-integer", 2, 22050, 8},
    {"mono16_11025", "-r 11025 -c 1 -b 16 -e signed-integer", 1, 11025, 16},
    {"stereo16_44100_with_comment", "-r 44100 -c 2 -b 16 --comment \"a LIST chunk\"", 2, 44100, 16},
};

class sox_files : public testing::TestWithParam<sox_case> {};

// sox writes a short tone as a WAV file and as bare samples; the parser finds exactly those
// samples in the WAV file, with the format sox was told.
TEST_P(sox_files, parse_as_sox_wrote_them) {
    if (std::system("sox --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
    const sox_case& c = GetParam();
    // The process id and the row's name keep test processes running side by side out of each
    // other's files.
    auto dir = std::filesystem::temp_directory_path() /
               ("sound_tests_" + std::to_string(getpid()) + "_" + c.name);
    std::filesystem::create_directories(dir);
    std::string wav = (dir / "tone.wav").string(), raw = (dir / "tone.raw").string();
    // The input is sox's null file, with the tone made by the synth effect. The options stand just
    // before the WAV path, so they describe that output.
    std::string make = std::string("sox -n ") + c.options + " " + wav + " synth 0.0137 sine 880";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    // The raw copy is made from the finished WAV file, not from a second synthesis, so both hold
    // the same samples and can be compared byte for byte.
    std::string strip = "sox " + wav + " -t raw " + raw;
    ASSERT_EQ(std::system(strip.c_str()), 0) << strip;
    bytes image = read_bytes(wav), samples = read_bytes(raw);
    std::filesystem::remove_all(dir);

    const platform::wave_format* format = nullptr;
    const std::uint8_t* data = nullptr;
    u32 length = 0;
    ASSERT_TRUE(wave_parse(image.data(), image.size(), &format, &data, &length));
    EXPECT_EQ(unsigned{format->channels}, c.channels);
    EXPECT_EQ(unsigned{format->samples_per_second}, c.rate);
    EXPECT_EQ(unsigned{format->bits_per_sample}, c.bits);
    EXPECT_EQ(unsigned{format->block_align}, c.channels * c.bits / 8);
    // This has to stop the test on a mismatch: the comparison below reads as many bytes from the
    // image as the raw file has, and would run past the data if the lengths differed.
    ASSERT_EQ(length, samples.size());
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), data));
}

INSTANTIATE_TEST_SUITE_P(sox, sox_files, testing::ValuesIn(sox_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The clicks the modules carry

struct click_case {
    const char* form;
    // The sizes are those of the chunk bodies without their 8-byte headers. 628 data bytes of
    // 8-bit stereo are 314 frames; 1534 bytes of 16-bit mono are 767.
    unsigned channels, rate, bits, data_bytes, format_bytes;
    bool fact;
};
void PrintTo(const click_case& c, std::ostream* os) {
    *os << c.form;
}

const click_case click_cases[] = {
    {"stereo8", 2, 22050, 8, 628, 18, true},
    {"mono16_1534", 1, 11025, 16, 1534, 16, false},
    {"mono16_694", 1, 11025, 16, 694, 16, false},
};

class clicks_forms : public testing::TestWithParam<click_case> {};

// Reads a little-endian number without needing alignment; the caller must keep all four bytes
// inside the image. The top byte is made unsigned before the shift, as a value from 0x80 up would
// otherwise reach the sign bit of an int.
std::uint32_t u32_at(const bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Runs the clicks program for one form, then checks its file through the parser and again by
// walking the chunk headers by hand, so an extra or misplaced chunk shows up even if the parser
// would skip it.
TEST_P(clicks_forms, have_their_layout_and_a_sound) {
    const click_case& c = GetParam();
    auto file = std::filesystem::temp_directory_path() /
                ("sound_tests_" + std::to_string(getpid()) + "_" + c.form + ".wav");
    std::string run = std::string(CLICKS_PROGRAM) + " " + c.form + " " + file.string();
    ASSERT_EQ(std::system(run.c_str()), 0) << run;
    bytes image = read_bytes(file);
    std::filesystem::remove(file);

    const platform::wave_format* format = nullptr;
    const std::uint8_t* data = nullptr;
    u32 length = 0;
    ASSERT_TRUE(wave_parse(image.data(), image.size(), &format, &data, &length));
    EXPECT_EQ(unsigned{format->format_tag}, unsigned{platform::WAVE_FORMAT_PCM});
    EXPECT_EQ(unsigned{format->channels}, c.channels);
    EXPECT_EQ(unsigned{format->samples_per_second}, c.rate);
    EXPECT_EQ(unsigned{format->bits_per_sample}, c.bits);
    EXPECT_EQ(unsigned{format->bytes_per_second}, c.rate * c.channels * c.bits / 8);
    EXPECT_EQ(length, c.data_bytes);
    // The chunks in order: "fmt " of its size at 12, then "fact" with the frame count, then data.
    EXPECT_EQ(u32_at(image, 4), image.size() - 8);
    EXPECT_EQ(u32_at(image, 16), c.format_bytes);
    // The offset of the chunk header after "fmt ". For stereo8 it is 38; the 12-byte "fact" chunk
    // moves it to 50, so the data body starts at 58 and the file is 58 + 628 = 686 bytes long.
    std::size_t next = 20 + c.format_bytes;
    if (c.fact) {
        EXPECT_EQ(std::string(image.begin() + next, image.begin() + next + 4), "fact");
        EXPECT_EQ(u32_at(image, next + 8), c.data_bytes / format->block_align);
        next += 12;
    }
    EXPECT_EQ(data - image.data(), static_cast<long>(next + 8));
    EXPECT_EQ(image.size(), next + 8 + c.data_bytes);

    // A click: loud at its start, silent at its end.
    auto sample = [&](std::size_t frame) {
        // Points at the first channel of the frame; the second channel of a stereo form is not
        // examined.
        const std::uint8_t* p = data + frame * format->block_align;
        // 8-bit WAV samples are unsigned around 128, 16-bit ones signed and little-endian. Scaling
        // the first by 256 lets both share the limits below: 255 becomes 32512, and 0 becomes
        // -32768.
        return c.bits == 8 ? (p[0] - 128) * 256 : static_cast<std::int16_t>(p[0] | p[1] << 8);
    };
    std::size_t frames = length / format->block_align;
    int loudest = 0;
    for (std::size_t i = 0; i < frames / 3; ++i)
        loudest = std::max(loudest, std::abs(sample(i)));
    EXPECT_GT(loudest, 16000);
    // 256 is one 8-bit step away from the centre, so the 8-bit form may end on 127, 128 or 129.
    EXPECT_LE(std::abs(sample(frames - 1)), 256);
}

TEST_P(clicks_forms, read_by_sox_as_the_same_form) {
    // This test needs soxi, not sox itself, so it looks for that command.
    if (std::system("command -v soxi >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
    const click_case& c = GetParam();
    auto file = std::filesystem::temp_directory_path() /
                ("sound_tests_sox_" + std::to_string(getpid()) + "_" + c.form + ".wav");
    std::string run = std::string(CLICKS_PROGRAM) + " " + c.form + " " + file.string();
    ASSERT_EQ(std::system(run.c_str()), 0) << run;
    auto soxi = [&](const char* option) {
        std::string command = std::string("soxi ") + option + " " + file.string();
        std::FILE* pipe = popen(command.c_str(), "r");
        char line[64] = {};
        // With no output the line is empty and strtol gives 0, which matches no expected value, so
        // a failed soxi run fails the checks.
        if (pipe == nullptr || std::fgets(line, sizeof line, pipe) == nullptr) line[0] = 0;
        if (pipe) pclose(pipe);
        return std::strtol(line, nullptr, 10);
    };
    EXPECT_EQ(soxi("-c"), static_cast<long>(c.channels));
    EXPECT_EQ(soxi("-r"), static_cast<long>(c.rate));
    EXPECT_EQ(soxi("-b"), static_cast<long>(c.bits));
    // soxi counts samples per channel, so the data bytes are divided by the frame size: 628 / (2 *
    // 8 / 8) = 314.
    EXPECT_EQ(soxi("-s"), static_cast<long>(c.data_bytes / (c.channels * c.bits / 8)));
    std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(forms, clicks_forms, testing::ValuesIn(click_cases),
                         [](const auto& info) { return std::string(info.param.form); });

} // namespace
