// The host's own scenario commands: gauges, variables, time, frames, mouse, pictures and the
// basic expectations.
#include "scenario.h"

#include "compositor.h"
#include "key_names.h"

#include "platform/clock.h"
#include "platform/keys.h"

#include <cmath>
#include <cstring>
#include <sstream>

namespace host {
namespace {

constexpr std::size_t EXPECT_ERROR_DEPTH_MAX =
    4; // expect error in one line, the outer one included

std::string describe_event(const sent_event& e) {
    // Gives, for example, "12 (NAME) param 3 from G". The name is left out when the event table
    // does not list the id, and the gauge when the event carries none.
    std::ostringstream s;
    s << e.id;
    if (const event_info* info = event_lookup(e.id)) s << " (" << info->name << ")";
    s << " param " << e.parameter;
    if (!e.gauge.empty()) s << " from " << e.gauge;
    return s.str();
}

// With 0 frames the release follows the press directly, with no frame run between them.
void press_and_hold(scenario_context& c, gauge_instance& g, int x, int y, long frames) {
    c.host.mouse_down(g, x, y);
    for (long i = 0; i < frames; ++i)
        c.host.frame();
    c.host.mouse_up();
}

void cmd_gauge(scenario_context& c, const scenario_args& a) {
    // gauge NAME [at X Y] [width W]
    if (a.empty()) c.fail("usage: " + c.command->usage);
    int x = 0, y = 0, width = 0;
    for (std::size_t i = 1; i < a.size(); ++i) {
        // Options may come in either order, and a repeated one overrides the first. For "N at 10
        // 20 width 300", i = 1 finds "at" and takes a[2] and a[3]; i then moves to 4, where
        // "width" takes a[5]. An option with too few values behind it falls through to the usage
        // message.
        if (a[i].text == "at" && i + 2 < a.size()) {
            x = static_cast<int>(
                c.integer(a[i + 1], "x", -PANEL_COORDINATE_MAX, PANEL_COORDINATE_MAX));
            y = static_cast<int>(
                c.integer(a[i + 2], "y", -PANEL_COORDINATE_MAX, PANEL_COORDINATE_MAX));
            i += 2;
        } else if (a[i].text == "width" && i + 1 < a.size()) {
            width = static_cast<int>(c.integer(a[i + 1], "width", 1, PANEL_COORDINATE_MAX));
            ++i;
        } else {
            c.fail("usage: " + c.command->usage);
        }
    }
    c.add_gauge(a[0].text, x, y, width);
}

void cmd_set(scenario_context& c, const scenario_args& a) {
    c.need(a, 2, 2);
    u32 token = c.token(a[0]);
    // The lookup cannot come back empty here: c.token has already failed for a token the table
    // does not list.
    const token_info* info = token_lookup(token);
    if (info->kind == token_kind::text) {
        // Quoting must agree with the token's kind, so "5" in quotes is refused for a number and a
        // bare word is refused for text, instead of being converted silently.
        if (!a[1].quoted) c.fail("token " + a[0].text + " holds text: give it in double quotes");
        c.host.vars().set_text(token, a[1].text);
    } else {
        if (a[1].quoted) c.fail("token " + a[0].text + " holds a number, not text");
        double value = c.number(a[1], "value");
        // A whole-number token holds a 32-bit word, written signed or unsigned.
        if (info->kind == token_kind::integer && !(value >= INT32_MIN && value <= UINT32_MAX))
            c.fail("value '" + a[1].text + "' is out of range for token " + a[0].text + " (" +
                   std::to_string(INT32_MIN) + " to " + std::to_string(UINT32_MAX) + ")");
        c.host.vars().set_number(token, value);
    }
}

void cmd_frame(scenario_context& c, const scenario_args& a) {
    c.need(a, 0, 1);
    long n = a.empty() ? 1 : c.integer(a[0], "frame count");
    // 0 is accepted and runs nothing. The upper bound keeps a mistyped count from tying up the
    // run.
    if (n < 0 || n > 1000000) c.fail("frame count out of range");
    for (long i = 0; i < n; ++i)
        c.host.frame();
}

// The most one `time` line advances the clock (and flies the aircraft): an hour, about 0.1 s of
// flying in the default build.
constexpr int TIME_STEP_MAX_SECONDS = 3600;

void cmd_time(scenario_context& c, const scenario_args& a) {
    c.need(a, 1, 1);
    std::string s = a[0].text;
    if (s.empty() || s[0] != '+') c.fail("usage: " + c.command->usage);
    double seconds = c.number(scenario_arg{s.substr(1)}, "seconds");
    // The sign after the plus is still parsed, so "+-5" reaches this test as -5 and is refused.
    if (seconds < 0) c.fail("time only goes forward");
    if (seconds > TIME_STEP_MAX_SECONDS)
        c.fail("time +" + s.substr(1) + " is more than an hour (" +
               std::to_string(TIME_STEP_MAX_SECONDS) + " seconds) in one line");
    // The clock counts whole milliseconds, so the time is rounded to the nearest one: +0.0166 is
    // 16.6 ms and advances it by 17. No frame is run here; the gauges see the new time when a
    // later command runs one.
    platform::clock_advance_ms(static_cast<std::uint64_t>(std::llround(seconds * 1000)));
}

void cmd_click(scenario_context& c, const scenario_args& a) {
    // click NAME X Y [hold N]
    if (a.size() != 3 && a.size() != 5) c.fail("usage: " + c.command->usage);
    gauge_instance& g = c.gauge(a[0].text);
    int x = static_cast<int>(c.integer(a[1], "x")), y = static_cast<int>(c.integer(a[2], "y"));
    long hold = 0;
    // All arguments are checked before press_and_hold is called, so a bad hold count fails without
    // leaving the mouse button down.
    if (a.size() == 5) {
        if (a[3].text != "hold") c.fail("usage: " + c.command->usage);
        hold = c.integer(a[4], "frame count");
        if (hold < 0 || hold > 100000) c.fail("hold count out of range");
    }
    press_and_hold(c, g, x, y, hold);
}

void cmd_drag(scenario_context& c, const scenario_args& a) {
    // drag NAME X1 Y1 X2 Y2 [steps N]
    if (a.size() != 5 && a.size() != 7) c.fail("usage: " + c.command->usage);
    gauge_instance& g = c.gauge(a[0].text);
    // Coordinates are read as whole numbers but kept as doubles for the interpolation below.
    double x1 = c.integer(a[1], "x"), y1 = c.integer(a[2], "y");
    double x2 = c.integer(a[3], "x"), y2 = c.integer(a[4], "y");
    long steps = 1;
    if (a.size() == 7) {
        if (a[5].text != "steps") c.fail("usage: " + c.command->usage);
        steps = c.integer(a[6], "step count");
        if (steps < 1 || steps > 10000) c.fail("step count out of range");
    }
    c.host.mouse_down(g, static_cast<int>(x1), static_cast<int>(y1));
    // Starts at 1 because the press already happened at the first point, and ends with f = 1,
    // exactly on the second. From x 10 to 20 in 4 steps the moves go to 13, 15, 18 and 20, as 12.5
    // and 17.5 round away from zero. No frame is run between the moves.
    for (long i = 1; i <= steps; ++i) {
        double f = static_cast<double>(i) / steps;
        c.host.mouse_move(static_cast<int>(std::lround(x1 + (x2 - x1) * f)),
                          static_cast<int>(std::lround(y1 + (y2 - y1) * f)));
    }
    c.host.mouse_up();
}

void cmd_key(scenario_context& c, const scenario_args& a) {
    // key KEY [shift] [ctrl]: the key goes down with the modifiers held; key and modifiers are
    // released after the next frame, so the gauges see the press and its modifiers together.
    c.need(a, 1, 3);
    // Names are tried first, so a text that is both a key name and a number means the named key.
    // Otherwise it must be a whole number from 0 to 255.
    int code = key_code(a[0].text);
    if (code < 0) {
        char* end = nullptr;
        long n = std::strtol(a[0].text.c_str(), &end, 0);
        if (a[0].text.empty() || *end != '\0' || n < 0 || n > 255)
            c.fail("unknown key '" + a[0].text + "'");
        code = static_cast<int>(n);
    }
    bool shift = false, ctrl = false;
    for (std::size_t i = 1; i < a.size(); ++i) {
        if (a[i].text == "shift")
            shift = true;
        else if (a[i].text == "ctrl")
            ctrl = true;
        else
            c.fail("usage: " + c.command->usage);
    }
    // The modifiers are set before the press so that they already hold when the key goes down.
    platform::key_set_modifiers(shift, ctrl);
    platform::key_press(code);
    // The code is captured by value because this function has returned by the time the release
    // runs.
    c.host.after_next_frame([code] {
        platform::key_release(code);
        platform::key_set_modifiers(false, false);
    });
}

void cmd_generate(scenario_context& c, const scenario_args& a) {
    c.need(a, 1, 2);
    c.host.generate(c.gauge(a[0].text),
                    a.size() == 2 ? static_cast<u32>(c.unsigned32(a[1], "parameter")) : 0);
}

void cmd_kill(scenario_context& c, const scenario_args& a) {
    c.need(a, 1, 1);
    c.host.kill(c.gauge(a[0].text));
}

void cmd_install(scenario_context& c, const scenario_args& a) {
    c.need(a, 1, 1);
    c.host.install(c.gauge(a[0].text));
}

void cmd_initialize(scenario_context& c, const scenario_args& a) {
    c.need(a, 1, 1);
    c.host.initialize(c.gauge(a[0].text));
}

void cmd_reload(scenario_context& c, const scenario_args& a) {
    c.need(a, 1, 1);
    gauge_instance& old = c.gauge(a[0].text);
    // The place is copied before the unload, since old refers to the gauge that is about to go.
    // Loading again through add_gauge applies the same install and size checks as the gauge
    // command; if that fails, the gauge stays unloaded.
    int x = old.x, y = old.y, width = old.width;
    c.host.unload(old);
    c.add_gauge(a[0].text, x, y, width);
}

void cmd_unload(scenario_context& c, const scenario_args& a) {
    c.need(a, 1, 1);
    c.host.unload(c.gauge(a[0].text));
}

void cmd_png(scenario_context& c, const scenario_args& a) {
    c.need(a, 1, 2);
    std::string file = c.path(a[0].text);
    // With a name, the picture is that of the one gauge, brought up to date by c.gauge; without
    // one, it is the whole panel.
    image picture =
        a.size() == 2 ? c.host.compositor().picture(c.gauge(a[1].text)) : c.host.compose();
    std::string why;
    if (!png_write(file, picture, &why)) c.fail(why);
    std::printf("wrote %s\n", file.c_str());
}

void cmd_pictures(scenario_context& c, const scenario_args& a) {
    // pictures 8|16 [pad N]: the format of pictures loaded from now on
    if (a.size() != 1 && a.size() != 3) c.fail("usage: " + c.command->usage);
    long bits = c.integer(a[0], "bits per pixel");
    if (bits != 8 && bits != 16) c.fail("pictures are 8 or 16 bits per pixel");
    c.host.pictures().bytes_per_pixel = bits == 16 ? 2 : 1;
    // Padding is reset on every use, so "pictures 16" after "pictures 16 pad 8" goes back to no
    // padding.
    c.host.pictures().pitch_padding = 0;
    if (a.size() == 3) {
        if (a[1].text != "pad") c.fail("usage: " + c.command->usage);
        long pad = c.integer(a[2], "padding");
        if (pad < 0 || pad > 4096) c.fail("padding out of range");
        c.host.pictures().pitch_padding = static_cast<u32>(pad);
    }
}

void cmd_fail(scenario_context& c, const scenario_args& a) {
    c.need(a, 1, 1);
    c.host.failures().insert(static_cast<u32>(c.unsigned32(a[0], "failure key")));
}

void cmd_repair(scenario_context& c, const scenario_args& a) {
    c.need(a, 1, 1);
    // The key must be the number given to fail, since that is what is stored. It may be written in
    // decimal or hexadecimal.
    c.host.failures().erase(static_cast<u32>(c.unsigned32(a[0], "failure key")));
}

void cmd_echo(scenario_context&, const scenario_args& a) {
    // Arguments are joined by single blanks, without their quotes, so wider spacing survives only
    // inside a quoted argument.
    for (std::size_t i = 0; i < a.size(); ++i)
        std::printf("%s%s", i ? " " : "", a[i].text.c_str());
    std::printf("\n");
}

// ---------------------------------------------------------------------------------------------
// Expectations

void expect_event(scenario_context& c, const scenario_args& a) {
    c.need(a, 1, 2);
    u32 id = c.event_id(a[0]);
    // Without a parameter argument, the first event with the right id matches, whatever it
    // carried. With one, 4294967295 and -1 mean the same 32-bit word and match the same events.
    bool with_param = a.size() == 2;
    // A 32-bit word, written signed or unsigned.
    i32 param = with_param ? static_cast<i32>(static_cast<u32>(
                                 c.integer(a[1], "parameter", INT32_MIN, UINT32_MAX)))
                           : 0;
    const auto& events = c.host.events();
    // The search starts after the last matched event and may skip others on its way. If 5, 6 and 7
    // were sent, expecting 7 passes over 5 and 6 as well, and a later expectation of 5 will not
    // find them. Expectations therefore have to follow the order of sending.
    for (std::size_t i = c.events_seen; i < events.size(); ++i) {
        if (events[i].id == id && (!with_param || events[i].parameter == param)) {
            c.events_seen = i + 1;
            return;
        }
    }
    std::string sent;
    // A failure leaves events_seen alone, so the message lists everything still unmatched and a
    // later expectation can look at it again.
    for (std::size_t i = c.events_seen; i < events.size(); ++i)
        sent += (sent.empty() ? "" : ", ") + describe_event(events[i]);
    c.fail("expected event " + a[0].text + (with_param ? " param " + a[1].text : "") +
           "; sent since the last event expectation: " + (sent.empty() ? "none" : sent));
}

void expect_no_event(scenario_context& c, const scenario_args& a) {
    c.need(a, 0, 0);
    const auto& events = c.host.events();
    // The message describes the first unmatched event and only counts the rest: with 3 unmatched
    // it ends in "and 2 more".
    if (c.events_seen < events.size())
        c.fail("expected no event; sent: " + describe_event(events[c.events_seen]) +
               (events.size() - c.events_seen > 1
                    ? " and " + std::to_string(events.size() - c.events_seen - 1) + " more"
                    : ""));
    c.events_seen = events.size();
}

void expect_events(scenario_context& c, const scenario_args& a) {
    // expect events N: exactly N events were sent since the last event expectation
    c.need(a, 1, 1);
    long n = c.integer(a[0], "count");
    // Counts only events not yet passed over by an earlier expectation. On a match they are all
    // passed over, so their ids can no longer be checked with expect event; on a mismatch they
    // stay available.
    std::size_t sent = c.host.events().size() - c.events_seen;
    if (static_cast<long>(sent) != n)
        c.fail("expected " + a[0].text + " events, " + std::to_string(sent) + " were sent");
    c.events_seen = c.host.events().size();
}

// A gauge's text, in the display's Latin-1 code page, as UTF-8 (the GPS unit's degree mark 0xBA
// reads as "º"), so that scenario files can state it as it is seen.
std::string utf8_from_latin1(const char* text, std::size_t length) {
    std::string utf8;
    for (std::size_t i = 0; i < length; ++i) {
        // Plain char may be signed; without the cast a byte from 0x80 up could turn negative and
        // pass the test below as ASCII.
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            utf8 += static_cast<char>(byte);
        } else {
            // Latin-1 values equal the Unicode code points, so two bytes are enough. For 0xBA the
            // top two bits give 0xC2 and the low six give 0xBA, which together are the UTF-8 form
            // of the sign.
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

void expect_text(scenario_context& c, const scenario_args& a) {
    c.need(a, 3, 3);
    gauge_instance& g = c.gauge(a[0].text);
    element_state& e = c.element(g, a[1], {ELEMENT_STRING});
    // The cast is valid only because c.element has just failed for anything but a string element.
    auto* s = reinterpret_cast<string_element*>(e.element);
    // A null text counts as empty. Otherwise reading stops at the terminator or after char_count +
    // 1 characters, whichever comes first, so a text without a terminator does not run on. The
    // conversion comes before the comparison because the scenario's text is UTF-8.
    std::string shown =
        s->text ? utf8_from_latin1(s->text, strnlen(s->text, s->char_count + 1u)) : "";
    if (shown != a[2].text)
        c.fail("element " + a[1].text + " of " + g.name + " shows \"" + shown + "\", expected \"" +
               a[2].text + "\"");
}

void expect_highlight(scenario_context& c, const scenario_args& a) {
    c.need(a, 4, 4);
    gauge_instance& g = c.gauge(a[0].text);
    element_state& e = c.element(g, a[1]);
    if (e.element->element_type != ELEMENT_STRING)
        c.fail("element " + a[1].text + " is not a string");
    auto* s = reinterpret_cast<string_element*>(e.element);
    long first = c.integer(a[2], "first character"), last = c.integer(a[3], "last character");
    // Both ends must match exactly; a highlight that merely covers the expected range fails.
    if (s->highlight_first != first || s->highlight_last != last)
        c.fail("element " + a[1].text + " of " + g.name + " highlights characters " +
               std::to_string(s->highlight_first) + " to " + std::to_string(s->highlight_last) +
               ", expected " + a[2].text + " to " + a[3].text);
}

void expect_icon(scenario_context& c, const scenario_args& a) {
    c.need(a, 3, 3);
    gauge_instance& g = c.gauge(a[0].text);
    element_state& e = c.element(g, a[1], {ELEMENT_ICON});
    long want = c.integer(a[2], "picture index");
    // All negative indexes mean the same here: -5 is compared as -1.
    if (want < 0) want = -1;
    if (e.icon_index != want)
        c.fail("icon " + a[1].text + " of " + g.name + " shows picture " +
               std::to_string(e.icon_index) + ", expected " + a[2].text);
}

void expect_needle(scenario_context& c, const scenario_args& a) {
    c.need(a, 3, 4);
    gauge_instance& g = c.gauge(a[0].text);
    element_state& e = c.element(g, a[1], {ELEMENT_NEEDLE});
    double want = c.number(a[2], "angle");
    double tolerance = a.size() == 4 ? c.number(a[3], "tolerance") : 0.5;
    // Brings an angle into 0 up to, but not including, 360. fmod keeps the sign of its argument,
    // so -10 stays -10 and needs the added turn to become 350.
    auto wrap = [](double d) {
        d = std::fmod(d, 360.0);
        return d < 0 ? d + 360 : d;
    };
    double have = wrap(e.needle_angle);
    double diff = std::fabs(have - wrap(want));
    // Takes the shorter way round the circle. Without it, 359.8 against 0.1 would differ by 359.7
    // degrees instead of 0.3 and fail the default tolerance.
    diff = std::min(diff, 360 - diff);
    if (diff > tolerance) {
        char message[160];
        std::snprintf(message, sizeof message, "needle %s of %s turns by %.2f degrees, expected %s",
                      a[1].text.c_str(), g.name.c_str(), have, a[2].text.c_str());
        c.fail(message);
    }
}

void expect_var(scenario_context& c, const scenario_args& a) {
    c.need(a, 2, 3);
    u32 token = c.token(a[0]);
    const token_info* info = token_lookup(token);
    if (info->kind == token_kind::text) {
        // Text is compared exactly, so a tolerance would have no meaning and is refused rather
        // than ignored.
        if (a.size() == 3) c.fail("a text token takes no tolerance");
        std::string have = c.host.vars().read_text(token);
        if (have != a[1].text)
            c.fail("token " + a[0].text + " holds \"" + have + "\", expected \"" + a[1].text +
                   "\"");
        return;
    }
    double want = c.number(a[1], "value");
    double have = c.host.vars().read_number(token);
    // The default tolerance grows with the expected value but never drops below 1e-6: for 0.5 it
    // is 0.000001, for 30000 it is 0.03.
    double tolerance =
        a.size() == 3 ? c.number(a[2], "tolerance") : 1e-6 * std::max(1.0, std::fabs(want));
    if (tolerance < 0) c.fail("the tolerance must not be negative");
    // Written as a negated comparison so that a token holding NaN fails; testing for a difference
    // above the tolerance would let it through.
    if (!(std::fabs(have - want) <= tolerance)) {
        char message[160];
        std::snprintf(message, sizeof message, "token %s holds %.10g, expected %s",
                      a[0].text.c_str(), have, a[1].text.c_str());
        c.fail(message);
    }
}

void expect_pixel(scenario_context& c, const scenario_args& a) {
    c.need(a, 6, 7);
    gauge_instance& g = c.gauge(a[0].text);
    const image& canvas = c.host.compositor().picture(g);
    int x = static_cast<int>(c.integer(a[1], "x")), y = static_cast<int>(c.integer(a[2], "y"));
    // The bounds are checked before the pixel is read, and the message gives the picture's size to
    // show how far off the point was.
    if (!canvas.contains(x, y))
        c.fail("pixel " + a[1].text + " " + a[2].text + " lies outside " + g.name + " (" +
               std::to_string(canvas.width) + "x" + std::to_string(canvas.height) + ")");
    // The count of 6 to 7 checked above guarantees red, green and blue at 3 to 5; colour itself
    // looks for the optional tolerance at 6.
    c.colour(canvas.at(x, y), a, 3, "pixel " + a[1].text + " " + a[2].text + " of " + g.name);
}

void expect_cursor(scenario_context& c, const scenario_args& a) {
    // expect cursor NAME X Y CURSOR [HELP_ID]
    c.need(a, 4, 5);
    gauge_instance& g = c.gauge(a[0].text);
    mouse_hit hit = c.host.hit_test(g, static_cast<int>(c.integer(a[1], "x")),
                                    static_cast<int>(c.integer(a[2], "y")));
    long cursor = c.integer(a[3], "cursor");
    if (hit.cursor != cursor)
        c.fail("cursor over " + a[1].text + " " + a[2].text + " is " + std::to_string(hit.cursor) +
               ", expected " + a[3].text);
    // The help id is checked only when given, and only after the cursor has matched.
    if (a.size() == 5 && hit.help_id != static_cast<u32>(c.unsigned32(a[4], "help id")))
        c.fail("help id over " + a[1].text + " " + a[2].text + " is " +
               std::to_string(hit.help_id) + ", expected " + a[4].text);
}

// How many `expect error "TEXT"` follow one another from a[at] on.
std::size_t expect_error_chain(const scenario_args& a, std::size_t at) {
    // Each link takes three arguments. For the line expect error "A" expect error "B" kill N, the
    // arguments are "A" expect error "B" kill N; counting from 1 finds one link, and at 4 the word
    // kill ends the chain.
    std::size_t depth = 0;
    for (; at + 2 < a.size() && !a[at].quoted && a[at].text == "expect" && !a[at + 1].quoted &&
           a[at + 1].text == "error" && a[at + 2].quoted;
         at += 3)
        ++depth;
    return depth;
}

void expect_fails(scenario_context& c, const scenario_args& a) {
    // expect error "TEXT" COMMAND...: the command fails with a message containing TEXT
    if (a.size() < 2 || !a[0].quoted) c.fail("usage: " + c.command->usage);
    // Each level copies the rest of the line: nesting is bounded so that a line costs its length.
    if (std::size_t inner = expect_error_chain(a, 1); inner >= EXPECT_ERROR_DEPTH_MAX)
        c.fail("expect error holds " + std::to_string(inner) +
               " more expect error in one line, at most " +
               std::to_string(EXPECT_ERROR_DEPTH_MAX - 1));
    // The line is rebuilt for the messages only. Splitting removed the quotes and escapes, so they
    // are put back to show the command as it could be written in the scenario.
    std::string line;
    for (std::size_t i = 1; i < a.size(); ++i) {
        std::string t = a[i].text;
        if (a[i].quoted) {
            std::string q = "\"";
            for (char ch : t)
                q += (ch == '"' || ch == '\\') ? std::string("\\") + ch : std::string(1, ch);
            t = q + "\"";
        }
        line += (i > 1 ? " " : "") + t;
    }
    scenario_args inner(a.begin() + 1, a.end());
    std::size_t words = 0;
    const scenario_command* command = scenario_commands().lookup(inner, &words);
    // Stays empty as long as nothing goes wrong, which is how the check after the try block tells
    // that the command succeeded.
    std::string message;
    try {
        // An unknown command counts as a failure like any other, so its message can be expected
        // too. Throwing inside the try block sends it down the same path.
        if (command == nullptr) throw scenario_error(scenario_commands().unknown(inner));
        c.run(*command, scenario_args(inner.begin() + static_cast<long>(words), inner.end()));
        // Problems the panel gathered count as the expected failure. They are taken here because
        // the run loop would otherwise find them after this command and fail the line.
        std::vector<std::string> problems = c.host.take_problems();
        if (!problems.empty()) message = problems.front();
    } catch (const scenario_error& e) {
        message = e.what();
    } catch (const host_error& e) {
        message = e.what();
    }
    // Outside the try block on purpose: a fail thrown inside it would be caught and taken for the
    // inner command's failure.
    if (message.empty()) c.fail("expected '" + line + "' to fail");
    if (message.find(a[0].text) == std::string::npos)
        c.fail("'" + line + "' failed with \"" + message + "\", expected a message containing \"" +
               a[0].text + "\"");
}

} // namespace

// The second string is the usage that need and the commands print when arguments do not fit, so it
// has to follow the parsing above. "time" must be registered before the aircraft commands, which
// look it up and wrap it to move the variable source along with the clock; if they do not find it,
// they leave it out.
void add_core_commands(scenario_registry& r) {
    r.add({"gauge", "gauge NAME [at X Y] [width W]", cmd_gauge});
    r.add({"set", "set TOKEN VALUE (hex allowed; \"TEXT\" for text tokens)", cmd_set});
    r.add({"frame", "frame [N]", cmd_frame});
    r.add({"time", "time +SECONDS", cmd_time});
    r.add({"click", "click NAME X Y [hold N]", cmd_click});
    r.add({"drag", "drag NAME X1 Y1 X2 Y2 [steps N]", cmd_drag});
    r.add({"key", "key KEY [shift] [ctrl]", cmd_key});
    r.add({"generate", "generate NAME [PARAMETER]", cmd_generate});
    r.add({"kill", "kill NAME", cmd_kill});
    r.add({"install", "install NAME", cmd_install});
    r.add({"initialize", "initialize NAME", cmd_initialize});
    r.add({"reload", "reload NAME", cmd_reload});
    r.add({"unload", "unload NAME", cmd_unload});
    r.add({"png", "png FILE [NAME]", cmd_png});
    r.add({"pictures", "pictures 8|16 [pad N]", cmd_pictures});
    r.add({"fail", "fail FAILURE_KEY", cmd_fail});
    r.add({"repair", "repair FAILURE_KEY", cmd_repair});
    r.add({"echo", "echo TEXT...", cmd_echo});
    r.add({"expect event", "expect event ID [PARAM]", expect_event});
    r.add({"expect no-event", "expect no-event", expect_no_event});
    r.add({"expect events", "expect events N", expect_events});
    r.add({"expect text", "expect text NAME N \"TEXT\"", expect_text});
    r.add({"expect highlight", "expect highlight NAME N FIRST LAST", expect_highlight});
    r.add({"expect icon", "expect icon NAME N VALUE", expect_icon});
    r.add({"expect needle", "expect needle NAME N DEGREES [TOLERANCE]", expect_needle});
    r.add({"expect var", "expect var TOKEN VALUE [TOLERANCE]", expect_var});
    r.add({"expect pixel", "expect pixel NAME X Y R G B [TOLERANCE]", expect_pixel});
    r.add({"expect cursor", "expect cursor NAME X Y CURSOR [HELP_ID]", expect_cursor});
    r.add({"expect error", "expect error \"TEXT\" COMMAND...", expect_fails});
}

} // namespace host
