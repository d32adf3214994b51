// The CRT displays' key combination: the host configuration line and the keyboard test.
#include "crt/panel_key.h"

#include "platform/keys.h"
#include "platform/path.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace {

// Checks how a display's key combination is read from the host configuration and how it is matched
// against the keyboard. Each configuration case is written as files into a temporary folder that
// becomes the base path, and host_cfg_panel_key then overwrites a key preset to built-in values.
// Each press case sets the modifiers, presses a key and asks panel_key_pressed twice, because
// asking uses up the press. Base path and key state outlive a single test, so the fixtures reset
// them around each one.
struct config_case {
    const char* what;
    std::optional<std::string> fltsim98; // contents of Fltsim98.cfg, if present
    std::optional<std::string> fs2000;   // contents of Fs2000.cfg, if present
    const char* entry;
    panel_key expected; // starting from the built-in {9, 9}
};

// googletest finds this overload through the argument's type and shows the case's text in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const config_case& c, std::ostream* os) {
    *os << c.what;
}

std::string long_line_hiding_an_entry() {
    // 1,000 characters; "PANEL_8=57,0" sits where a reader cutting lines at 259 characters would
    // start a new line.
    std::string line = "SOUND=" + std::string(253, 'x');
    // SOUND= has 6 characters and the x run 253, so the entry starts at index 259. After its 12
    // characters, 729 y fill the line up to 1,000.
    line += "PANEL_8=57,0";
    line += std::string(1000 - line.size(), 'y');
    return line;
}

// A missing number and a missing comma are treated differently: without digits the key reads as 0,
// while without a comma the modifier bits keep their preset. So "PANEL_8=" gives {0, 9} and
// "PANEL_8=,3" gives {0, 3}. In "PANEL_8=56 x,2,1" the key ends at the blank and the bits follow
// the first comma, giving {56, 2}. When no line matches, both values stay at {9, 9}. The lowest
// int is written as -2147483647 - 1 because 2147483648 does not fit an int.
const config_case config_cases[] = {
    {"no file", std::nullopt, std::nullopt, PFD_KEY_ENTRY, {9, 9}},
    {"only Fs2000.cfg", std::nullopt, "PANEL_8=56,1\n", PFD_KEY_ENTRY, {56, 1}},
    {"both files: only Fltsim98.cfg is read",
     "[PANELS]\nPANEL_9=12,0\n",
     "PANEL_8=56,1\n",
     PFD_KEY_ENTRY,
     {9, 9}},
    {"both files with the entry", "PANEL_8=20,2\n", "PANEL_8=56,1\n", PFD_KEY_ENTRY, {20, 2}},
    {"first of two matching lines",
     "PANEL_8=56,1\nPANEL_8=30,0\n",
     std::nullopt,
     PFD_KEY_ENTRY,
     {56, 1}},
    {"entry of the other display",
     "PANEL_8=56,1\nPANEL_9=33,3\n",
     std::nullopt,
     ND_KEY_ENTRY,
     {33, 3}},
    {"eighth character differs", "PANEL_8856,1\n", std::nullopt, PFD_KEY_ENTRY, {9, 9}},
    {"entry without the equals sign", "PANEL_8\n", std::nullopt, PFD_KEY_ENTRY, {9, 9}},
    {"modifier bits 9 kept as written", "PANEL_8=56,9\n", std::nullopt, PFD_KEY_ENTRY, {56, 9}},
    {"no digits after the entry", "PANEL_8=,3\n", std::nullopt, PFD_KEY_ENTRY, {0, 3}},
    {"entry alone", "PANEL_8=\n", std::nullopt, PFD_KEY_ENTRY, {0, 9}},
    {"no comma keeps the built-in bits", "PANEL_8=56\n", std::nullopt, PFD_KEY_ENTRY, {56, 9}},
    {"first comma after the key", "PANEL_8=56 x,2,1\n", std::nullopt, PFD_KEY_ENTRY, {56, 2}},
    {"blanks in the numbers", "PANEL_8= 56, 1\n", std::nullopt, PFD_KEY_ENTRY, {56, 1}},
    {"blank lines and leading blanks",
     "\n\n  \t\n   \tPANEL_8=12,2\n",
     std::nullopt,
     PFD_KEY_ENTRY,
     {12, 2}},
    {"Windows line ends", "[PANELS]\r\nPANEL_8=56,1\r\n", std::nullopt, PFD_KEY_ENTRY, {56, 1}},
    {"last line without line end", "x\nPANEL_8=56,1", std::nullopt, PFD_KEY_ENTRY, {56, 1}},
    {"huge numbers held at the 32-bit ends",
     "PANEL_8=99999999999,-99999999999\n",
     std::nullopt,
     PFD_KEY_ENTRY,
     {2147483647, -2147483647 - 1}},
    {"1,000-character line stays one line",
     long_line_hiding_an_entry() + "\nPANEL_8=56,1\n",
     std::nullopt,
     PFD_KEY_ENTRY,
     {56, 1}},
    {"1,000-character matching line",
     "PANEL_8=56,1" + std::string(988, ' ') + "\n",
     std::nullopt,
     PFD_KEY_ENTRY,
     {56, 1}},
};

class host_config_test : public ::testing::TestWithParam<config_case> {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/panel-key-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        platform::path_set_base(folder);
    }
    void TearDown() override {
        // The base path is moved off the folder before the folder is deleted, so later tests do
        // not look inside one that is gone.
        platform::path_set_base("");
        std::filesystem::remove_all(folder);
    }
    // nullopt creates no file at all, which is how a case says that a file is absent. A failed
    // ASSERT in here leaves only this helper, and the test body carries on.
    void write(const char* name, const std::optional<std::string>& contents) {
        if (!contents) return;
        // The bytes go down exactly as given, so the cases with \r\n and with no final line end
        // reach the reader unchanged.
        std::FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(contents->data(), 1, contents->size(), file);
        std::fclose(file);
    }

    std::string folder;
};

TEST_P(host_config_test, ReadsTheKeyOfTheEntry) {
    const config_case& c = GetParam();
    write("Fltsim98.cfg", c.fltsim98);
    write("Fs2000.cfg", c.fs2000);
    // Cases for either display start from this preset, so a fallback under ND_KEY_ENTRY would also
    // show {9, 9} and not that display's own built-in bits.
    panel_key key = PFD_KEY_BUILT_IN;
    host_cfg_panel_key(c.entry, &key.key, &key.modifier_bits);
    EXPECT_EQ(key.key, c.expected.key) << c.what;
    EXPECT_EQ(key.modifier_bits, c.expected.modifier_bits) << c.what;
}

// Cases are named by index because test names may hold only letters, digits and underscores, and
// the descriptions contain blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(lines, host_config_test, ::testing::ValuesIn(config_cases),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

// Both displays share key 9, and bits 9 and 8 differ only in bit 0, so Shift alone decides which
// of the two a press is meant for.
TEST(panel_key_test, BuiltInCombinations) {
    EXPECT_STREQ(PFD_KEY_ENTRY, "PANEL_8=");
    EXPECT_STREQ(ND_KEY_ENTRY, "PANEL_9=");
    EXPECT_EQ(PFD_KEY_BUILT_IN.key, 9);
    EXPECT_EQ(PFD_KEY_BUILT_IN.modifier_bits, 9);
    EXPECT_EQ(ND_KEY_BUILT_IN.key, 9);
    EXPECT_EQ(ND_KEY_BUILT_IN.modifier_bits, 8);
}

struct press_case {
    panel_key key;
    int pressed; // the key pressed before the poll (-1: none)
    bool shift, ctrl;
    bool expected;
};

// Bit 0 asks for Shift and bit 1 for Ctrl, and the match is exact: a modifier too many fails just
// like one too few. {71, 3} needs both, {71, 2} needs Ctrl, and {9, 8} needs neither, since only
// bit 3 is set.
const press_case press_cases[] = {
    {{56, 1}, 56, true, false, true},
    {{56, 1}, 56, true, true, false}, // Shift, Ctrl and the key together
    {{56, 1}, 56, false, false, false},
    {{56, 1}, -1, true, false, false}, // modifiers alone
    {{56, 1}, 57, true, false, false}, // another key
    {{9, 9}, 9, true, false, true},    // bit 3 ignored: Shift down, Ctrl up
    {{9, 9}, 9, true, true, false},
    {{9, 9}, 9, false, false, false},
    {{9, 8}, 9, false, false, true},
    {{9, 8}, 9, true, false, false},
    {{9, 8}, 9, false, true, false},
    {{71, 2}, 71, false, true, true},
    {{71, 3}, 71, true, true, true},
    {{71, 3}, 71, false, true, false},
};

class panel_key_press_test : public ::testing::TestWithParam<press_case> {
protected:
    void SetUp() override { platform::key_reset(); }
    void TearDown() override { platform::key_reset(); }
};

TEST_P(panel_key_press_test, MatchesTheCombination) {
    const press_case& c = GetParam();
    platform::key_set_modifiers(c.shift, c.ctrl);
    if (c.pressed >= 0) platform::key_press(c.pressed);
    EXPECT_EQ(panel_key_pressed(c.key), c.expected);
    // This holds for the cases that expect no match as well, so the second answer is false
    // throughout.
    EXPECT_FALSE(panel_key_pressed(c.key)) << "a press counts once";
}

// Builds names such as key56_bits1_pressed57_shift. Names must be unique within the suite, and the
// expected result is not part of them, so two cases with the same input would clash. A key of -1
// becomes "none" because a minus sign is not allowed in a name.
std::string press_name(const ::testing::TestParamInfo<press_case>& info) {
    const press_case& c = info.param;
    return "key" + std::to_string(c.key.key) + "_bits" + std::to_string(c.key.modifier_bits) +
           "_pressed" + (c.pressed < 0 ? std::string("none") : std::to_string(c.pressed)) +
           (c.shift ? "_shift" : "") + (c.ctrl ? "_ctrl" : "");
}

INSTANTIATE_TEST_SUITE_P(combinations, panel_key_press_test, ::testing::ValuesIn(press_cases),
                         press_name);

TEST_F(panel_key_press_test, PressIsConsumedEvenWhenTheModifiersDiffer) {
    const panel_key key = {56, 1};
    platform::key_set_modifiers(true, true);
    platform::key_press(56);
    EXPECT_FALSE(panel_key_pressed(key));
    // Shift alone now fits bits 1, so a false result can only come from the missing press. If the
    // failed match had left the press in place, letting go of Ctrl would trigger the combination
    // late.
    platform::key_set_modifiers(true, false);
    EXPECT_FALSE(panel_key_pressed(key)) << "the earlier poll took the press";
    // A new press under the same modifiers matches, which shows that the failed attempts left
    // nothing blocked.
    platform::key_press(56);
    EXPECT_TRUE(panel_key_pressed(key));
}

} // namespace
