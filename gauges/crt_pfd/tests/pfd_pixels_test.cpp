// The primary flight display's picture at W = H = 256, against the geometry of its layout:
// areas, attitude sphere, flight director, speed and altitude tapes, vertical speed, heading arc
// and mode annunciations, in the host's 8-bit pictures and in 16-bit and padded ones.
#include "pfd_host.h"

#include "platform/shared_memory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

using namespace pfd_test;

// Tokens the display reads.
enum : std::uint32_t {
    GROUND_ELEVATION = 2,
    NAV1_DEVIATION = 40,
    GS_DEVIATION = 41,
    GS_AVAILABLE = 44,
    NAV1_COURSE = 45,
    NAV1_STATUS = 46,
    ON_GROUND = 60,
    AIRSPEED = 61,
    MAX_SPEED = 63,
    MACH = 64,
    VERTICAL_SPEED = 65,
    SLIP = 69,
    ALTITUDE_MSL = 73,
    ALTITUDE = 74,
    BARO = 76,
    PITCH = 78,
    BANK = 80,
    HEADING = 81,
    AP_MASTER = 103,
    AP_WING_LEVELER = 104,
    AP_NAV_HOLD = 105,
    AP_HEADING_HOLD = 106,
    AP_HEADING = 107,
    AP_ALTITUDE_HOLD = 108,
    AP_ALTITUDE = 109,
    AP_ATTITUDE_HOLD = 110,
    AP_GLIDESLOPE_HOLD = 111,
    AP_LOCALIZER_HOLD = 112,
    YAW_DAMPER = 114,
    AP_AIRSPEED_HOLD = 115,
    AP_AIRSPEED = 116,
    AP_VERTICAL_SPEED = 120,
    AUTOTHROTTLE = 123,
    FLAPS = 328,
    UNIT_SYSTEM = 335,
};

constexpr double VS_UNIT = 0.780288; // feet per minute per unit of token 65

struct pixel {
    int x, y, index;
};

// In the air, level, with the flight director off and nothing selected that draws; drawn anew.
void fly_level(pfd_host& host) {
    host.set(ON_GROUND, 0);
    host.set(AIRSPEED, 250);
    host.set(ALTITUDE, 10000);
    host.set(ALTITUDE_MSL, 3048);
    host.set(GROUND_ELEVATION, 0);
    host.set(AP_ALTITUDE, 10000);
    host.set(AP_AIRSPEED, 250);
    host.set(HEADING, 90);
    host.set(AP_HEADING, 90);
    host.set(NAV1_STATUS, 0x08);
    host.redraw_all();
}

// A display in the air, level, with the flight director off and nothing selected that draws.
class pfd_picture : public ::testing::Test {
protected:
    void SetUp() override {
        host.pass_hold();
        in_the_air();
    }
    void in_the_air() { fly_level(host); }
    // The flight director switch to a position (0, 1, 2): the display follows PassData.
    void fd_mode(int position) {
        static const int at[3][2] = {{20, 30}, {50, 20}, {80, 30}};
        host::gauge_instance& sw = *host.panel().find("fd_switch");
        host.panel().mouse_down(sw, at[position][0], at[position][1]);
        host.panel().mouse_up();
        host.settle();
    }
    // A mode written into PassData as another program would write it.
    void write_pass_data(const char* text) {
        platform::shared_memory* handle = platform::shared_memory_open("PassData");
        ASSERT_NE(handle, nullptr);
        void* view = platform::shared_memory_map(handle, platform::view_access::read_write);
        ASSERT_NE(view, nullptr);
        std::memcpy(view, text, std::strlen(text) + 1);
        platform::shared_memory_unmap(view);
        platform::shared_memory_close(handle);
        host.settle();
    }
    void expect_pixels(const std::vector<pixel>& pixels) {
        for (const pixel& p : pixels)
            EXPECT_EQ(host.index(p.x, p.y), p.index) << "pixel " << p.x << " " << p.y;
    }
    int count(const box& b, int index) { return host.count(b, index); }

    pfd_host host;
};

// ---------------------------------------------------------------------------------------------
// Layout and areas

TEST_F(pfd_picture, areas_lie_where_the_layout_puts_them) {
    expect_pixels({
        {2, 17, GREY},
        {35, 238, GREY},
        {1, 60, NONE},
        {36, 60, NONE}, // speed tape (2, 17, 36, 239)
        {178, 17, GREY},
        {222, 238, GREY},
        {223, 200, NONE}, // altitude tape (178, 17, 223, 239)
        {108, 80, SKY},
        {108, 180, GROUND},
        {44, 64, NONE},
        {172, 192, NONE}, // sphere, rounded corners
        {100, 250, GREY}, // heading card
    });
}

// Only the areas whose variables changed are cleared and drawn again.
TEST_F(pfd_picture, a_change_redraws_only_its_areas) {
    struct change_case {
        const char* what;
        std::uint32_t token;
        double from, to;
        bool fd_on;
        bool redraws;
        std::vector<box> areas; // where pixels may differ
    };
    const box attitude{44, 64, 173, 193}, speed{0, 0, 39, 256}, altitude{175, 0, 256, 239},
        baro{175, 239, 256, 256}, modes{39, 0, 175, 64}, heading{39, 193, 175, 256};
    const std::vector<change_case> cases = {
        {"heading below a tenth", HEADING, 123.44, 123.46, false, false, {}},
        {"heading by a tenth", HEADING, 123.44, 123.51, false, true, {heading}},
        {"heading with the director on", HEADING, 123.44, 123.51, true, true, {heading, attitude}},
        {"airspeed", AIRSPEED, 250, 251, false, true, {speed}},
        {"altitude", ALTITUDE, 10000, 10100, false, true, {altitude}},
        {"barometric setting", BARO, 29.92, 30.12, false, true, {baro}},
        {"yaw damper", YAW_DAMPER, 0, 1, false, true, {modes}},
        {"bank", BANK, 0, 10, false, true, {attitude}},
        {"unit system", UNIT_SYSTEM, 0, 2, false, false, {}},
        {"maximum speed", MAX_SPEED, 350 * 128, 300 * 128, false, false, {}},
    };
    for (const change_case& c : cases) {
        SCOPED_TRACE(c.what);
        fd_mode(c.fd_on ? 1 : 0);
        host.set(c.token, c.from);
        host.redraw_all();
        host.frame(2);
        ASSERT_FALSE(host.icon_changed());
        const std::vector<int> before = host.snapshot();
        host.set(c.token, c.to);
        host.frame(); // read
        host.frame(); // compared and drawn
        EXPECT_EQ(host.icon_changed(), c.redraws);
        const std::vector<int> after = host.snapshot();
        int outside = 0, inside = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                if (before[y * 256 + x] == after[y * 256 + x]) continue;
                bool in = false;
                for (const box& b : c.areas)
                    in = in || (x >= b.left && x < b.right && y >= b.top && y < b.bottom);
                (in ? inside : outside) += 1;
            }
        EXPECT_EQ(outside, 0);
        if (c.redraws && c.token != YAW_DAMPER) {
            EXPECT_GT(inside, 0);
        }
        host.set(c.token, c.from);
    }
}

// ---------------------------------------------------------------------------------------------
// Attitude sphere

TEST_F(pfd_picture, horizon_sky_and_ground_follow_pitch_and_bank) {
    struct attitude_case {
        const char* what;
        double pitch, bank;
        std::vector<pixel> pixels;
    };
    const std::vector<attitude_case> cases = {
        {"level",
         0,
         0,
         {{100, 127, SKY},
          {100, 128, WHITE},
          {100, 129, GROUND},
          {60, 100, SKY},
          {60, 160, GROUND}}},
        // h = cy - 102, above the sphere: the ground seed moves to the centre
        {"pitch 40 nose down",
         40,
         0,
         {{60, 70, GROUND},
          {160, 70, GROUND},
          {60, 186, GROUND},
          {160, 186, GROUND},
          {108, 100, GROUND}}},
        {"pitch 40 nose up", -40, 0, {{60, 70, SKY}, {160, 186, SKY}}},
        // left wing down: the horizon turns clockwise on the screen, through the centre
        {"bank 30", 0, 30, {{148, 140, SKY}, {148, 160, GROUND}, {68, 95, SKY}, {68, 116, GROUND}}},
    };
    for (const attitude_case& c : cases) {
        SCOPED_TRACE(c.what);
        host.set(PITCH, c.pitch);
        host.set(BANK, c.bank);
        host.redraw_all();
        expect_pixels(c.pixels);
    }
}

TEST_F(pfd_picture, ladder_rungs_lie_at_their_pitch) {
    // 10-degree rungs 0.4 r apart, from cx + r/2 to a pixel short of cx - r/2; the 5 and 2.5 degree
    // rungs between them.
    expect_pixels({{140, 103, WHITE},
                   {76, 103, WHITE},
                   {141, 103, SKY},
                   {75, 103, SKY}, // 10 up
                   {140, 153, WHITE},
                   {76, 153, WHITE}, // 10 down
                   {124, 116, WHITE},
                   {92, 116, WHITE},
                   {125, 116, SKY},
                   {91, 116, SKY}, // 5 up
                   {116, 122, WHITE},
                   {100, 122, WHITE},
                   {117, 122, SKY}});                // 2.5 up
    EXPECT_GT(count({140, 95, 160, 107}, WHITE), 5); // its label 10 at the right end
    // pitch 40: the 22.5 and 25 degree nose-down rungs are inside the ladder's clip
    host.set(PITCH, 40);
    host.redraw_all();
    const int h0 = CY - 102;
    expect_pixels({{CX, h0 + 64 - 6, WHITE}, {CX, h0 + (2 * 3 * 64) / 5 - 12, WHITE}});
}

// Drawn with pictures of twice its size, as in a window of its own, the display's surface shows
// twice the screen's pixels per inch: the ladder's figures, sized from them, are twice as tall,
// like the readouts sized from the picture's width.
TEST_F(pfd_picture, ladder_figures_follow_the_scale_of_the_pictures) {
    // The rows and the pixels of the label 10 at the right end of the 10-degree nose-up rung.
    auto label_ink = [&](int scale, int* rows) {
        const box b{140 * scale, 95 * scale, 160 * scale, 107 * scale};
        *rows = 0;
        for (int y = b.top; y < b.bottom; ++y)
            *rows += count({b.left + 2 * scale, y, b.right, y + 1}, WHITE) > 0;
        return count(b, WHITE);
    };
    int rows_1 = 0, rows_2 = 0;
    const int ink_1 = label_ink(1, &rows_1);
    host.panel().scale_pictures(host.pfd(), 512, 512);
    host.pass_hold();
    in_the_air();
    const int ink_2 = label_ink(2, &rows_2);
    EXPECT_GE(rows_1, 4);
    EXPECT_GE(rows_2, 2 * rows_1 - 1)
        << "figure " << rows_1 << " rows tall at 256, " << rows_2 << " at 512";
    EXPECT_GT(2 * ink_2, 3 * ink_1) << ink_1 << " pixels of figure at 256, " << ink_2 << " at 512";
}

TEST_F(pfd_picture, bank_pointer_and_slip_mark_turn_with_the_bank) {
    // level: the pointer's tip under the 0-degree tick, the slip mark below it
    expect_pixels({{108, 69, WHITE}, {111, 75, WHITE}, {105, 75, WHITE}, {112, 75, SKY}});
    host.set(SLIP, 25); // whole part / 10: 2 pixels
    host.settle();
    expect_pixels({{113, 75, WHITE}, {107, 75, WHITE}, {114, 75, SKY}, {106, 75, SKY}});
    host.set(SLIP, 0);
    host.set(BANK, 30); // the pointer stands on the tick 30 degrees right of the top
    host.settle();
    expect_pixels({{138, 77, WHITE}, {108, 69, SKY}});
}

TEST_F(pfd_picture, flight_director_bars_for_the_worked_cases) {
    struct bar_case {
        const char* what;
        int mode;
        std::vector<std::pair<std::uint32_t, double>> set;
        int bar_x; // -1: no lateral bar
        int bar_y;
    };
    const std::vector<bar_case> cases = {
        {"heading 80 to 90", 1, {{HEADING, 80}, {AP_HEADING, 90}}, CX + 11, CY},
        {"heading 10 to 350", 1, {{HEADING, 10}, {AP_HEADING, 350}}, CX - 21, CY},
        {"1,000 feet to climb", 1, {{AP_ALTITUDE, 11000}}, CX, CY - 60},
        {"localizer full right", 2, {{NAV1_STATUS, 0x80}, {NAV1_DEVIATION, 127}}, CX + R, CY},
        {"no NAV1 signal, glideslope",
         2,
         {{NAV1_STATUS, 0x08}, {GS_AVAILABLE, 1}, {GS_DEVIATION, 63.5}},
         -1,
         CY + 32},
    };
    for (const bar_case& c : cases) {
        SCOPED_TRACE(c.what);
        in_the_air();
        host.set(GS_AVAILABLE, 0);
        host.set(NAV1_DEVIATION, 0);
        for (auto [token, value] : c.set)
            host.set(token, value);
        fd_mode(c.mode);
        host.redraw_all();
        const int row = 100; // between the bars' ends, away from the horizontal bar
        if (c.bar_x >= 0) {
            EXPECT_EQ(host.index(c.bar_x, row), MAGENTA);
            EXPECT_EQ(count({44, row, 173, row + 1}, MAGENTA), 1);
        } else {
            EXPECT_EQ(count({44, row, 173, row + 1}, MAGENTA), 0);
        }
        EXPECT_EQ(host.index(80, c.bar_y), MAGENTA);
        EXPECT_EQ(count({80, 64, 81, 193}, MAGENTA), 1);
    }
    fd_mode(0);
    host.redraw_all();
    EXPECT_EQ(count({0, 0, 256, 256}, MAGENTA) - count({0, 0, 44, 256}, MAGENTA) -
                  count({173, 0, 256, 256}, MAGENTA) - count({44, 0, 173, 64}, MAGENTA),
              0)
        << "no bars with the director off";
}

// ---------------------------------------------------------------------------------------------
// Speed tape

constexpr int SPEED_R = CX - R - 8; // 36: right edge of the speed tape
constexpr int X1 = CX - R - 12;     // 32: right edge of the speed readout

// A column of the readout, rows inside its clip.
std::vector<int> column(const pfd_host& h, int left, int right, int top, int bottom) {
    std::vector<int> c;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            c.push_back(h.index(x, y));
    return c;
}

TEST_F(pfd_picture, speed_ticks_and_labels_move_with_the_speed) {
    host.set(AIRSPEED, 145.37);
    host.settle();
    // units digit 5: the ticks' base is H * 5 / 150 = 8 below the centre; ticks every 17 pixels
    // (130 and 110 knots carry no label)
    for (int y : {153, 187}) {
        EXPECT_EQ(host.index(35, y), WHITE) << y;
        EXPECT_EQ(host.index(33, y), WHITE) << y;
        EXPECT_NE(host.index(32, y), WHITE) << y;
    }
    EXPECT_EQ(host.index(35, 136), WHITE) << "tick at 140";
    EXPECT_GT(count({12, 95, 33, 106}, WHITE), 5) << "label 160";
    EXPECT_GT(count({12, 163, 33, 174}, WHITE), 5) << "label 120";
    EXPECT_EQ(count({12, 78, 33, 89}, WHITE), 0) << "no label at 170";
    // At 0 on the ground only the ticks from 0 up are drawn.
    host.set(AIRSPEED, 0);
    host.set(ON_GROUND, 1);
    host.settle();
    EXPECT_EQ(host.index(35, 128), WHITE);
    EXPECT_NE(host.index(35, 145), WHITE);
}

TEST_F(pfd_picture, speed_digits_roll_with_the_tenths) {
    struct roll_case {
        double whole, speed;
        int units_off, tens_off; // pixels the drums move down
    };
    // 145.37: t = 3, off = 3 * 14 * 3 / 20 = 6; 149.6: the units digit is 9, the tens roll too
    for (roll_case c : {roll_case{145, 145.37, 6, 0}, roll_case{149, 149.6, 12, 12}}) {
        SCOPED_TRACE(c.speed);
        const int top = 128 - RH + 4, bottom = 128 + RH - 3;
        auto digits = [&](double speed) {
            host.set(AIRSPEED, speed);
            host.settle();
            std::vector<std::vector<int>> rows;
            for (int y = top; y < bottom; ++y)
                rows.push_back(column(host, 0, X1, y, y + 1));
            return rows;
        };
        const auto at_whole = digits(c.whole), rolled = digits(c.speed);
        const int w = RH / 2 + 1, units_left = X1 - w, tens_left = units_left - w;
        auto part = [&](const std::vector<int>& row, int from, int to) {
            return std::vector<int>(row.begin() + from, row.begin() + to);
        };
        // The digit shapes come back moved down by their offset (rows where neither neighbour
        // shows).
        for (int y = 6 + c.units_off; y < bottom - top; ++y) {
            EXPECT_EQ(part(rolled[y], units_left, X1),
                      part(at_whole[y - c.units_off], units_left, X1))
                << "units row " << y;
            EXPECT_EQ(part(rolled[y], tens_left, units_left),
                      part(at_whole[y - c.tens_off], tens_left, units_left))
                << "tens row " << y;
            EXPECT_EQ(part(rolled[y], 0, tens_left), part(at_whole[y], 0, tens_left))
                << "hundreds row " << y;
        }
    }
}

TEST_F(pfd_picture, speed_limit_marks_and_take_off_speeds) {
    struct limit_case {
        const char* what;
        double flaps, speed, on_ground;
        std::vector<pixel> pixels;
    };
    const std::vector<limit_case> cases = {
        // flaps up, maximum 350 from token 63: marks from 350 knots up, every 17 pixels
        {"maximum flaps up", 0, 340, 0, {{37, 109, RED}, {37, 92, RED}, {37, 112, NONE}}},
        // token 328 = 3000: detent 01, maximum 280 and stall 190
        {"detent 01", 3000, 270, 0, {{37, 109, RED}, {37, 126, NONE}}},
        {"stall detent 01", 3000, 200, 0, {{37, 143, RED}, {37, 160, RED}, {37, 127, NONE}}},
        // token 328 = 1500: maximum from detent 01, stall from detent 00 (200)
        {"stall detent 00", 1500, 210, 0, {{37, 143, RED}, {37, 126, NONE}}},
    };
    for (const limit_case& c : cases) {
        SCOPED_TRACE(c.what);
        host.set(FLAPS, c.flaps);
        host.set(AIRSPEED, c.speed);
        host.set(ON_GROUND, c.on_ground);
        host.set(MAX_SPEED, 350 * 128);
        host.set(AP_AIRSPEED, c.speed);
        host.settle();
        expect_pixels(c.pixels);
    }
}

TEST_F(pfd_picture, take_off_speeds_on_the_ground_and_no_stall_marks) {
    // detent 05 (stall 165) at 150 knots: stall speed 25 pixels above the centre; VR 10 knots
    // below it, V1 20 below, V2 10 above, in red right of the tape's edge
    host.set(ON_GROUND, 1);
    host.set(FLAPS, 7000);
    host.set(AIRSPEED, 150);
    host.set(AP_AIRSPEED, 150);
    host.settle();
    const int y = 128 - 25;
    EXPECT_GT(count({20, y + 17 - 9, 40, y + 17 + 1}, RED), 5) << "VR";
    EXPECT_GT(count({20, y + 34 - 9, 40, y + 34 + 1}, RED), 5) << "V1";
    EXPECT_GT(count({20, y - 17 - 9, 40, y - 17 + 1}, RED), 5) << "V2";
    EXPECT_EQ(count({20, y + 34 + 2, 40, 239}, RED), 0) << "no stall marks on the ground";
}

TEST_F(pfd_picture, selected_speed_bug_stays_on_the_tape) {
    host.set(AP_AIRSPEED, 400);
    host.settle();
    expect_pixels({{33, 18, MAGENTA}, {38, 18, MAGENTA}});
    host.set(AP_AIRSPEED, 260); // 10 knots above: 17 pixels up
    host.settle();
    expect_pixels({{33, 111, MAGENTA}, {33, 108, MAGENTA}, {38, 113, MAGENTA}, {35, 110, GREY}});
}

// ---------------------------------------------------------------------------------------------
// Altitude tape and vertical speed

constexpr int ALT_L = F + 3, ALT_R = 256 / 5 + R + CX; // 178, 223

TEST_F(pfd_picture, altitude_ticks_and_labels) {
    host.set(ALTITUDE, 12345);
    host.set(AP_ALTITUDE, 12345);
    host.settle();
    // tens 1234: base 8 below the centre, a tick every 100 feet (21 or 22 pixels)
    for (int k = -4; k <= 5; ++k)
        EXPECT_EQ(host.index(ALT_L + 1, 136 - (256 * k) / 12), WHITE) << k;
    EXPECT_GT(count({190, 65, ALT_R - 1, 76}, WHITE), 5) << "12600";
    EXPECT_GT(count({190, 192, ALT_R - 1, 204}, WHITE), 5) << "12000";
    EXPECT_EQ(count({190, 86, ALT_R - 1, 97}, WHITE), 0) << "no label at 12500";
}

TEST_F(pfd_picture, altitude_digits_roll_with_the_feet) {
    struct roll_case {
        double whole, altitude;
        bool hundreds_roll;
    };
    // 12,345: the group 40 rolls by 10; 12,395: the tens digit is 9, the hundreds roll with it
    for (roll_case c : {roll_case{12340, 12345, false}, roll_case{12390, 12395, true}}) {
        SCOPED_TRACE(c.altitude);
        const int top = 128 - RH + 4, bottom = 128 + RH - 3, off = 10;
        const int group_left = ALT_R + 8 - 2 * (RH / 2 + 1),
                  hundreds_left = group_left - (RH / 2 + 1);
        auto rows = [&](double altitude) {
            host.set(ALTITUDE, altitude);
            host.settle();
            return column(host, hundreds_left, ALT_R + 8, top, bottom);
        };
        const auto at_whole = rows(c.whole), rolled = rows(c.altitude);
        const int width = ALT_R + 8 - hundreds_left;
        for (int y = 7 + off; y < bottom - top; ++y)
            for (int x = 0; x < width; ++x) {
                const bool group = x >= group_left - hundreds_left;
                const int from = group || c.hundreds_roll ? y - off : y;
                EXPECT_EQ(rolled[y * width + x], at_whole[from * width + x]) << x << " " << y;
            }
    }
}

TEST_F(pfd_picture, leading_zeros_of_the_altitude_are_shown) {
    host.set(ALTITUDE, 950);
    host.set(AP_ALTITUDE, 950);
    host.settle();
    const int hundreds = ALT_R + 8 - 2 * (RH / 2 + 1);
    const int rows_top = 128 - 6, rows_bottom = 128 + RH - 3;
    EXPECT_GT(count({hundreds - 2 * (RH / 2 + 1) - 2 - 6, rows_top, hundreds - (RH / 2 + 1) - 2,
                     rows_bottom},
                    WHITE),
              3)
        << "thousands 0";
    EXPECT_GT(count({hundreds - 3 * (RH / 2 + 1) - 2 - 6, rows_top, hundreds - 2 * (RH / 2 + 1) - 2,
                     rows_bottom},
                    WHITE),
              3)
        << "ten-thousands 0";
}

TEST_F(pfd_picture, low_height_display) {
    struct low_case {
        const char* what;
        double vertical_speed_fpm, on_ground;
        bool shown;
    };
    // radio height 300 feet (91.5 metres over ground at sea level), decision height 480
    const std::vector<low_case> cases = {
        {"descending at 700 ft/min", -700, 0, true},
        {"climbing at 150 ft/min", 150, 0, false},
        {"on the ground", -700, 1, false},
    };
    for (const low_case& c : cases) {
        SCOPED_TRACE(c.what);
        host.set(ALTITUDE, 300);
        host.set(AP_ALTITUDE, 300);
        host.set(ALTITUDE_MSL, 91.5);
        host.set(VERTICAL_SPEED, c.vertical_speed_fpm / VS_UNIT);
        host.set(ON_GROUND, c.on_ground);
        host.redraw_all();
        const box tape{ALT_L, 17, ALT_R, 239};
        if (c.shown) {
            EXPECT_EQ(count({ALT_L, 17, ALT_R, 192}, ORANGE), 0);
            EXPECT_EQ(host.index(200, 192), ORANGE)
                << "ground hatch from 64 pixels below the centre";
            EXPECT_GT(count({ALT_L, 193, ALT_R, 239}, ORANGE), 50);
            EXPECT_EQ(host.index(200, 90), GREEN) << "decision height 38 pixels above the centre";
            EXPECT_EQ(host.index(ALT_L - 3, 86), GREEN) << "its triangle";
            EXPECT_EQ(host.index(ALT_L + 3, 17), WHITE) << "radio height box";
            EXPECT_GT(count({ALT_L + 4, 18, ALT_R - 1, 32}, WHITE), 10) << "300";
        } else {
            EXPECT_EQ(count(tape, ORANGE), 0);
            EXPECT_EQ(count(tape, GREEN), 0);
            EXPECT_EQ(host.index(ALT_L + 3, 17), GREY);
        }
    }
}

TEST_F(pfd_picture, vertical_speed_needle_points_at_its_marks) {
    const int mark_x = ALT_R + 12; // marks from R + 13 to R + 11
    // Rows of the climb marks at 15, 30, 45, 60 and 75 degrees above the pivot.
    std::vector<int> marks;
    for (int y = 127; y > 60; --y)
        if (host.index(mark_x, y) == WHITE && host.index(mark_x, y + 1) != WHITE)
            marks.push_back(y);
    ASSERT_GE(marks.size(), 5u);
    struct needle_case {
        double fpm;
        int end_y;
    };
    // The needle runs from the pivot (R + 13 + r/2, cy) to (R + 13, end_y): white where it
    // crosses the column 4 pixels right of its end.
    auto crossing = [&](int end_y) {
        const double y = end_y + (CY - end_y) * 4.0 / (R / 2);
        return count({ALT_R + 17, static_cast<int>(y) - 1, ALT_R + 18, static_cast<int>(y) + 2},
                     WHITE);
    };
    // 2,010 ft/min turns the needle by 30 degrees, to the mark labelled 2; from 6,030 on it
    // stops at 90 degrees, ending at (R + 13, cy - r + 3).
    for (needle_case c : {needle_case{2010, marks[1]}, needle_case{6030, CY - R + 3},
                          needle_case{9000, CY - R + 3}}) {
        SCOPED_TRACE(c.fpm);
        host.set(VERTICAL_SPEED, c.fpm / VS_UNIT);
        host.settle();
        EXPECT_GT(crossing(c.end_y), 0);
    }
    host.set(VERTICAL_SPEED, 0);
    host.settle();
    EXPECT_EQ(host.index(ALT_R + 20, CY), WHITE) << "level: the needle along the zero mark";
}

// Unit system 2: the vertical speed scaled by 0.256 (taken at the change, drawn at the next
// change of something else), the radio height in metres.
TEST_F(pfd_picture, metric_unit_system) {
    host.set(UNIT_SYSTEM, 0);
    host.set(VERTICAL_SPEED, 2010 / 0.256);
    host.set(ALTITUDE, 300);
    host.set(AP_ALTITUDE, 300);
    host.set(ALTITUDE_MSL, 91.5);
    host.redraw_all();
    // 2010 / 0.256 units read in feet: beyond 6,030 ft/min, the needle at 90 degrees
    const int x = ALT_R + 17, level = CY - R + 3 + (R - 3) * 4 / (R / 2);
    EXPECT_GT(count({x, level - 1, x + 1, level + 2}, WHITE), 0);
    host.set(UNIT_SYSTEM, 2);
    host.frame(2);
    EXPECT_FALSE(host.icon_changed()) << "the unit system alone redraws nothing";
    host.set(ALTITUDE, 301);
    host.settle();
    EXPECT_EQ(count({x, level - 1, x + 1, level + 2}, WHITE), 0);
    // now 2,010: the needle on the mark labelled 2, 30 degrees up
    std::vector<int> marks;
    for (int y = 127; y > 60; --y)
        if (host.index(ALT_R + 12, y) == WHITE && host.index(ALT_R + 12, y + 1) != WHITE)
            marks.push_back(y);
    ASSERT_GE(marks.size(), 2u);
    const double at = marks[1] + (CY - marks[1]) * 4.0 / (R / 2);
    EXPECT_GT(count({x, static_cast<int>(at) - 1, x + 1, static_cast<int>(at) + 2}, WHITE), 0);
    // descending, radio height 91 metres: the ground 19 pixels below the centre, the decision
    // height of 480 feet (146 metres) 11 above, its triangle left of the altitude box
    host.set(VERTICAL_SPEED, -700 / 0.256);
    host.settle();
    EXPECT_EQ(host.index(200, 147), ORANGE);
    EXPECT_EQ(count({ALT_L, 17, ALT_R, 147}, ORANGE), 0);
    EXPECT_EQ(host.index(ALT_L - 3, 117), GREEN);
    EXPECT_EQ(host.index(ALT_L - 3, 107), NONE);
}

TEST_F(pfd_picture, selected_altitude_bug_stays_on_the_tape) {
    host.set(ALTITUDE, 5000);
    host.set(AP_ALTITUDE, 30000);
    host.settle();
    expect_pixels({{ALT_L - 3, 17, MAGENTA}, {ALT_L - 3, 18, MAGENTA}});
    EXPECT_GT(count({ALT_R - 60, 0, ALT_R + 1, 17}, MAGENTA), 10) << "30000 above the tape";
}

// ---------------------------------------------------------------------------------------------
// Heading arc

TEST_F(pfd_picture, heading_arc_labels_and_bug) {
    struct heading_case {
        double heading;
    };
    // Heading 0 (and 359.5, the 0 half a degree right of the pointer): 0 at the top, 3 at 30
    // degrees right and 33 at 30 degrees left; the arc's centre 50 pixels below the picture,
    // radius 76.
    for (double h : {0.0, 359.5}) {
        SCOPED_TRACE(h);
        host.set(HEADING, h);
        host.set(AP_HEADING, h);
        host.redraw_all();
        EXPECT_GT(count({CX - 4, 232, CX + 4, 241}, WHITE), 3) << "0";
        EXPECT_GT(count({CX + 35 - 6, 242, CX + 35 + 6, 251}, WHITE), 3) << "3";
        EXPECT_GT(count({CX - 35 - 7, 242, CX - 35 + 7, 251}, WHITE), 3) << "33";
        EXPECT_EQ(host.index(CX - 3, 225), WHITE) << "the pointer";
        EXPECT_EQ(host.index(CX - 3, 228), RED) << "the bug under the pointer";
        EXPECT_EQ(host.index(CX - 20, 245), GREY) << "the card";
    }
    host.set(AP_HEADING, 10.5);
    host.settle();
    EXPECT_NE(host.index(CX - 3, 228), RED);
    EXPECT_GT(count({CX + 6, 220, CX + 22, 240}, RED), 3)
        << "a higher selected heading moves the bug right";
}

// ---------------------------------------------------------------------------------------------
// Mode annunciations

TEST_F(pfd_picture, mode_annunciations) {
    const box autothrottle_row1{39, 0, 87, SH}, autothrottle_row2{39, SH, 87, 2 * SH};
    const box lateral_row1{CX - R / 3 + 1, 0, CX + R / 3, SH},
        lateral_row2{CX - R / 3 + 1, SH, CX + R / 3, 2 * SH};
    const box vertical_row1{CX + R / 3 + 1, 0, 175, SH},
        vertical_row2{CX + R / 3 + 1, SH, 175, 2 * SH};
    const box status{CX - 20, CY - R - RH - 2, CX + 20, CY - R};
    struct mode_case {
        const char* what;
        std::vector<std::uint32_t> on;
        int fd;
        double gs_available, nav1_status;
        std::vector<std::pair<box, int>> shown; // boxes holding text of a colour
    };
    const std::vector<mode_case> cases = {
        {"HDG NAV ALT G/S",
         {AP_MASTER, AP_HEADING_HOLD, AP_NAV_HOLD, AP_ALTITUDE_HOLD, AP_GLIDESLOPE_HOLD},
         0,
         0,
         0,
         {{lateral_row1, GREEN},
          {lateral_row2, WHITE},
          {vertical_row1, GREEN},
          {vertical_row2, WHITE},
          {status, GREEN}}},
        {"NAV only", {AP_MASTER, AP_NAV_HOLD}, 0, 0, 0, {{lateral_row2, GREEN}, {status, GREEN}}},
        {"attitude hold only",
         {AP_MASTER, AP_ATTITUDE_HOLD},
         0,
         0,
         0,
         {{lateral_row1, GREEN}, {vertical_row1, GREEN}, {status, GREEN}}},
        {"heading and attitude",
         {AP_MASTER, AP_HEADING_HOLD, AP_ATTITUDE_HOLD},
         0,
         0,
         0,
         {{lateral_row1, GREEN}, {vertical_row1, GREEN}, {status, GREEN}}},
        {"localizer, wing leveller",
         {AP_MASTER, AP_WING_LEVELER, AP_LOCALIZER_HOLD},
         0,
         0,
         0,
         {{lateral_row1, GREEN}, {lateral_row2, WHITE}, {status, GREEN}}},
        {"director 2 on the ILS",
         {},
         2,
         1,
         0x80,
         {{status, ORANGE}, {lateral_row1, ORANGE}, {vertical_row1, ORANGE}}},
        {"director 2 without NAV1", {}, 2, 0, 0x08, {{status, ORANGE}, {vertical_row1, ORANGE}}},
        {"director 1",
         {},
         1,
         0,
         0x08,
         {{status, ORANGE}, {lateral_row1, ORANGE}, {vertical_row1, ORANGE}}},
        // a mode above 2 from PassData: the texts of mode 2
        {"director 3",
         {},
         3,
         1,
         0x80,
         {{status, ORANGE}, {lateral_row1, ORANGE}, {vertical_row1, ORANGE}}},
        {"autothrottle and yaw damper only",
         {AUTOTHROTTLE, YAW_DAMPER, AP_AIRSPEED_HOLD},
         0,
         0,
         0,
         {{autothrottle_row1, GREEN}, {autothrottle_row2, GREEN}}},
        {"nothing", {}, 0, 0, 0, {}},
    };
    const std::vector<std::uint32_t> all = {AP_MASTER,          AP_WING_LEVELER,   AP_NAV_HOLD,
                                            AP_HEADING_HOLD,    AP_ALTITUDE_HOLD,  AP_ATTITUDE_HOLD,
                                            AP_GLIDESLOPE_HOLD, AP_LOCALIZER_HOLD, YAW_DAMPER,
                                            AP_AIRSPEED_HOLD,   AUTOTHROTTLE};
    for (const mode_case& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::uint32_t t : all)
            host.set(t, 0);
        for (std::uint32_t t : c.on)
            host.set(t, 1);
        host.set(GS_AVAILABLE, c.gs_available);
        host.set(NAV1_STATUS, c.nav1_status);
        if (c.fd <= 2) {
            fd_mode(c.fd);
        } else {
            write_pass_data("FDMode=3");
        }
        host.redraw_all();
        if (c.fd > 2) {
            EXPECT_EQ(count({44, 64, 173, 193}, MAGENTA), 0) << "no bars for mode 3";
        }
        for (const box& b : {autothrottle_row1, autothrottle_row2, lateral_row1, lateral_row2,
                             vertical_row1, vertical_row2, status}) {
            int expected = NONE;
            for (auto [where, colour] : c.shown)
                if (where.left == b.left && where.top == b.top) expected = colour;
            for (int colour : {GREEN, WHITE, ORANGE}) {
                const int n = count(b, colour);
                if (colour == expected) {
                    EXPECT_GT(n, 4) << b.left << "," << b.top << " colour " << colour;
                } else {
                    EXPECT_EQ(n, 0) << b.left << "," << b.top << " colour " << colour;
                }
            }
        }
        // the two separators
        EXPECT_EQ(host.index(CX - R / 3, 5), WHITE);
        EXPECT_EQ(host.index(CX + R / 3, 2 * SH - 1), WHITE);
    }
}

// ---------------------------------------------------------------------------------------------
// Barometric setting and figures

TEST_F(pfd_picture, figures_above_and_below_the_tapes) {
    host.set(BARO, 29.92);
    host.set(MACH, 0.78 * 20480);
    host.set(AP_AIRSPEED, 250);
    host.redraw_all();
    EXPECT_GT(count({ALT_R - 40, 240, ALT_R, 256}, YELLOW), 20) << "29.92";
    EXPECT_GT(count({ALT_R, 240, 256, 256}, YELLOW), 5) << "IN";
    EXPECT_GT(count({0, 239, SPEED_R + 3, 256}, WHITE), 10) << "M.78";
    EXPECT_GT(count({0, 0, SPEED_R + 1, 17}, MAGENTA), 10) << "250";
}

// ---------------------------------------------------------------------------------------------
// Host picture formats

// Given pictures of a new size in place (its window resized), the display keeps its module: it
// shows its last picture scaled until its next update, which draws it whole at the new size as a
// display loaded at that size draws it, with no start-up picture and no hold.
TEST(pfd_resize, drawn_anew_at_the_new_size_without_starting_up_again) {
    auto flying = [](pfd_host& h) {
        h.set(PITCH, 5);
        h.set(BANK, 20);
        fly_level(h);
    };
    std::vector<int> resized;
    {
        pfd_host h;
        h.pass_hold();
        flying(h);
        const std::vector<int> before = h.snapshot();
        h.panel().resize_pictures(h.pfd(), 512, 384, true);
        ASSERT_TRUE(h.pfd().installed);
        ASSERT_EQ(h.snapshot().size(), 512u * 384u);
        const std::vector<int> shown = h.snapshot();
        for (int y = 0; y < 383; y += 7)
            for (int x = 0; x < 512; x += 5)
                ASSERT_EQ(shown[y * 512 + x], before[(y * 255 / 383) * 256 + x / 2])
                    << "the last picture scaled, at " << x << "," << y;
        h.frame();
        resized = h.snapshot();
        EXPECT_NE(resized, shown) << "not drawn at its new size";
    }
    pfd_host fresh;
    fresh.panel().scale_pictures(fresh.pfd(), 512, 384);
    fresh.pass_hold();
    flying(fresh);
    EXPECT_EQ(resized, fresh.snapshot());
}

TEST(pfd_formats, sixteen_bit_and_padded_pictures_show_the_same_display) {
    auto sample = [](pfd_host& h) {
        h.pass_hold();
        h.set(ON_GROUND, 0);
        h.redraw_all();
        return std::vector<std::uint32_t>{h.rgb(108, 80), h.rgb(108, 180), h.rgb(3, 60),
                                          h.rgb(100, 128), h.rgb(35, 50)};
    };
    std::vector<std::uint32_t> eight;
    {
        pfd_host plain;
        eight = sample(plain);
    }
    EXPECT_EQ(eight,
              (std::vector<std::uint32_t>{0x008080, 0x800000, 0x808080, 0xFFFFFF, 0x808080}));
    {
        pfd_host padded({1, 12});
        EXPECT_EQ(sample(padded), eight);
    }
    {
        pfd_host sixteen({2, 0});
        const std::vector<std::uint32_t> got = sample(sixteen);
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], host::rgb_from_555(host::rgb_to_555(eight[i]))) << i;
    }
}

} // namespace
