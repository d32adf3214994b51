// The primary flight display's state shared by its frame (crt_pfd.cpp) and its five drawings:
// the simulator variables, the layout, fonts and drawing objects, the per-aircraft configuration.
#pragma once

#include "crt/crt_surface.h"
#include "runtime/gauge.h"

#include <array>
#include <string>

// The 39 variables in the order they are bound.
enum pfd_var : int {
    HEADING,
    SELECTED_HEADING,
    PITCH,
    BANK,
    AIRSPEED,
    MACH,
    MAX_SPEED,
    SLIP,
    ALTITUDE,
    ALTITUDE_MSL,
    GROUND_ELEVATION,
    VERTICAL_SPEED,
    UNIT_SYSTEM,
    FLAPS,
    ON_GROUND,
    SELECTED_ALTITUDE,
    SELECTED_VS,
    NAV1_STATUS,
    NAV1_DEVIATION,
    NAV1_COURSE,
    GS_DEVIATION,
    GS_AVAILABLE,
    SELECTED_SPEED,
    BARO,
    AP_MASTER,
    AP_WING_LEVELER,
    AP_NAV_HOLD,
    AP_HEADING_HOLD,
    AP_ALTITUDE_HOLD,
    AP_ATTITUDE_HOLD,
    AP_GLIDESLOPE_HOLD,
    AP_LOCALIZER_HOLD,
    AP_BACK_COURSE,
    AP_AIRSPEED_HOLD,
    AP_MACH_HOLD,
    AP_VS_HOLD,
    AUTOTHROTTLE,
    TOGA,
    YAW_DAMPER,
    PFD_VAR_COUNT
};

// Areas to redraw.
constexpr u32 REDRAW_ATTITUDE = 0x01;
constexpr u32 REDRAW_SPEED = 0x02;
constexpr u32 REDRAW_ALTITUDE = 0x04;
constexpr u32 REDRAW_BARO = 0x08;
constexpr u32 REDRAW_MODES = 0x10;
constexpr u32 REDRAW_HEADING = 0x20;

// The display's degree, a hair over pi / 180: every angle it draws (heading card, attitude
// sphere, vertical speed needle) turns by this one factor.
constexpr double RADIANS_PER_DEGREE = 0.017453292519944444;

constexpr u32 NAV1_NO_SIGNAL = 0x08;
constexpr u32 NAV1_LOCALIZER = 0x80;

// Speeds in knots by flap detent, heights in feet.
struct pfd_config {
    // Detents 40, 30, 25, 15, 10, 05, 02, 01, 00.
    std::array<i32, 9> stall_speed = {135, 140, 145, 150, 160, 165, 175, 190, 200};
    // Detents 40, 30, 25, 15, 10, 05, 02, 01 (flaps up: token 63).
    std::array<i32, 8> max_speed = {160, 180, 205, 220, 240, 260, 275, 280};
    i32 decision_height = 480;
};

// Reads the file at `path`, or writes it with the current values when it cannot be opened;
// `module_name` (the module's file name without folder and extension) heads a written file.
void pfd_config_load(pfd_config& config, const std::string& path, const std::string& module_name);

struct pfd_rect {
    int left, top, right, bottom;
};

struct pfd_geometry {
    int W = 0, H = 0;          // the icon picture's size
    int cx = 0, cy = 0, r = 0; // the attitude sphere
    int f = 0;                 // left edge of the altitude and barometric areas
    int scale_h = 0, readout_h = 0;
    pfd_rect whole, attitude_area, speed_area, altitude_area, baro_area, modes_area, heading_area;
};
pfd_geometry pfd_compute_layout(int W, int H);

enum pfd_clip : int {
    CLIP_SPHERE,
    CLIP_LADDER,
    CLIP_SPEED_TAPE,
    CLIP_SPEED_FIGURE,
    CLIP_ALTITUDE_TAPE,
    CLIP_ALTITUDE_FIGURE,
    PFD_CLIP_COUNT
};

// What the drawings draw with and from.
struct pfd_display {
    crt_surface* crt = nullptr;
    module_var* vars = nullptr; // PFD_VAR_COUNT of them, read at the end of the previous update
    const pfd_config* config = nullptr;
    i32 fd_mode = 0;
    double vs_factor = 0.780288;
    pfd_geometry g;

    platform::font_handle label_font, scale_font, readout_font;
    platform::pen_handle black_pen;
    platform::brush_handle black_brush, null_brush, hatch_brush;
    std::array<platform::region_handle, PFD_CLIP_COUNT> clips{};

    double value(pfd_var v) const { return vars[v].value.real; }
    i32 integer(pfd_var v) const { return vars[v].value.integer; }
    bool on(pfd_var v) const { return value(v) != 0; }
    platform::canvas& canvas() const { return *crt->context; }

    // Drawing helpers with the slot objects.
    void pen(int slot) const { canvas().select(crt->slot_pen[slot]); }
    void brush(int slot) const { canvas().select(crt->slot_brush[slot]); }
    void text_colour(int slot) const { canvas().set_text_colour(crt->slot_colour[slot]); }
    void text(int x, int y, const char* s) const;
    void line(platform::point a, platform::point b) const;
    template <std::size_t N> void polyline(const platform::point (&p)[N]) const {
        canvas().polyline(p, static_cast<int>(N));
    }
    void fill_up_to(int x, int y, int border_slot) const;
    // Selects the kept clip region, making it with `make` on first use.
    template <typename Make> void clip(pfd_clip which, Make make) {
        if (!clips[which]) clips[which] = make();
        canvas().select_clip(clips[which]);
    }
    void unclip() const { canvas().select_clip({}); }
};

void pfd_draw_attitude(pfd_display& d);
void pfd_draw_speed(pfd_display& d);
void pfd_draw_altitude(pfd_display& d);
void pfd_draw_baro(pfd_display& d);
void pfd_draw_modes(pfd_display& d);
void pfd_draw_heading(pfd_display& d);

// Truncation toward zero as a whole number. Values beyond +-2^24, far outside any picture, are held
// there, so that the coordinates computed from them cannot overflow.
int pfd_trunc(double v);
