/*
 * Keeps the panel's window size and the places of sub-panels and display windows as lines of text
 * between runs. Reading goes from file to bytes to window_state_parse; writing goes through
 * window_state_text to a temporary file that replaces the old one. The parser and the writer must
 * agree on the line forms. window_state_fit is a separate step that brings a state within the
 * present screen.
 */
#include "window_state.h"

#include "platform/input_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace host {
namespace {

constexpr std::uint64_t STATE_FILE_SIZE_MAX = 64u << 10; // a hundred windows take 2 KB
constexpr int WINDOW_NUMBER_MAX = 99;

// Reads "<text><number>" from the front of `line`, the number a whole one from `low` to `high`
// (a sign and digits only, nothing that wraps), and takes both off.
bool take_number(std::string_view& line, std::string_view text, int low, int high, int* out) {
    // On a text mismatch the line is untouched, but a failed number leaves the text already taken
    // off; a caller that wants to try another form must work on a copy.
    if (line.substr(0, text.size()) != text) return false;
    line.remove_prefix(text.size());
    long long value = 0;
    const char* end = line.data() + line.size();
    const auto [at, error] =
        std::from_chars(line.data() + (!line.empty() && line[0] == '+'), end, value);
    // The range is checked in long long, before the narrowing to int; a number too long even for
    // that comes back as an error from from_chars.
    if (error != std::errc{} || value < low || value > high) return false;
    line.remove_prefix(static_cast<std::size_t>(at - line.data()));
    *out = static_cast<int>(value);
    return true;
}

// Reads "<name>=" from the front of `line`, the name of letters, digits and '_' only, and takes
// both off.
bool take_name(std::string_view& line, std::string* out) {
    std::size_t n = 0;
    // Scans at most one character past the longest name allowed, which is enough for the next test
    // to refuse a longer one.
    while (n < line.size() && n <= DISPLAY_NAME_MAX &&
           (std::isalnum(static_cast<unsigned char>(line[n])) != 0 || line[n] == '_'))
        ++n;
    if (n == 0 || n > DISPLAY_NAME_MAX || n >= line.size() || line[n] != '=') return false;
    *out = std::string(line.substr(0, n));
    line.remove_prefix(n + 1);
    return true;
}

// "display.NAME=X,Y,WxH".
bool take_display(std::string_view line, std::string* name, display_place* place) {
    constexpr std::string_view PREFIX = "display.";
    if (line.substr(0, PREFIX.size()) != PREFIX) return false;
    line.remove_prefix(PREFIX.size());
    return take_name(line, name) &&
           take_number(line, "", -STATE_COORDINATE_MAX, STATE_COORDINATE_MAX, &place->x) &&
           take_number(line, ",", -STATE_COORDINATE_MAX, STATE_COORDINATE_MAX, &place->y) &&
           take_number(line, ",", 1, STATE_SIZE_MAX, &place->width) &&
           take_number(line, "x", 1, STATE_SIZE_MAX, &place->height) && line.empty();
}

} // namespace

// A line that fits none of the three forms, such as the heading or a damaged one, is skipped
// without spoiling the rest. When a key appears twice, the later line wins.
window_state window_state_parse(const std::string& text) {
    window_state state;
    std::istringstream in(text);
    std::string whole;
    while (std::getline(in, whole)) {
        // getline leaves the '\r' of a CRLF ending, which would fail the tests for an empty rest.
        if (!whole.empty() && whole.back() == '\r') whole.pop_back();
        std::string_view line = whole;
        int a = 0, b = 0, number = 0;
        std::string name;
        display_place place;
        if (take_display(line, &name, &place)) {
            state.displays[name] = place;
        } else if (std::string_view size = line;
                   take_number(size, "size=", 1, STATE_SIZE_MAX, &a) &&
                   take_number(size, "x", 1, STATE_SIZE_MAX, &b) && size.empty()) {
            state.width = a;
            state.height = b;
        } else if (take_number(line, "window", 0, WINDOW_NUMBER_MAX, &number) &&
                   take_number(line, "=", -STATE_COORDINATE_MAX, STATE_COORDINATE_MAX, &a) &&
                   take_number(line, ",", -STATE_COORDINATE_MAX, STATE_COORDINATE_MAX, &b) &&
                   line.empty()) {
            // Leading zeros do not matter: "window05=10,20" sets window 5 to (10, 20).
            state.windows[number] = {a, b};
        }
    }
    return state;
}

std::string window_state_text(const window_state& state) {
    std::string text =
        "; the panel window as it was left (written by the panel; panel.cfg is not changed)\n";
    char line[96];
    // A size not yet known is left out, as the parser takes only sizes from 1 up.
    if (state.width > 0 && state.height > 0) {
        std::snprintf(line, sizeof line, "size=%dx%d\n", state.width, state.height);
        text += line;
    }
    for (const auto& [number, at] : state.windows) {
        std::snprintf(line, sizeof line, "window%02d=%d,%d\n", number, at.x, at.y);
        text += line;
    }
    for (const auto& [name, place] : state.displays) {
        // Such a name would be refused by take_name on the next reading.
        if (name.empty() || name.size() > DISPLAY_NAME_MAX) continue;
        std::snprintf(line, sizeof line, "display.%s=%d,%d,%dx%d\n", name.c_str(), place.x, place.y,
                      place.width, place.height);
        text += line;
    }
    return text;
}

window_state window_state_read(const std::string& path, std::string* problem) {
    const platform::input_file file = platform::input_file_read(path, STATE_FILE_SIZE_MAX);
    // A missing file is no problem to report, as at a first start.
    if (!file.problem.empty() && !file.missing && problem) *problem = path + ": " + file.problem;
    return window_state_parse(file.bytes);
}

window_state window_state_fit(const window_state& state, int screen_width, int screen_height) {
    window_state fitted = state;
    if (screen_width > 0 && screen_height > 0 && fitted.width > 0) {
        fitted.width = std::min(fitted.width, screen_width);
        fitted.height = std::min(fitted.height, screen_height);
    }
    // Without a known screen size the state is returned as it was.
    if (screen_width <= 0 || screen_height <= 0) return fitted;
    for (auto& [name, place] : fitted.displays) {
        place.width = std::min(place.width, screen_width);
        place.height = std::min(place.height, screen_height);
        // Keeps a strip of DISPLAY_KEEP pixels within reach at the sides and bottom, and the top
        // edge on the screen. Were the strip 40, a 300 wide window on a 1920 wide screen could
        // have x from -260 to 1880. The size must be cut first, since left depends on it.
        const int left = DISPLAY_KEEP - place.width, top = 0;
        // std::clamp needs its upper bound no lower than its lower one; the max ensures this on a
        // very small screen.
        place.x = std::clamp(place.x, left, std::max(left, screen_width - DISPLAY_KEEP));
        place.y = std::clamp(place.y, top, std::max(top, screen_height - DISPLAY_KEEP));
    }
    return fitted;
}

bool window_state_write(const std::string& path, const window_state& state, std::string* error) {
    // Written beside and renamed over, so that a panel stopped half-way leaves the old file whole.
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << window_state_text(state);
        // Flushing here brings out a failed open or write while the old file is still in place.
        // The block's end then closes the stream before the rename.
        if (!out.flush()) {
            if (error) *error = "cannot write " + temporary;
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot replace " + path;
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace host
