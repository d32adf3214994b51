// What a web page sends: one text message per action of the pointer or the keyboard, in the
// pixels of the picture it shows (the picture's own pixels, whatever the page's scale).
//
//   down X Y          the button pressed at (X, Y)
//   move X Y          the pointer moved to (X, Y) (while the button is down: a drag)
//   up                the button released
//   wheel X Y N       N notches of the wheel at (X, Y), up positive, -16 .. 16 but not 0
//   key VK S C        a key down (Windows virtual-key code 1 .. 254), Shift and Ctrl 0 or 1
//   keyup VK          the key released
//   release           the page lost the focus: every key and the button it holds are released
//   drawn             the page has drawn the last picture message it got (it gets the next one
//                     only then, so a page that draws slowly never holds a queue of them)
//
// Words are separated by one blank; numbers are decimal without a sign except N's minus.
#pragma once

#include <optional>
#include <string_view>

namespace host {

struct client_input {
    enum kind { down, move, up, wheel, key_down, key_up, release, drawn } what = up;
    int x = 0, y = 0;
    int notches = 0;
    int key = 0;
    bool shift = false, ctrl = false;
};

constexpr int CLIENT_COORDINATE_MAX = 16384;
constexpr int CLIENT_NOTCHES_MAX = 16;
// The longest message the page sends, and so the most a message may hold.
constexpr std::size_t CLIENT_MESSAGE_MAX = 64;

// Nothing for a message that is not one of the forms above.
std::optional<client_input> parse_client_input(std::string_view text);

} // namespace host
