// A client of an X server for the window test: finds a window by its title, takes its picture and
// feeds it pointer and key events through the XTEST extension. Keeps the X headers (and their
// macros) out of the test's own file.
#pragma once

#include "core/image.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace window_test {

class x_client {
public:
    // nullptr when the display cannot be opened.
    static std::unique_ptr<x_client> open(const std::string& display);
    ~x_client();

    // 0 when no viewable window has that title.
    unsigned long find_window(const std::string& title);
    host::image screenshot(unsigned long window, int width, int height);
    // Moves the pointer to (x, y) of the window (of the root window when `window` is 0).
    void move(unsigned long window, int x, int y);
    void click(unsigned long window, int x, int y);
    // Presses the left button at `from`, moves to `to` in steps and lets go there.
    void drag(unsigned long window, int from_x, int from_y, int to_x, int to_y);
    // Turns the wheel `notches` notches over (x, y): away from the person (up) when positive.
    void wheel(unsigned long window, int x, int y, int notches);
    // Resizes the window as a window manager would, waiting until the server has done it.
    void resize(unsigned long window, int width, int height);
    // The window's size as the server has it.
    void size(unsigned long window, int* width, int* height);
    // Presses the keys in order (X key names: "Shift_L", "2", "Escape"), holds them `hold_ms`,
    // then releases them (0: every press and release reaches the window at once).
    void keys(unsigned long window, std::initializer_list<const char*> names, int hold_ms = 50);
    // The pointer's cursor as the server shows it now: width, height, then its ARGB pixels.
    std::vector<unsigned long> cursor();
    // Gives the keyboard focus to a window (0: to none), waiting until the server has done it.
    void focus(unsigned long window);

private:
    x_client() = default;
    struct impl;
    std::unique_ptr<impl> impl_;
};

} // namespace window_test
