// The display's per-aircraft configuration file beside its module: written with the defaults
// when missing, read line by line otherwise; what it holds shows in the speed tape's limit marks
// and the decision height line.
#include "pfd_host.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace pfd_test;

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(pfd_config, a_missing_file_is_written_with_the_defaults) {
    pfd_host host;
    const std::string text = read_file(host.sim() / "Gauges" / "crt_pfd.cfg");
    EXPECT_EQ(text, "// Config file for crt_pfd\n"
                    "// WARNING : Modify only numbers !\n"
                    "\n"
                    "StallSpeedFlap40=135\nStallSpeedFlap30=140\nStallSpeedFlap25=145\n"
                    "StallSpeedFlap15=150\nStallSpeedFlap10=160\nStallSpeedFlap05=165\n"
                    "StallSpeedFlap02=175\nStallSpeedFlap01=190\nStallSpeedFlap00=200\n"
                    "\n"
                    "Maxi_SpeedFlap40=160\nMaxi_SpeedFlap30=180\nMaxi_SpeedFlap25=205\n"
                    "Maxi_SpeedFlap15=220\nMaxi_SpeedFlap10=240\nMaxi_SpeedFlap05=260\n"
                    "Maxi_SpeedFlap02=275\nMaxi_SpeedFlap01=280\n"
                    "\n"
                    "Decision_Height =480\n"
                    "\n");
}

// The top row of the first red stall mark at flaps 40, in the air at 130 knots (the maximum
// speed's marks lie above row 80); -1 when none shows.
int first_stall_mark_row(pfd_host& host) {
    host.pass_hold();
    host.set(60, 0);      // in the air
    host.set(328, 17000); // flaps 40
    host.set(61, 130);
    host.set(116, 130);
    host.redraw_all();
    for (int y = 80; y < 239; ++y)
        if (host.index(37, y) == RED) return y;
    return -1;
}

TEST(pfd_config, lines_set_their_fields) {
    struct config_case {
        const char* what;
        std::string text;
        int stall_40; // knots: the first mark lies (stall - 130) * 256 / 150 pixels above the
                      // centre
    };
    const std::vector<config_case> cases = {
        {"default", "", 135},
        {"stall speed 120", "StallSpeedFlap40=120\n", 120},
        {"leading blanks and a second line", "   StallSpeedFlap40=150\n\nStallSpeedFlap40=125\r\n",
         125},
        {"a blank before the =", "StallSpeedFlap40 =120\n", 135},
        {"no digits", "StallSpeedFlap40=abc\n", 0},
        {"unknown lines", "// note\nSomething=1\n", 135},
    };
    for (const config_case& c : cases) {
        SCOPED_TRACE(c.what);
        pfd_host host({}, c.text.empty() ? std::string() : c.text + "\n");
        // marks from the stall speed down, every 17 pixels: the first at or below row 80
        int y = 128 - (256 * (c.stall_40 - 130)) / 150;
        if (y - 3 < 80) y += (80 - (y - 3) + 16) / 17 * 17;
        EXPECT_EQ(first_stall_mark_row(host), y - 3 < 239 ? y - 3 : -1);
        if (!c.text.empty()) {
            EXPECT_EQ(read_file(host.sim() / "Gauges" / "crt_pfd.cfg"), c.text + "\n")
                << "a file read is left as it is";
        }
    }
}

// A number beyond 32 bits is held at the largest one: a stall speed far above the tape, its marks
// down the whole tape (one within every 17 rows).
TEST(pfd_config, a_number_beyond_32_bits_is_held_at_the_largest) {
    pfd_host host({}, "StallSpeedFlap40=99999999999999999999\n");
    const int first = first_stall_mark_row(host);
    EXPECT_GE(first, 80);
    EXPECT_LT(first, 80 + 17);
    EXPECT_GE(host.count({37, 100, 38, 236}, RED), 3 * 7);
}

TEST(pfd_config, decision_height_moves_its_line) {
    pfd_host host({}, "Decision_Height =200\n");
    host.pass_hold();
    host.set(60, 0);
    host.set(74, 300);
    host.set(109, 300);
    host.set(73, 91.5); // 300 feet over the ground at sea level
    host.set(2, 0);
    host.set(65, -700 / 0.780288);
    host.redraw_all();
    const int y = 128 + static_cast<int>((300 - 200) * 256 * 0.0008333333333333334); // 21 below
    EXPECT_EQ(host.index(200, y), GREEN);
    EXPECT_NE(host.index(200, 90), GREEN);
}

} // namespace
