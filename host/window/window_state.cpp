/*
 * Turns the window size and the sub-panel positions into lines of text and back, and keeps that
 * text in a file. Reading passes the whole file to the parser, which skips what it cannot use;
 * writing goes through a temporary file that then takes the real name.
 */
#include "window_state.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace host {
namespace {

constexpr int STATE_COORDINATE_MAX = 100000;

// Sizes pass 1 as the lower limit, positions the negative maximum, since a sub-panel may lie left
// of or above the origin.
bool in_range(int v, int low) { return v >= low && v <= STATE_COORDINATE_MAX; }

} // namespace

window_state window_state_parse(const std::string& text) {
    window_state state;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        int a = 0, b = 0, number = 0;
        // Text after the last number is ignored, which lets a carriage return through. If a line
        // is repeated, the later one wins.
        if (std::sscanf(line.c_str(), "size=%dx%d", &a, &b) == 2 && in_range(a, 1) && in_range(b, 1)) {
            state.width = a;
            state.height = b;
        } else if (std::sscanf(line.c_str(), "window%d=%d,%d", &number, &a, &b) == 3 && number >= 0 &&
                   number <= 99 && in_range(a, -STATE_COORDINATE_MAX) && in_range(b, -STATE_COORDINATE_MAX)) {
            state.windows[number] = {a, b};
        }
    }
    return state;
}

std::string window_state_text(const window_state& state) {
    std::string text = "; the panel window as it was left (written by the panel; panel.cfg is not changed)\n";
    char line[64];
    if (state.width > 0 && state.height > 0) {
        std::snprintf(line, sizeof line, "size=%dx%d\n", state.width, state.height);
        text += line;
    }
    for (const auto& [number, at] : state.windows) {
        // The leading zero is harmless on reading: %d is decimal, so window08 gives 8.
        std::snprintf(line, sizeof line, "window%02d=%d,%d\n", number, at.x, at.y);
        text += line;
    }
    return text;
}

window_state window_state_read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return window_state_parse(text.str());
}

bool window_state_write(const std::string& path, const window_state& state, std::string* error) {
    // Written beside and renamed over, so that a panel stopped half-way leaves the old file whole.
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << window_state_text(state);
        // This also catches a file that could not be opened, as the stream has been in a failed
        // state since then. The enclosing block closes the file before it is renamed.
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
