// Scenario commands for the CRT displays: message boxes shown by gauges, surface creation steps
// made to fail, an element's picture written as a BMP, and whether a display drew a new picture.
#include "scenario.h"

#include "bmp/bmp.h"
#include "platform/message.h"
#include "platform/surface.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace host {
namespace {

std::string one_line(const std::string& text) {
    std::string result;
    for (char c : text)
        result += c == '\n' ? std::string(" / ") : std::string(1, c);
    return result;
}

// For the length of a run, boxes are recorded in the run's log for expectations and printed, as a
// host without windows shows them; after it they go back to the platform's own printing, and a
// surface failure the run armed but never met is dropped.
std::function<void()> begin_run(scenario_context& c) {
    message_log& log = c.messages;
    platform::message_set_sink(
        [&log](const std::string& text, const std::string& caption, unsigned) {
            std::lock_guard guard(log.lock);
            log.boxes.push_back({text, caption});
            std::fprintf(stderr, "[message box: %s] %s\n", caption.c_str(), one_line(text).c_str());
        });
    return [] {
        platform::message_set_sink(nullptr);
        platform::surface_fail_clear();
    };
}

void expect_message(scenario_context& c, const scenario_args& a) {
    // expect message "TEXT": a box whose text contains TEXT was shown since the previous message
    // expectation (the box's line breaks read as blanks)
    c.need(a, 1, 1);
    message_log& log = c.messages;
    std::lock_guard guard(log.lock);
    std::string seen;
    for (std::size_t i = log.seen; i < log.boxes.size(); ++i) {
        std::string flat = log.boxes[i].text;
        for (char& ch : flat)
            if (ch == '\n') ch = ' ';
        if (flat.find(a[0].text) != std::string::npos) {
            log.seen = i + 1;
            return;
        }
        seen += (seen.empty() ? "" : ", ") + std::string("\"") + one_line(log.boxes[i].text) + "\"";
    }
    c.fail("expected a message box containing \"" + a[0].text +
           "\"; shown since the last message expectation: " + (seen.empty() ? "none" : seen));
}

void expect_no_message(scenario_context& c, const scenario_args& a) {
    c.need(a, 0, 0);
    message_log& log = c.messages;
    std::lock_guard guard(log.lock);
    if (log.seen < log.boxes.size())
        c.fail("expected no message box; shown: \"" + one_line(log.boxes[log.seen].text) + "\"");
}

void expect_messages(scenario_context& c, const scenario_args& a) {
    // expect messages N: exactly N boxes since the previous message expectation
    c.need(a, 1, 1);
    long n = c.integer(a[0], "count");
    message_log& log = c.messages;
    std::lock_guard guard(log.lock);
    std::size_t shown = log.boxes.size() - log.seen;
    if (static_cast<long>(shown) != n)
        c.fail("expected " + a[0].text + " message boxes, " + std::to_string(shown) +
               " were shown");
    log.seen = log.boxes.size();
}

void fail_surface(scenario_context& c, const scenario_args& a) {
    // fail-surface STEP: the next surface creation step STEP (1..9) fails
    c.need(a, 1, 1);
    long step = c.integer(a[0], "step");
    if (step < 1 || step > 9) c.fail("surface steps are 1 to 9");
    platform::surface_fail_next(static_cast<platform::surface_step>(step));
}

// Element N's current picture: an icon's shown picture, its first when it shows none.
const picture& shown_picture(scenario_context& c, const scenario_args& a) {
    gauge_instance& g = c.gauge(a[0].text);
    element_state& e = c.element(g, a[1]);
    std::size_t k = e.element->element_type == ELEMENT_ICON && e.icon_index > 0 ? e.icon_index : 0;
    if (k >= e.pictures.size() || !e.pictures[k])
        c.fail("element " + a[1].text + " of " + g.name + " has no picture");
    return *e.pictures[k];
}

void cmd_dump(scenario_context& c, const scenario_args& a) {
    // dump NAME N FILE.bmp: element N's current picture as an 8-bit BMP with its palette
    c.need(a, 3, 3);
    const picture& shown = shown_picture(c, a);
    std::string file = c.path(a[2].text), why;
    if (!picture_write_bmp(shown, file, &why)) c.fail(why);
    std::printf("wrote %s\n", file.c_str());
}

void expect_picture(scenario_context& c, const scenario_args& a) {
    // expect picture NAME N FILE.bmp: element N's current picture has, pixel for pixel, the
    // colours of the golden picture FILE (relative to the scenario's folder). With
    // PANEL_UPDATE_PICTURES=1 in the environment the picture is written there instead.
    c.need(a, 3, 3);
    const picture& shown = shown_picture(c, a);
    std::filesystem::path golden(a[2].text);
    if (golden.is_relative()) golden = std::filesystem::path(c.file).parent_path() / golden;
    std::string why;
    const char* update = std::getenv("PANEL_UPDATE_PICTURES");
    if (update != nullptr && std::string(update) == "1") {
        if (!picture_write_bmp(shown, golden.string(), &why)) c.fail(why);
        std::printf("wrote %s\n", golden.string().c_str());
        return;
    }
    bmp::image expected;
    if (!bmp::read(golden.string(), &expected, &why)) c.fail(why);
    const picture_record& r = shown.record;
    if (expected.width != static_cast<int>(r.width) ||
        expected.height != static_cast<int>(r.height))
        c.fail("the picture is " + std::to_string(r.width) + " x " + std::to_string(r.height) +
               ", " + golden.string() + " is " + std::to_string(expected.width) + " x " +
               std::to_string(expected.height));
    long differing = 0;
    std::string first;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            const std::uint32_t have = shown.rgb(static_cast<u32>(x), static_cast<u32>(y));
            if (have == expected.colour(x, y)) continue;
            if (differing++ == 0) {
                char at[96];
                std::snprintf(at, sizeof at, " (first at %d, %d: %06X, expected %06X)", x, y, have,
                              expected.colour(x, y));
                first = at;
            }
        }
    if (differing != 0)
        c.fail(std::to_string(differing) + " pixels differ from " + golden.string() + first +
               "; PANEL_UPDATE_PICTURES=1 writes the picture there for review");
}

// Whether an icon of the gauge took a new value in its last update: a CRT display flips its
// icon's value in every frame in which it draws a new picture.
bool drew_new_picture(const gauge_instance& g) {
    for (const auto& e : g.elements)
        if (e->element->element_type == ELEMENT_ICON && e->value_changed) return true;
    return false;
}

void expect_redraw(scenario_context& c, const scenario_args& a) {
    c.need(a, 1, 1);
    if (!drew_new_picture(c.gauge(a[0].text)))
        c.fail(a[0].text +
               " drew no new picture in the last frame (its icon value did not change)");
}

void expect_no_redraw(scenario_context& c, const scenario_args& a) {
    c.need(a, 1, 1);
    if (drew_new_picture(c.gauge(a[0].text)))
        c.fail(a[0].text + " drew a new picture in the last frame (its icon value changed)");
}

} // namespace

void add_crt_commands(scenario_registry& r) {
    r.add_run_hook(begin_run);
    r.add({"expect message", "expect message \"TEXT\"", expect_message});
    r.add({"expect no-message", "expect no-message", expect_no_message});
    r.add({"expect messages", "expect messages N", expect_messages});
    r.add({"fail-surface", "fail-surface STEP", fail_surface});
    r.add({"dump", "dump NAME N FILE.bmp", cmd_dump});
    r.add({"expect picture", "expect picture NAME N FILE.bmp", expect_picture});
    r.add({"expect redraw", "expect redraw NAME", expect_redraw});
    r.add({"expect no-redraw", "expect no-redraw NAME", expect_no_redraw});
}

} // namespace host
