// The help text box drawn beside the pointer, and what it says over a control.
#pragma once

#include "core/image.h"
#include "core/panel.h"

#include "platform/geometry.h"

#include <string>

namespace host {

// Draws `text` in a pale box whose top left corner sits near (x, y), kept inside the picture.
void tooltip_draw(image& screen, int x, int y, const std::string& text);
// What tooltip_draw(x, y, text) covers of a screen of w x h: its box and any pixel of its text
// beyond it (empty: it draws nothing).
platform::rect tooltip_area(int width, int height, int x, int y, const std::string& text);
// The screen's pixels in `area` with tooltip_draw(x, y, text) drawn over them: what the screen
// shows there with the tooltip.
image tooltip_piece(const image& screen, const platform::rect& area, int x, int y,
                    const std::string& text);
// The same over `piece`, the pixels of `area` of a screen of w x h.
void tooltip_draw_over(image& piece, const platform::rect& area, int width, int height, int x,
                       int y, const std::string& text);

// Draws one line of text in the tooltip's face with its baseline at (x, baseline).
void label_draw(image& screen, int x, int baseline, const std::string& text, std::uint32_t colour);
int label_width(const std::string& text);
int label_ascent();

// An event's name in plain words: "EXT_LIGHT_MIDDLE_TOGGLE" -> "Exterior light middle",
// "FUEL_SELECTOR_1_2" -> "Engine 1 fuel: right tank".
std::string event_plain_words(const std::string& name);

// What the tooltip says over a mouse box: its help text; without a help id, the name of the event
// it sends (its own, else `sent`, the one a click on it was seen to send; 0 for none); "" when
// neither says anything.
std::string control_tip(const mouse_hit& hit, u32 sent = 0);
// The same over a box of `gauge`; a box whose mouse routine sends its event (or sends none) says
// what it is from the host's table of the default panel's gauges, before any click.
std::string control_tip(const gauge_instance& gauge, const mouse_hit& hit, u32 sent = 0);

} // namespace host
