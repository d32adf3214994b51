// The flight mode annunciations above the sphere: autopilot or flight-director status, the
// engaged and armed lateral and vertical modes, and the autothrottle modes.
#include "pfd.h"

namespace {

// Writes the mode texts at the top of the display in three columns of two rows. pfd_draw_modes
// lays out the columns, picks the autopilot's or the flight director's lateral and vertical texts,
// the autopilot winning when both are on, and adds the autothrottle column in either case.
// first_on reduces a table to at most one text, and its nullptr goes straight to show, which draws
// nothing for it.
constexpr int ENGAGED = 11, ARMED = 12, FLIGHT_DIRECTOR = 13; // colour slots

struct mode_text {
    pfd_var var;
    const char* text;
};

// The text of the first mode that is on, or nullptr.
template <std::size_t N> const char* first_on(const pfd_display& d, const mode_text (&modes)[N]) {
    // Table order is priority: an earlier row hides later ones that are on.
    for (const mode_text& m : modes)
        if (d.on(m.var)) return m.text;
    return nullptr;
}

struct columns {
    pfd_display& d;
    int autothrottle_x, lateral_x, vertical_x;
    int row1, row2;

    void show(int x, int row, const char* text, int colour) const {
        if (text == nullptr) return;
        d.text_colour(colour);
        d.text(x, row, text);
    }
};

constexpr mode_text LATERAL_ENGAGED[] = {
    {AP_HEADING_HOLD, "HDG"}, {AP_WING_LEVELER, "LVL"}, {AP_ATTITUDE_HOLD, "ATT"}};
constexpr mode_text LATERAL_NAV[] = {
    {AP_NAV_HOLD, "NAV"}, {AP_BACK_COURSE, "BC "}, {AP_LOCALIZER_HOLD, "LOC"}};
// A / T comes last, so it appears when none of the more specific modes is on.
constexpr mode_text AUTOTHROTTLE_MODES[] = {
    {AP_AIRSPEED_HOLD, "SPD"}, {AP_MACH_HOLD, "MACH"}, {TOGA, "TO/GA"}, {AUTOTHROTTLE, "A / T"}};

void show_autopilot_modes(const columns& col) {
    pfd_display& d = col.d;
    // With a hold in row 1, a navigation mode counts as armed below it; without one, the same text
    // in row 2 turns to the engaged colour.
    if (const char* lateral = first_on(d, LATERAL_ENGAGED)) {
        col.show(col.lateral_x, col.row1, lateral, ENGAGED);
        col.show(col.lateral_x, col.row2, first_on(d, LATERAL_NAV), ARMED);
    } else {
        col.show(col.lateral_x, col.row2, first_on(d, LATERAL_NAV), ENGAGED);
    }
    const bool glideslope = d.on(AP_GLIDESLOPE_HOLD);
    // Altitude hold wins over attitude hold, and either makes the glideslope armed. V / S is
    // reached when none of these three is on.
    if (d.on(AP_ALTITUDE_HOLD) || d.on(AP_ATTITUDE_HOLD)) {
        col.show(col.vertical_x, col.row1, d.on(AP_ALTITUDE_HOLD) ? "ALT" : "ATT", ENGAGED);
        if (glideslope) col.show(col.vertical_x, col.row2, "G / S", ARMED);
    } else if (glideslope) {
        col.show(col.vertical_x, col.row2, "G / S", ENGAGED);
    } else if (d.on(AP_VS_HOLD)) {
        col.show(col.vertical_x, col.row1, "V / S", ENGAGED);
    }
}

void show_flight_director_modes(const columns& col) {
    pfd_display& d = col.d;
    if (d.fd_mode == 1) {
        col.show(col.vertical_x, col.row1, "ALT", FLIGHT_DIRECTOR);
        col.show(col.lateral_x, col.row1, "HDG", FLIGHT_DIRECTOR);
        return;
    }
    // Mode 2, and any higher mode another gauge wrote into PassData.
    col.show(col.vertical_x, col.row1, d.on(GS_AVAILABLE) ? "G / S" : "ALT", FLIGHT_DIRECTOR);
    if ((static_cast<u32>(d.integer(NAV1_STATUS)) & NAV1_NO_SIGNAL) == 0)
        col.show(col.lateral_x, col.row1, "NAV", FLIGHT_DIRECTOR);
}

} // namespace

void pfd_draw_modes(pfd_display& d) {
    const int cx = d.g.cx, cy = d.g.cy, r = d.g.r, sh = d.g.scale_h;
    platform::canvas& c = d.canvas();
    d.pen(1);
    d.line({cx - r / 3, 0}, {cx - r / 3, 2 * sh});
    d.line({cx + r / 3, 0}, {cx + r / 3, 2 * sh});
    c.set_text_align(platform::ALIGN_CENTRE | platform::ALIGN_TOP);
    // Column centres are 2r/3 apart, which puts the dividers at r/3 midway between them.
    const columns col{d, cx - (2 * r) / 3, cx, cx + (2 * r) / 3, 0, sh};
    const int status_y = cy - r - d.g.readout_h - 2;
    if (d.on(AP_MASTER)) {
        c.select(d.readout_font);
        col.show(cx, status_y, "CMD", ENGAGED);
        c.select(d.scale_font);
        show_autopilot_modes(col);
    } else if (d.fd_mode != 0) {
        c.select(d.readout_font);
        col.show(cx, status_y, "FD", FLIGHT_DIRECTOR);
        c.select(d.scale_font);
        show_flight_director_modes(col);
    }
    // Neither branch above may have run, so the font is chosen again here.
    c.select(d.scale_font);
    col.show(col.autothrottle_x, col.row1, first_on(d, AUTOTHROTTLE_MODES), ENGAGED);
    if (d.on(YAW_DAMPER)) col.show(col.autothrottle_x, col.row2, "Y / D", ENGAGED);
}
