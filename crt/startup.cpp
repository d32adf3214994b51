/*
 * Draws the start-up lines over the icon's picture, then keeps the display waiting before its
 * shared record is opened. startup_show leaves the start time in the crt_startup, and startup_step
 * measures the hold against it at each update. Lines are unscrambled only while being drawn.
 */
#include "startup.h"

#include "platform/clock.h"

#include <algorithm>

namespace {

constexpr platform::colour_ref STARTUP_TEXT_COLOUR = platform::rgb(255, 255, 255);

u32 clock_whole_seconds() {
    return platform::clock_ms() / 1000;
}

// The name at a twelfth of the picture height, the other lines at a twentieth (never below a
// readable 6 pixels), centred as a block.
void write_lines(const crt_startup& startup, platform::canvas& c, int width, int height) {
    // With height 240 and three lines: name_h 20, line_h 12, block 20 + 2 * 18 = 56, so the
    // baselines are 112, 130 and 148.
    const int name_h = std::max(height / 12, 6), line_h = std::max(height / 20, 6);
    const int block = name_h + (startup.line_count - 1) * (line_h + line_h / 2);
    int baseline = (height - block) / 2 + name_h;
    c.set_background_mode(platform::BACKGROUND_TRANSPARENT);
    c.set_text_colour(STARTUP_TEXT_COLOUR);
    c.set_text_align(platform::ALIGN_CENTRE | platform::ALIGN_BASELINE);
    for (int i = 0; i < startup.line_count; ++i) {
        const int h = i == 0 ? name_h : line_h;
        if (i > 0) baseline += line_h + line_h / 2;
        platform::font_handle font = platform::create_font({.height = -h,
                                                            .weight = i == 0 ? 700 : 0,
                                                            .char_set = 1,
                                                            .pitch_and_family = 0x31,
                                                            .face = "Arial"});
        platform::font_handle before = c.select(font);
        const std::string text = startup_unscramble(startup.lines[i]);
        c.text_out(width / 2, baseline, text.c_str(), static_cast<int>(text.size()));
        // The earlier font goes back first, so the canvas no longer holds the one being deleted.
        if (before) c.select(before);
        platform::delete_object(font);
    }
}

} // namespace

// XOR with the same position key undoes startup_scramble.
std::string startup_unscramble(const scrambled_text& text) {
    std::string plain(text.length, '\0');
    for (std::size_t i = 0; i < text.length; ++i)
        plain[i] = static_cast<char>(text.bytes[i] ^ startup_key(i));
    return plain;
}

void startup_show(crt_startup& startup, crt_surface& crt) {
    // Returning before `shown` is set lets a later initialize try again once the surface exists.
    if (startup.shown || crt.context == nullptr || crt.surface == nullptr) return;
    startup.shown = true;
    startup.start_time = clock_whole_seconds();
    surface_copy_in(crt);
    write_lines(startup, *crt.context, crt.surface->width(), crt.surface->height());
    surface_copy_out(crt);
}

bool startup_holding(const crt_startup& startup) {
    // The start time has lost its fraction: drawn at 10.9 s it is 10, so the hold ends at 14.0 s.
    const double now = platform::clock_ms() / 1000.0; // the start time's clock
    return now < static_cast<double>(startup.start_time) + STARTUP_HOLD_SECONDS;
}

startup_phase startup_step(const crt_startup& startup, bool& link_pending, record_link& link,
                           const record_layout& record) {
    if (startup_holding(startup)) return startup_phase::holding;
    if (!link_pending) return startup_phase::running;
    // Cleared even if the record is not found, so opening is not retried until the display sets it
    // again.
    link_pending = false;
    record_open(link, record);
    return startup_phase::linked;
}
