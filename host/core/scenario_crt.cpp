// Scenario commands for the CRT displays: message boxes shown by gauges, surface creation steps
// made to fail, an element's picture written as a BMP, and whether a display drew a new picture.
#include "scenario.h"

#include "platform/message.h"
#include "platform/surface.h"

#include <cstdio>

namespace host {
namespace {

std::string one_line(const std::string& text) {
    std::string result;
    for (char c : text) result += c == '\n' ? std::string(" / ") : std::string(1, c);
    return result;
}

// For the length of a run, boxes are recorded in the run's log for expectations and printed, as a
// host without windows shows them; after it they go back to the platform's own printing, and a
// surface failure the run armed but never met is dropped.
std::function<void()> begin_run(scenario_context& c) {
    message_log& log = c.messages;
    platform::message_set_sink([&log](const std::string& text, const std::string& caption, unsigned) {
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
    c.fail("expected a message box containing \"" + a[0].text + "\"; shown since the last message expectation: " +
           (seen.empty() ? "none" : seen));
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
        c.fail("expected " + a[0].text + " message boxes, " + std::to_string(shown) + " were shown");
    log.seen = log.boxes.size();
}

void fail_surface(scenario_context& c, const scenario_args& a) {
    // fail-surface STEP: the next surface creation step STEP (1..9) fails
    c.need(a, 1, 1);
    long step = c.integer(a[0], "step");
    if (step < 1 || step > 9) c.fail("surface steps are 1 to 9");
    platform::surface_fail_next(static_cast<platform::surface_step>(step));
}

void cmd_dump(scenario_context& c, const scenario_args& a) {
    // dump NAME N FILE.bmp: element N's current picture (an icon's shown picture, its first when
    // it shows none) as an 8-bit BMP with its palette
    c.need(a, 3, 3);
    gauge_instance& g = c.gauge(a[0].text);
    element_state& e = c.element(g, a[1]);
    std::size_t k = e.element->element_type == ELEMENT_ICON && e.icon_index > 0 ? e.icon_index : 0;
    if (k >= e.pictures.size() || !e.pictures[k])
        c.fail("element " + a[1].text + " of " + g.name + " has no picture");
    std::string file = c.path(a[2].text), why;
    if (!picture_write_bmp(*e.pictures[k], file, &why)) c.fail(why);
    std::printf("wrote %s\n", file.c_str());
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
        c.fail(a[0].text + " drew no new picture in the last frame (its icon value did not change)");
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
    r.add({"expect redraw", "expect redraw NAME", expect_redraw});
    r.add({"expect no-redraw", "expect no-redraw NAME", expect_no_redraw});
}

} // namespace host
