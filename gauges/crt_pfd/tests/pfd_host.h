// The primary flight display in the development host for the pixel tests: a simulator folder of
// the test's own (so a configuration file written there meets no other test), the display and
// the flight director switch loaded from copies of the built modules, the clock past the start-up
// hold, and the icon's picture read back as palette indices (8-bit) or colours.
#pragma once

#include "host/core/panel.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pfd_test {

// Palette indices of the display's colour table (gauges/crt_pfd/layout.h).
enum : int {
    NONE = 0,
    GREY = 1,
    WHITE = 2,
    GROUND = 3,
    SKY = 4,
    RED = 5,
    MAGENTA = 6,
    YELLOW = 7,
    GREEN = 8,
    ORANGE = 9
};

// W = H = 256.
constexpr int CX = 108, CY = 128, R = 64, F = 175, RH = 14, SH = 11;

struct box {
    int left, top, right, bottom; // right and bottom outside
};

class pfd_host {
public:
    // `config` is written as the display's configuration file before it loads (empty: none).
    explicit pfd_host(host::picture_format format = {}, const std::string& config = "",
                      bool with_switch = true);
    ~pfd_host();

    host::panel& panel() { return *panel_; }
    host::gauge_instance& pfd() { return *pfd_; }
    const std::filesystem::path& sim() const { return sim_; }

    void set(std::uint32_t token, double value);
    void frame(int n = 1);
    // Two frames: the display reads the variables at the end of the first and draws what
    // changed in the second.
    void settle() { frame(2); }
    // Everything drawn anew from the current variables.
    void redraw_all();
    void pass_hold(); // moves the clock past the start-up hold and runs a frame

    int index(int x, int y) const;         // 8-bit pictures: the palette index
    std::uint32_t rgb(int x, int y) const; // 0x00RRGGBB, any format
    int count(const box& b, int index) const;
    std::vector<int> snapshot() const; // every pixel's index, row after row
    bool icon_changed() const;         // the icon took a new value in the last update

private:
    const host::picture& picture() const;

    std::filesystem::path sim_;
    std::unique_ptr<host::panel> panel_;
    host::gauge_instance* pfd_ = nullptr;
};

} // namespace pfd_test
