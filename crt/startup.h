// The start-up picture of a CRT display, the hold that keeps it on the screen for the first
// 4 seconds, and the link to the display's shared record that follows the hold.
//
// A display keeps one crt_startup naming its text lines (scrambled at compile time with
// startup_scramble, so the module's file does not show them), then:
//   initialize (after surface_create):  startup_show(startup, crt);
//   update (after host_elements_update):
//     switch (startup_step(startup, link_pending, link, RECORD)) {
//     case startup_phase::holding: redraw_pending = 0; break;   // the start-up picture stays
//     case startup_phase::linked:  ...;                         // first update after the hold or
//     case startup_phase::running: ...;                         // after link_pending was set again
//     }
#pragma once

#include "crt_surface.h"
#include "runtime/shared_records.h"

#include <cstddef>
#include <string>

constexpr u32 STARTUP_HOLD_SECONDS = 4;
constexpr std::size_t STARTUP_TEXT_MAX = 48;

// One line of start-up text as the module stores it: every byte turned by a key that changes
// with its position.
struct scrambled_text {
    unsigned char bytes[STARTUP_TEXT_MAX];
    std::size_t length;
};

constexpr unsigned char startup_key(std::size_t i) {
    return static_cast<unsigned char>(0xA5 ^ (i * 29 + 7));
}

// Compile time only: the plain text never reaches the module.
consteval scrambled_text startup_scramble(const char* text) {
    scrambled_text s{};
    std::size_t n = 0;
    while (text[n] != '\0' && n < STARTUP_TEXT_MAX) {
        s.bytes[n] =
            static_cast<unsigned char>(static_cast<unsigned char>(text[n]) ^ startup_key(n));
        ++n;
    }
    s.length = n;
    return s;
}
std::string startup_unscramble(const scrambled_text& text);

struct crt_startup {
    const scrambled_text* lines = nullptr; // set by the display: its name first, then smaller lines
    int line_count = 0;

    bool shown = false; // the start-up picture has been drawn (once per load)
    u32 start_time = 0; // whole seconds of the platform clock when it was drawn
};

// The first time the surface has a drawing context: records the start time, copies icon picture
// 0 into the surface, writes the lines over it (centred, white, the first line larger) and copies
// the surface out. Later calls do nothing, so a repeated initialize neither repeats the picture
// nor restarts the hold.
void startup_show(crt_startup& startup, crt_surface& crt);

// True while the clock is before the start time + 4 seconds.
bool startup_holding(const crt_startup& startup);

enum class startup_phase {
    holding, // within the hold: the display draws nothing
    linked,  // link_pending was set: it is now clear and `link` was reopened (found or not)
    running, // after the hold, nothing to link
};

// Once per update. After the hold, a set `link_pending` is cleared and the record opened by name
// into `link` (any view it held closed first); without the record the link stays empty.
startup_phase startup_step(const crt_startup& startup, bool& link_pending, record_link& link,
                           const record_layout& record);
