/*
 * Follows values from FlightGear's packets into the panel's variables and back again. The table
 * tests check how rows are read, converted and turned into protocol files, and the packet tests
 * hand text straight to the reader and writer. The source tests put a UDP socket in FlightGear's
 * place and run the panel frame by frame. There a test sends, waits until the packets have been
 * counted, runs a frame and only then looks at the variables. The clock and the audio output are
 * shared by the whole process, so the fixture sets them before each test and puts them back after
 * it.
 */
#include "core/panel.h"
#include "core/panel_layout.h"
#include "core/scenario.h"
#include "sources/flightgear_source.h"
#include "tests/flightgear/fg_test_peer.h"

#include "platform/audio.h"
#include "platform/clock.h"
#include "runtime/vocabulary/tokens.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fstream>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace host;
using fg_test::packet_of;
using fg_test::udp_peer;

// Relies on the generic table standing first in the list, which the first test checks by name.
const fg_table& generic() {
    return fg_tables().front();
}

TEST(FlightGearTable, GenericAndCessnaTables) {
    ASSERT_GE(fg_tables().size(), 2u);
    EXPECT_EQ(generic().name, "generic");
    const fg_table* cessna = fg_table_find("c172p");
    ASSERT_NE(cessna, nullptr);
    // The Cessna says it has no N1, and its rows replace the generic ones of a token.
    EXPECT_NE(std::find(cessna->lacking.begin(), cessna->lacking.end(), "N1_1"),
              cessna->lacking.end());
    // A token listed as lacking must have no row left, not even one taken over from the generic
    // table.
    for (const fg_row& row : cessna->rows)
        EXPECT_NE(row.token, token::N1_1);
    // The version goes into the head of every packet, where it tells the reader that both sides
    // use the same rows.
    EXPECT_NE(cessna->version(), generic().version());
    // The names the description gives.
    std::map<u32, const fg_row*> by_token;
    // A token may stand on several rows, and the map keeps the last of them, so it suits only
    // checks of tokens with a single row.
    for (const fg_row& row : generic().rows)
        by_token[row.token] = &row;
    EXPECT_EQ(by_token[token::AP_HEADING]->path, "/autopilot/settings/heading-bug-deg");
    EXPECT_TRUE(by_token[token::AP_HEADING]->in);
    EXPECT_EQ(by_token[token::ALTITUDE]->path, "/instrumentation/altimeter/indicated-altitude-ft");
    EXPECT_EQ(by_token[token::PITCH]->path, "/orientation/pitch-deg");
    // The panel counts nose up as negative, so the sign turns on the way in.
    EXPECT_EQ(by_token[token::PITCH]->factor, -1);
    EXPECT_EQ(by_token[token::BANK]->factor, -1);
}

// Each text breaks one rule of the row format, and `message` is a part of the error that must come
// back. The first case puts its bad row second to show that the line number is counted. The last
// case refuses a token that is written back from two rows, as one value would then have two
// properties to go to.
TEST(FlightGearTable, RowsItCannotUseNameTheirLine) {
    struct bad_row {
        const char* text;
        const char* message;
    } cases[] = {
        {"AIRSPEED out float 1 /a\nNO_SUCH out float 1 /b\n", "x.map:2: no token 'NO_SUCH'"},
        {"AIRSPEED sideways float 1 /a\n", "the direction is out, in or both"},
        {"AIRSPEED out double 1 /a\n", "no type 'double'"},
        {"AIRSPEED out float 0 /a\n", "the factor is a number other than 0"},
        {"AIRSPEED out float 1 a/b\n", "is not a property path"},
        {"AIRSPEED out float 1 /a;rm\n", "is not a property path"},
        {"NAV1_IDENT out float 1 /a\n", "NAV1_IDENT is a text token"},
        {"AP_MASTER out mode 1 /a\n", "PATH=VALUE"},
        {"AP_MASTER out mode 1 /a=x%s\n", "letters, digits"},
        {"AIRSPEED out float 1\n", "a row is TOKEN DIRECTION TYPE FACTOR PROPERTY"},
        {"NAV1_STATUS both bool 1 /a\nNAV1_STATUS out bool 2 /b\n",
         "written back but stands on more than one row"},
    };
    for (const bad_row& c : cases) {
        try {
            // The name "x" is what makes the error speak of x.map.
            fg_table_read("x", c.text);
            // Reached only when nothing was thrown, which is itself the failure.
            ADD_FAILURE() << c.text << " was read";
        } catch (const host_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(FlightGearTable, ProtocolFilesComeFromTheTable) {
    const std::string out = fg_protocol_out(generic()), in = fg_protocol_in(generic());
    char v[16];
    // Eight hexadecimal digits with leading zeros, the same form in which `packet_of` writes the
    // version.
    std::snprintf(v, sizeof v, "%08x", generic().version());
    EXPECT_NE(out.find(std::string("<format>a320panel,generic,") + v + "</format>"),
              std::string::npos);
    // Counts by searching on from one character past each hit until nothing more is found.
    auto count = [](const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos;
             at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(out, "<node>"), generic().out_rows().size());
    // Counted by fields and not by rows, because rows that share a property give only one node.
    EXPECT_EQ(count(in, "<node>"), generic().in_fields().size());
    EXPECT_NE(in.find("<node>/autopilot/settings/heading-bug-deg</node>"), std::string::npos);
    // The modes of one lock share one field.
    EXPECT_EQ(count(in, "<node>/autopilot/locks/heading</node>"), 1u);
    // The build wrote the same files.
    std::ifstream written(std::string(PROTOCOL_DIR) + "/a320panel_out.xml");
    // If the file could not be opened the text stays empty, and the comparison below fails.
    std::stringstream text;
    text << written.rdbuf();
    EXPECT_EQ(text.str(), out);
}

TEST(FlightGearTable, Conversions) {
    fg_row row;
    // `property` is FlightGear's value and `token` the panel's. A frequency loses its leading 1
    // and keeps its digits as hexadecimal, so 115.35 becomes 0x1535. A longitude maps the full
    // circle to 2^48, so 90 degrees gives 2^46, and -90 counts as 270 and gives three quarters of
    // the circle.
    struct conversion {
        fg_type type;
        double factor, property, token;
    } cases[] = {
        {fg_type::mhz_bcd, 1, 115.35, 0x1535},
        {fg_type::mhz_bcd, 1, 108.0, 0x0800},
        {fg_type::mhz_bcd, 1, 118.0, 0x1800},
        {fg_type::khz_bcd, 1, 302, 0x0302},
        {fg_type::code_bcd, 1, 7700, 0x7700},
        {fg_type::code_bcd, 1, 2000, 0x2000},
        {fg_type::float_, -1, 5, -5},
        {fg_type::float_, 16384, 0.5, 8192},
        {fg_type::not_, 8, 0, 8},
        {fg_type::not_, 8, 1, 0},
        {fg_type::longitude, 1, 90, 70368744177664.0},
        {fg_type::longitude, 1, -90, 211106232532992.0},
    };
    for (const conversion& c : cases) {
        row.type = c.type;
        row.factor = c.factor;
        // For the longitudes the tolerance amounts to equality, as neighbouring doubles of that
        // size lie at least 1/64 apart.
        EXPECT_NEAR(fg_to_token(row, c.property), c.token, 1e-6)
            << fg_type_name(c.type) << " " << c.property;
        // The way back must give the property again. A `not_` row returns only 0 or 1, so it is
        // compared as a truth value: 8 goes back to 0, and 0 to 1.
        EXPECT_NEAR(fg_from_token(row, c.token),
                    c.type == fg_type::not_ ? c.property != 0 : c.property, 1e-6)
            << fg_type_name(c.type) << " " << c.token;
    }
}

TEST(FlightGearPacket, SetsTheVariablesInThePanelsUnits) {
    // A store of its own is enough, as reading and applying a packet need no panel.
    variable_store vars;
    fg_packet packet;
    const std::string text =
        packet_of(generic(), {{"/instrumentation/airspeed-indicator/indicated-speed-kt", "123.5"},
                              {"/orientation/pitch-deg", "4.5"},
                              {"/orientation/roll-deg", "-10"},
                              {"/instrumentation/nav[0]/nav-id", "SFO"},
                              {"/instrumentation/nav[0]/in-range", "1"},
                              {"/instrumentation/dme[0]/in-range", "1"},
                              {"/instrumentation/nav[0]/frequencies/selected-mhz", "115.80"},
                              {"/autopilot/locks/heading", "dg-heading-hold"},
                              {"/instrumentation/marker-beacon/middle", "1"}});
    // Applying makes sense only for a packet that was read without fault, so the test stops here
    // otherwise.
    ASSERT_EQ(fg_packet_read(text.data(), text.size(), &packet), fg_fault::none);
    fg_packet_apply(packet, vars);
    EXPECT_DOUBLE_EQ(vars.read_number(token::AIRSPEED), 123.5);
    EXPECT_DOUBLE_EQ(vars.read_number(token::PITCH), -4.5); // nose up is negative on the panel
    EXPECT_DOUBLE_EQ(vars.read_number(token::BANK), 10);    // left wing down is positive
    EXPECT_EQ(vars.read_text(token::NAV1_IDENT), "SFO");
    EXPECT_EQ(vars.read_number(token::NAV1_STATUS), 0x01); // received, with DME
    // 115.80 without its leading 1, as hexadecimal digits.
    EXPECT_EQ(vars.read_number(token::NAV1_FREQUENCY), 0x1580);
    EXPECT_EQ(vars.read_number(token::AP_HEADING_HOLD), 1);
    // The lock's text names the heading mode, so the token of another mode stays at 0.
    EXPECT_EQ(vars.read_number(token::AP_NAV1_HOLD), 0);
    EXPECT_EQ(vars.read_number(token::MARKER_BEACON), 2);
    // The packet gave no values for NAV2, so its fields went out as 0, and that still has to set a
    // bit instead of leaving the status at 0.
    EXPECT_EQ(vars.read_number(token::NAV2_STATUS), 0x08); // no NAV2 signal
    // Written back: the fields of the input protocol, the engaged mode's name for its lock.
    const std::string back = fg_packet_write(generic(), vars);
    EXPECT_NE(back.find(",dg-heading-hold,"), std::string::npos) << back;
    // The leading 1 that the token does not hold is put back, and the number is written with six
    // decimals.
    EXPECT_NE(back.find("115.800000"), std::string::npos) << back;
    // The reader refuses a packet without its closing newline, as the next test shows.
    EXPECT_EQ(back.back(), '\n');
}

// Every text but three is a good packet with one thing wrong, so each fault is told from the
// others by that one change.
TEST(FlightGearPacket, FaultsAreTold) {
    const std::string good = packet_of(generic());
    std::string no_end = good.substr(0, good.size() - 1);
    // Cuts off the last field and puts the newline back, so only the number of fields is wrong.
    std::string shorter = good.substr(0, good.rfind(',')) + "\n";
    std::string longer = good.substr(0, good.size() - 1) + ",0\n";
    std::string bad_number = packet_of(generic(), {{"/velocities/mach", "0.5x"}});
    std::string infinite = packet_of(generic(), {{"/velocities/mach", "inf"}});
    std::string long_text =
        packet_of(generic(), {{"/instrumentation/nav[0]/nav-id", "ABCDEFGHIJKLMNOPQ"}});
    // A control character in a text counts as another protocol and not as a bad value.
    std::string control = packet_of(generic(), {{"/instrumentation/nav[0]/nav-id", "A\tB"}});
    std::string other_version = packet_of(generic(), {}, "00000000");
    // The first word is right but no table has this name, which is told as another protocol and
    // not as another version.
    std::string other_table = "a320panel,b747,12345678,1\n";
    std::string other_protocol = "probe,280.000,c172p\n";
    // One byte over the limit and without any header. It must still be told as too long, so the
    // length has to be judged before the content.
    std::string huge(FG_PACKET_MAX + 1, '0');
    struct fault_case {
        const std::string* text;
        fg_fault fault;
    } cases[] = {
        {&good, fg_fault::none},
        {&shorter, fg_fault::short_packet},
        {&longer, fg_fault::long_packet},
        {&huge, fg_fault::long_packet},
        {&no_end, fg_fault::other_protocol},
        {&other_protocol, fg_fault::other_protocol},
        {&other_table, fg_fault::other_protocol},
        {&control, fg_fault::other_protocol},
        {&other_version, fg_fault::other_version},
        {&bad_number, fg_fault::bad_value},
        {&infinite, fg_fault::bad_value},
        {&long_text, fg_fault::bad_value},
    };
    for (const fault_case& c : cases) {
        fg_packet packet;
        // Only the start of the text is printed, as the longest case would flood the output.
        EXPECT_EQ(fg_packet_read(c.text->data(), c.text->size(), &packet), c.fault)
            << c.text->substr(0, 60);
    }
}

TEST(FlightGearAddress, Reads) {
    fg_address a;
    // An empty answer means success, and anything else is the complaint. A port alone stands for
    // the loopback address.
    EXPECT_EQ(fg_address_parse("5600", &a), "");
    EXPECT_EQ(a.host, "127.0.0.1");
    EXPECT_EQ(a.port, 5600);
    EXPECT_EQ(fg_address_parse("192.168.1.20:6000", &a), "");
    EXPECT_EQ(a.host, "192.168.1.20");
    EXPECT_EQ(fg_address_parse("localhost:6000", &a), "");
    EXPECT_EQ(a.host, "127.0.0.1");
    // Port 65535 is refused because FlightGear's input is one port higher and would be 65536. Of
    // the host names only localhost is taken; others are not looked up.
    for (const char* bad :
         {"", "0", "65535", "56x", "host.example:5600", "1.2.3:5600", ":5600", "-1"})
        EXPECT_NE(fg_address_parse(bad, &a), "") << bad;
}

// A panel following a "FlightGear" on 127.0.0.1 that is the test: a free port for the panel
// (the system's choice is not usable: FlightGear's input is the port + 1).
class FlightGearSource : public testing::Test {
protected:
    panel host{PANEL_SIM};
    std::unique_ptr<flightgear_source> source;
    std::unique_ptr<udp_peer> flightgear_in; // where the panel writes back
    udp_peer flightgear{"127.0.0.1"};
    std::vector<std::string> said;
    int port = 0;

    void SetUp() override {
        platform::audio_select_backend(platform::audio_backend::none);
        // Time stands still unless a test moves it, so the limit for silence can be checked to the
        // millisecond.
        platform::clock_set_manual_at(1000);
        // The start depends on the process number, to keep test processes running side by side
        // apart: process 1234 starts at 47000 + 234 x 8 = 48872. The step is 2 because each try
        // uses the port and the one after it.
        for (port = 47000 + (getpid() % 500) * 8; port < 60000; port += 2) {
            flightgear_in = std::make_unique<udp_peer>("127.0.0.1", port + 1);
            // The higher port is in use, so the whole pair is given up.
            if (!flightgear_in->bound()) continue;
            source = std::make_unique<flightgear_source>(host, fg_address{"127.0.0.1", port});
            // Set before `start`, which already reports the tokens that have no value; a later
            // handler would miss that line.
            source->say = [this](const std::string& line) { said.push_back(line); };
            if (source->start().empty()) return;
        }
        FAIL() << "no free pair of UDP ports";
    }
    void TearDown() override {
        // The source goes first, because its `say` writes into `said`, which is declared after it
        // and would otherwise be destroyed before it.
        source.reset();
        platform::clock_set_manual(false);
        platform::audio_select_backend(platform::audio_backend::output);
    }
    // Sends a whole packet each time. Properties not named go out as 0 or empty, so a value from
    // an earlier call is not kept unless it is given again.
    void send(const std::map<std::string, std::string>& values = {}) {
        flightgear.send(port, packet_of(generic(), values));
    }
    // One turn of 1/18 s, with the source called both before and after the panel's own frame.
    void frame() {
        source->advance(1.0 / 18);
        host.frame();
        source->after_frame();
    }
};

TEST_F(FlightGearSource, FollowsTheNewestPacketAndSaysWhatItCannotGive) {
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("keep their defaults"), std::string::npos);
    EXPECT_NE(said[0].find("COM_CAPTION_VALUE"), std::string::npos);
    // The line names only tokens without a source, and the generic table has a row for this one.
    EXPECT_EQ(said[0].find("AIRSPEED"), std::string::npos);
    EXPECT_NE(source->status(), ""); // waiting for the first packet
    EXPECT_TRUE(host.failures().count(1));
    send({{"/instrumentation/airspeed-indicator/indicated-speed-kt", "100"}});
    // Both packets arrive before a single frame runs, so the second value must win, while the
    // count of taken packets below still includes both.
    send({{"/instrumentation/airspeed-indicator/indicated-speed-kt", "101"}});
    ASSERT_EQ(source->wait_packets(2, 2), 2);
    frame();
    EXPECT_DOUBLE_EQ(host.vars().read_number(token::AIRSPEED), 101);
    EXPECT_EQ(source->status(), "");
    EXPECT_FALSE(host.failures().count(1));
    EXPECT_EQ(source->counts().taken, 2u);
}

TEST_F(FlightGearSource, DropsAndCountsWhatIsNotAPacketOfItsFlightGear) {
    std::string good = packet_of(generic());
    flightgear.send(port, good.substr(0, good.rfind(',')) + "\n");   // short
    flightgear.send(port, good.substr(0, good.size() - 1) + ",1\n"); // long
    flightgear.send(port, "probe,1,2\n");                            // another protocol
    flightgear.send(port, packet_of(generic(), {}, "0badf00d"));     // another version
    flightgear.send(port, std::string(FG_PACKET_MAX + 100, 'x'));    // far too long
    udp_peer stranger{"127.0.0.2"};                                  // another address
    ASSERT_TRUE(stranger.bound());
    // A good packet in every other way, so only the sender's address can be the reason to drop it.
    // Its 250 would show in the airspeed if it got through.
    stranger.send(
        port,
        packet_of(generic(), {{"/instrumentation/airspeed-indicator/indicated-speed-kt", "250"}}));
    send({{"/instrumentation/airspeed-indicator/indicated-speed-kt", "90"}});
    // Only good packets are counted here, so the answer is 1 although seven were sent. The good
    // one goes last, behind the six that must be dropped.
    ASSERT_EQ(source->wait_packets(1, 2), 1);
    frame();
    const fg_counts& n = source->counts();
    EXPECT_EQ(n.dropped[static_cast<int>(fg_fault::short_packet)], 1u);
    // One packet with a field too many and one above the size limit share this count.
    EXPECT_EQ(n.dropped[static_cast<int>(fg_fault::long_packet)], 2u);
    EXPECT_EQ(n.dropped[static_cast<int>(fg_fault::other_protocol)], 1u);
    EXPECT_EQ(n.dropped[static_cast<int>(fg_fault::other_version)], 1u);
    EXPECT_EQ(n.other_sender, 1u);
    // One short, two long, one of another protocol, one of another version and one from another
    // sender make six.
    EXPECT_EQ(n.dropped_total(), 6u);
    EXPECT_DOUBLE_EQ(host.vars().read_number(token::AIRSPEED), 90);
}

TEST_F(FlightGearSource, SilenceFailsTheDisplaysUntilPacketsReturn) {
    host.failures().insert(7); // a failure set by hand stays when packets return
    send();
    ASSERT_EQ(source->wait_packets(1, 2), 1);
    frame();
    host.failures().insert(7);
    EXPECT_EQ(source->status(), "");
    // 100 ms short of the limit, so the displays must still work.
    platform::clock_advance_ms(1900);
    frame();
    EXPECT_EQ(source->status(), "");
    EXPECT_FALSE(host.failures().count(1));
    // Brings the silence to exactly 2000 ms, which already counts as too long.
    platform::clock_advance_ms(100);
    frame();
    EXPECT_EQ(source->status(), "no packet from FlightGear for 2 s");
    EXPECT_TRUE(host.failures().count(1));
    EXPECT_TRUE(host.failures().count(8));
    // A single packet is enough to lift the failures again.
    send();
    ASSERT_EQ(source->wait_packets(1, 2), 1);
    frame();
    EXPECT_EQ(source->status(), "");
    EXPECT_FALSE(host.failures().count(1));
    EXPECT_FALSE(host.failures().count(8));
}

TEST_F(FlightGearSource, HeadingKnobMovesFlightGearsHeadingBug) {
    // The gauge has to be loaded, installed and placed before the click, whose position is given
    // within it.
    gauge_instance& mcp = host.load("mcp_panel");
    host.install(mcp);
    host.place(mcp, 0, 0);
    send({{"/autopilot/settings/heading-bug-deg", "270"},
          {"/autopilot/locks/heading", "dg-heading-hold"}});
    ASSERT_EQ(source->wait_packets(1, 2), 1);
    frame();
    EXPECT_DOUBLE_EQ(host.vars().read_number(token::AP_HEADING), 270);
    host.mouse_down(mcp, 410, 55); // the heading knob's plus half
    host.mouse_up();
    frame();
    // Waits up to a second and gives empty text if nothing was written back.
    const std::string back = flightgear_in->receive();
    ASSERT_FALSE(back.empty());
    // The field of the heading bug, in the input protocol's order.
    std::vector<std::string> fields;
    // The newline is cut off first, or it would stay on the last field.
    std::stringstream split(back.substr(0, back.size() - 1));
    for (std::string f; std::getline(split, f, ',');)
        fields.push_back(f);
    ASSERT_EQ(fields.size(), generic().in_fields().size());
    std::size_t heading = 0;
    // Fields and table rows run in the same order, so the row's index is the field's. The search
    // ends because the heading bug is among the written-back tokens.
    while (generic().in_fields()[heading]->token != token::AP_HEADING)
        ++heading;
    EXPECT_DOUBLE_EQ(std::stod(fields[heading]), 271);
    // The packet carries all the input fields, so the engaged mode goes along although only the
    // heading changed.
    EXPECT_NE(back.find("dg-heading-hold"), std::string::npos);
    EXPECT_EQ(source->counts().sent, 1u);
    // FlightGear's packets still carry the old bug until it took the new one: the panel holds 271.
    send({{"/autopilot/settings/heading-bug-deg", "270"}});
    ASSERT_EQ(source->wait_packets(1, 2), 1);
    frame();
    EXPECT_DOUBLE_EQ(host.vars().read_number(token::AP_HEADING), 271);
    EXPECT_EQ(source->counts().sent, 1u); // nothing changed again: nothing more written
    // FlightGear now reports the new value itself, and taking it must leave the bug where the knob
    // put it.
    send({{"/autopilot/settings/heading-bug-deg", "271"}});
    ASSERT_EQ(source->wait_packets(1, 2), 1);
    frame();
    EXPECT_DOUBLE_EQ(host.vars().read_number(token::AP_HEADING), 271);
}

// The whole default panel following FlightGear: its gauges' own work changes no written-back
// token, so nothing is sent to FlightGear until an event is.
TEST_F(FlightGearSource, TheWholePanelSendsNothingWithoutAnEvent) {
    panel_layout layout(
        host, panel_config_read(std::string(PANEL_SIM) + "/Aircraft/A320/Panel/panel.cfg"),
        std::string(PANEL_SIM) + "/Aircraft/A320/Panel");
    // The altitude changes with every packet while the settings stay the same, so gauges have
    // something to react to in each of the 40 frames.
    for (int i = 0; i < 40; ++i) {
        send({{"/instrumentation/altimeter/indicated-altitude-ft", std::to_string(3000 + i)},
              {"/instrumentation/altimeter/setting-inhg", "29.97"},
              {"/autopilot/settings/heading-bug-deg", "250"},
              {"/instrumentation/nav[0]/frequencies/selected-mhz", "113.9"},
              {"/instrumentation/comm[0]/frequencies/selected-mhz", "118.3"},
              {"/instrumentation/transponder/id-code", "1200"},
              {"/controls/engines/engine[0]/throttle", "0.6"},
              {"/controls/flight/flaps", "0.5"}});
        // Waiting inside the loop gives each packet a frame of its own.
        ASSERT_EQ(source->wait_packets(1, 2), 1);
        frame();
    }
    EXPECT_EQ(source->counts().sent, 0u);
    // The last altitude, 3000 + 39, shows that the packets were followed, so the count of 0 does
    // not come from an idle source.
    EXPECT_DOUBLE_EQ(host.vars().read_number(token::ALTITUDE), 3039);
}

TEST(FlightGearScenario, CommandsFollowAndWait) {
    platform::audio_select_backend(platform::audio_backend::none);
    panel host{PANEL_SIM};
    // No packet comes: the wait says how many came.
    scenario_result r = scenario_run_text(
        host, "source flightgear 127.0.0.1:47999\nwait packets 1 0.2\n", "fg.scn", "");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("fg.scn:2: 0 of 1 packets came from FlightGear in 0.2 s"),
              std::string::npos)
        << r.message;
    // Run on the same panel, but the source of the first run must not carry over, so waiting
    // without naming one is an error.
    r = scenario_run_text(host, "wait packets 1\n", "fg.scn", "");
    EXPECT_NE(r.message.find("no FlightGear is followed"), std::string::npos) << r.message;
    r = scenario_run_text(host, "source flightgear example.org:5600\n", "fg.scn", "");
    EXPECT_NE(r.message.find("not an IPv4 address"), std::string::npos) << r.message;
    // The source ends with its run: its failures are gone.
    EXPECT_TRUE(host.failures().empty());
    // The panel outlives the source, so no hook may stay behind to run on its next frame.
    EXPECT_FALSE(host.on_frame_start);
    platform::audio_select_backend(platform::audio_backend::output);
}

} // namespace
