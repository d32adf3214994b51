// Navigation display "Vitrel.ND": an Airbus-style navigation display drawn onto the CRT surface.
// Its state (display mode, map mode, map items, range) follows the control panel through
// NDPassData and the keyboard; the icon callback finds what changed and asks for a redraw or a
// station scan; update draws the picture (nd_picture.cpp) only when it must.
#include "nd_display.h"

#include "layout.h"

#include "crt/startup.h"
#include "crt/var_rows.h"
#include "platform/keys.h"
#include "runtime/elements.h"
#include "runtime/vocabulary/tokens.h"

#include <cmath>
#include <cstring>

// The one instance of the display. The icon callback sets its state and its redraw flag, nd_update
// draws from it, and the helpers that take a d are handed this same object; request_scan reaches
// it directly.
nd_display nd;

namespace {

failure_entry failures[] = {failure(1, FAILURE_BLANK), FAILURE_END};

// Declared ahead of its body because the screen element below stores its address, while the body
// needs the helpers defined further down.
double HOST_CALL nd_icon_callback(module_var*);

icon_element screen = crt_icon_element(&module_gauge, nd_icon_callback, failures);
element_header* children[] = {&screen.header, nullptr};
static_element background = crt_background_element(&module_gauge, children, failures);
element_header* elements[] = {&background.header, nullptr};

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

// The token of each variable, bound in nd_var order.
struct var_row {
    nd_var var;
    u32 token;
};
constexpr var_row VAR_ROWS[] = {
    {V_HEADING, token::HEADING},
    {V_NAV1_DEVIATION, token::NAV1_DEVIATION},
    {V_NAV1_COURSE, token::NAV1_COURSE},
    {V_GLIDESLOPE, token::GLIDESLOPE_DEVIATION},
    {V_GLIDESLOPE_VALID, token::GLIDESLOPE_AVAILABLE},
    {V_NAV1_FREQUENCY, token::NAV1_FREQUENCY},
    {V_DME_DISTANCE, token::DME_DISTANCE},
    {V_DME_SPEED, token::DME_SPEED},
    {V_NAV1_STATUS, token::NAV1_STATUS},
    {V_SELECTED_HEADING, token::AP_HEADING},
    {V_TO_FROM, token::NAV1_TO_FROM},
    {V_NAV1_IDENT, token::NAV1_IDENT},
    {V_NAV1_BAR_FLAG, token::NAV1_BAR_FLAG},
    {V_ADF_BEARING, token::ADF_BEARING},
    {V_ADF_IDENT, token::ADF_IDENT},
    {V_ADF_IN_USE, token::ADF_IN_USE},
    {V_MARKER, token::MARKER_BEACON},
    {V_NAV2_STATUS, token::NAV2_STATUS},
    {V_NAV2_IDENT, token::NAV2_IDENT},
    {V_NAV2_BEARING, token::NAV2_BEARING},
    {V_WIND_SPEED, token::WIND_SPEED},
    {V_WIND_DIRECTION, token::WIND_DIRECTION},
    {V_LATITUDE, token::LATITUDE},
    {V_LONGITUDE, token::LONGITUDE},
    {V_MAGNETIC_VARIATION, token::MAGNETIC_VARIATION},
    {V_HEADING_TRUE, token::HEADING_TRUE},
};
// nd_install takes the token for variable v from row v, so a row out of place would bind a
// variable to another one's token.
static_assert(rows_match_enum(VAR_ROWS, ND_VAR_COUNT), "a row for every nd_var, in its order");

panel_key nd_toggle_key = ND_KEY_BUILT_IN;

// NDPassData and the display's copies of its fields.
record_link nd_link;
bool link_pending = true;
// Indexed by the slot constants, so the initial values must stand in slot order: display mode, map
// mode, items, range.
field_text copies[ND_PASS_SLOTS] = {field_initial(ND_MODE_FIELD), field_initial(MAP_MODE_FIELD),
                                    field_initial(ITEM_FIELD), field_initial(RANGE_FIELD)};

// Holds zeros until poll_database copies an identifier in; until then any tuned station with an
// identifier counts as retuned in position_tests.
char last_scan_ident[5] = {}; // NAV1 identifier when the last scan started

// The start-up picture, shown for the first 4 seconds.
constexpr scrambled_text STARTUP_LINES[] = {startup_scramble("Vitrel ND"),
                                            startup_scramble("NAVIGATION DISPLAY"),
                                            startup_scramble("SELF TEST")};
crt_startup startup = {.lines = STARTUP_LINES, .line_count = 3};

// ---------------------------------------------------------------------------------------------
// Fonts, pens, layout

platform::font_handle arial(int height) {
    return platform::create_font(
        {.height = -height, .weight = 0, .char_set = 1, .pitch_and_family = 0x31, .face = "Arial"});
}

// Each handle is cleared after its font is deleted, so a second call, as when create_fonts follows
// nd_kill, finds nothing to delete twice.
void delete_fonts(nd_fonts& f) {
    for (platform::font_handle* font : {&f.marker, &f.label, &f.runway, &f.readout}) {
        if (*font) platform::delete_object(*font);
        *font = {};
    }
}

void create_fonts(nd_display& d) {
    delete_fonts(d.fonts);
    const double dpi = d.crt.context->device_caps(platform::CAPS_PIXELS_PER_INCH_Y);
    // A surface of 150 pixels or more in height divides by 11, a lower one by 12. At 96 pixels per
    // inch that gives 8.73 or 8.0. The cast on the next line drops the fraction, so the added half
    // rounds to the nearest: 9 or 8.
    const double lines = dpi / (d.height > 149 ? 11.0 : 12.0);
    d.fonts.readout_height = static_cast<int>(lines + (lines > 0 ? 0.5 : -0.5));
    d.fonts.marker = arial(11);
    d.fonts.label = arial(9);
    d.fonts.runway = arial(7);
    d.fonts.readout = arial(d.fonts.readout_height);
}

void delete_extra_pens(nd_display& d) {
    if (d.black_pen) platform::delete_object(d.black_pen);
    if (d.black_brush) platform::delete_object(d.black_brush);
    if (d.dotted_cyan_pen) platform::delete_object(d.dotted_cyan_pen);
    d.black_pen = {};
    d.black_brush = {};
    d.dotted_cyan_pen = {};
}

void create_extra_pens(nd_display& d) {
    delete_extra_pens(d);
    d.black_pen = platform::create_pen(platform::PEN_SOLID, 1, platform::rgb(0, 0, 0));
    d.black_brush = platform::create_solid_brush(platform::rgb(0, 0, 0));
    d.dotted_cyan_pen = platform::create_pen(platform::PEN_DOT, 1, d.crt.slot_colour[3]);
    // The half-range ring is dotted.
    if (d.crt.slot_pen[14]) platform::delete_object(d.crt.slot_pen[14]);
    // This pen replaces one in the surface's own slot table, hence the delete just before it. It
    // is not among the pens delete_extra_pens frees.
    d.crt.slot_pen[14] = platform::create_pen(platform::PEN_DOT, 1, d.crt.slot_colour[14]);
}

// Without a surface the last known size stays, and compute_layout goes on working from it.
void surface_size(nd_display& d) {
    if (d.crt.surface != nullptr) {
        d.width = d.crt.surface->width();
        d.height = d.crt.surface->height();
    }
}

// ---------------------------------------------------------------------------------------------
// Scans

void request_scan(int priority) {
    nav_db_request_scan(nd.db, priority);
}

scan_snapshot snapshot_now(const nd_display& d) {
    scan_snapshot s;
    s.latitude_token = real_of(d, V_LATITUDE);
    s.longitude_token = real_of(d, V_LONGITUDE);
    s.nd_range = d.nd_range;
    // Copies a fixed number of bytes whatever the length of the identifier. When the variable has
    // no storage, text_of hands over a block of zeros, so the source pointer is never null.
    std::memcpy(s.nav1_ident, text_of(d, V_NAV1_IDENT), sizeof s.nav1_ident);
    return s;
}

// Gives the database the current position, range and NAV1 identifier on every update. Only when
// the poll reports true do the reference position and identifier move, so slow drift adds up
// against the last scan and not against the last frame.
void poll_database(nd_display& d) {
    const scan_snapshot now = snapshot_now(d);
    if (!nav_db_poll(d.db, now)) return;
    // The position tests compare with where the scan started.
    d.previous[V_LATITUDE] = d.vars[V_LATITUDE].value;
    d.previous[V_LONGITUDE] = d.vars[V_LONGITUDE].value;
    std::memcpy(last_scan_ident, now.nav1_ident, sizeof last_scan_ident);
}

// ---------------------------------------------------------------------------------------------
// Following NDPassData

void set_nd_mode(nd_display& d, int mode) {
    // The mode must be stored before compute_layout, which chooses the centre and radius by it.
    // Nothing is written to the link here, as the value has just come from there; toggle_nd_mode
    // is the counterpart that does write.
    d.nd_mode = mode;
    compute_layout(d);
    d.redraw_pending = 1;
    if (d.map_mode != 0) request_scan(1);
}

// Follows the control panel field by field: read into the local copy, turn the copy into a number,
// compare with the display's state. Only a difference causes work, so calling this on every
// callback is cheap. Mode and range changes also ask for a scan while a map is shown.
void read_link(nd_display& d) {
    record_read_text(nd_link, ND_MODE_FIELD, copies[ND_MODE_SLOT]);
    const int mode = follower_value(copies[ND_MODE_SLOT], ND_MODE_FIELD);
    if (mode != d.nd_mode) set_nd_mode(d, mode);

    record_read(nd_link, MAP_MODE_FIELD, copies[MAP_MODE_SLOT]);
    const int map = follower_value(copies[MAP_MODE_SLOT], MAP_MODE_FIELD);
    if (map != d.map_mode) {
        d.map_mode = map;
        d.redraw_pending = 1;
        if (map != 0) request_scan(1);
    }

    record_read(nd_link, ITEM_FIELD, copies[ITEM_SLOT]);
    const int items = follower_value(copies[ITEM_SLOT], ITEM_FIELD);
    if (items != d.item_mask) {
        d.item_mask = items;
        // With no map shown a new mask is only stored; switching to a map later asks for its own
        // redraw.
        if (d.map_mode != 0) d.redraw_pending = 1;
    }

    record_read(nd_link, RANGE_FIELD, copies[RANGE_SLOT]);
    const int range = follower_value(copies[RANGE_SLOT], RANGE_FIELD);
    if (range != d.nd_range) {
        d.nd_range = range;
        d.redraw_pending = 1;
        if (d.map_mode != 0) request_scan(1);
    }
}

// ---------------------------------------------------------------------------------------------
// Keyboard shortcuts (only while linked)

enum modifiers { SHIFT = 9, SHIFT_CTRL = 11 };
// What run_shortcut does with a row; the row's value has a meaning only for MAP_MODE and
// ITEM_TOGGLE.
enum shortcut_action { RANGE_UP, RANGE_DOWN, MAP_MODE, ITEM_TOGGLE };

struct nd_shortcut {
    int key;       // virtual-key code
    int modifiers; // SHIFT or SHIFT_CTRL
    shortcut_action action;
    int value; // map mode, or the item bit
};

// G and V each stand in two rows and are told apart by the modifiers, which must match exactly:
// with Ctrl also held, Shift+G lowers the range and does not raise it as well.
constexpr nd_shortcut SHORTCUTS[] = {
    {'G', SHIFT, RANGE_UP, 0},       {'G', SHIFT_CTRL, RANGE_DOWN, 0},
    {'V', SHIFT_CTRL, MAP_MODE, 0},  {'M', SHIFT_CTRL, MAP_MODE, 1},
    {'P', SHIFT_CTRL, MAP_MODE, 2},  {'X', SHIFT, ITEM_TOGGLE, 0x01},
    {'W', SHIFT, ITEM_TOGGLE, 0x02}, {'V', SHIFT, ITEM_TOGGLE, 0x04},
    {'N', SHIFT, ITEM_TOGGLE, 0x08}, {'A', SHIFT, ITEM_TOGGLE, 0x10},
};
// Each key's press is read once per callback.
constexpr int SHORTCUT_KEYS[] = {'G', 'V', 'M', 'P', 'X', 'W', 'N', 'A'};

// Writes the range to the shared record as well as to the display. Otherwise the next read_link
// would find the old range there and set it back.
void set_range(nd_display& d, int range) {
    d.nd_range = range;
    record_put(nd_link, RANGE_FIELD, copies[RANGE_SLOT], range);
    d.redraw_pending = 1;
    if (d.map_mode != 0) request_scan(1);
}

// True when a shortcut changed the state.
bool run_shortcut(nd_display& d, const nd_shortcut& s) {
    switch (s.action) {
    case RANGE_UP:
        // At the limit nothing is changed or written, and the false result lets the callback go on
        // to its other tests. Below it the range doubles, 40 to 80 for example, and RANGE_DOWN
        // halves it again.
        if (d.nd_range >= RANGE_MAX) return false;
        set_range(d, d.nd_range * 2);
        return true;
    case RANGE_DOWN:
        if (d.nd_range <= RANGE_MIN) return false;
        set_range(d, d.nd_range / 2);
        return true;
    case MAP_MODE:
        d.map_mode = s.value;
        record_put(nd_link, MAP_MODE_FIELD, copies[MAP_MODE_SLOT], s.value);
        d.redraw_pending = 1;
        return true;
    case ITEM_TOGGLE:
        // Flips one item and leaves the rest: a mask of 0x05 with value 0x04 becomes 0x01, and the
        // same key again brings back 0x05.
        d.item_mask ^= s.value;
        record_put(nd_link, ITEM_FIELD, copies[ITEM_SLOT], d.item_mask);
        d.redraw_pending = 1;
        return true;
    }
    return false;
}

bool poll_shortcuts(nd_display& d) {
    // Presses are gathered first, indexed by key code, because a key with two rows in SHORTCUTS
    // must be polled once and its result used for both.
    bool went_down[256] = {};
    for (int key : SHORTCUT_KEYS)
        went_down[key] = platform::key_poll(key).went_down;
    const bool shift = platform::key_is_down(platform::KEY_SHIFT);
    const bool ctrl = platform::key_is_down(platform::KEY_CONTROL);
    // Ctrl without Shift gives 0, as does no modifier at all, and 0 matches no row.
    const int held = shift ? (ctrl ? SHIFT_CTRL : SHIFT) : 0;
    bool acted = false;
    // There is no early exit: several keys pressed between two callbacks all take effect, in table
    // order.
    for (const nd_shortcut& s : SHORTCUTS)
        if (went_down[s.key] && held == s.modifiers && run_shortcut(d, s)) acted = true;
    return acted;
}

// ---------------------------------------------------------------------------------------------
// Change and position tests

enum comparison {
    // A heading going from 123.44 to 123.46 stays at 1234 and causes no redraw; 123.51 gives 1235
    // and does.
    TENTHS,  // whole part of value x 10
    WHOLE,   // whole parts
    INTEGER, // the 32-bit integer
    EXACT,   // the values
};

struct change_test {
    nd_var var;
    comparison compared;
    bool vor_ils_only; // only while map_mode is 0
};

constexpr change_test CHANGE_TESTS[] = {
    {V_HEADING, TENTHS, false},
    {V_NAV1_STATUS, INTEGER, false},
    {V_NAV2_STATUS, INTEGER, false},
    {V_ADF_IN_USE, EXACT, false},
    {V_NAV1_COURSE, WHOLE, false},
    {V_NAV1_DEVIATION, WHOLE, true},
    {V_GLIDESLOPE, WHOLE, true},
    {V_GLIDESLOPE_VALID, WHOLE, true},
    {V_NAV2_BEARING, WHOLE, true},
    {V_TO_FROM, INTEGER, true},
    {V_DME_DISTANCE, EXACT, true},
    {V_ADF_BEARING, EXACT, true},
    {V_MARKER, EXACT, true},
    {V_DME_SPEED, EXACT, false},
    {V_SELECTED_HEADING, EXACT, false},
    {V_WIND_SPEED, EXACT, false},
    {V_WIND_DIRECTION, EXACT, false},
};

double whole_part(double v) {
    // Truncates towards zero, so -0.4 and 0.4 both give 0: the step around zero is twice as wide
    // as the others.
    return std::trunc(v);
}

bool differs(const change_test& t, variable_value now, variable_value before) {
    switch (t.compared) {
    case TENTHS:
        return whole_part(now.real * 10) != whole_part(before.real * 10);
    case WHOLE:
        return whole_part(now.real) != whole_part(before.real);
    case INTEGER:
        return now.integer != before.integer;
    case EXACT:
        return now.real != before.real;
    }
    return false;
}

// Compares with the previous values but does not update them, and it only ever sets the redraw
// flag, never clears it.
void run_change_tests(nd_display& d) {
    for (const change_test& t : CHANGE_TESTS) {
        if (t.vor_ils_only && d.map_mode != 0) continue;
        if (differs(t, d.vars[t.var].value, d.previous[t.var])) d.redraw_pending = 1;
    }
}

// Divides each axis into cells and reports a crossing, not a distance. With a factor of 0.001 a
// cell is 1000 units: 1000 to 1999 is no move, 1999 to 2000 is one.
bool cell_moved(nd_display& d, double latitude_cell, double longitude_cell) {
    const double a = d.vars[V_LATITUDE].value.real, a0 = d.previous[V_LATITUDE].real;
    const double b = d.vars[V_LONGITUDE].value.real, b0 = d.previous[V_LONGITUDE].real;
    return whole_part(a * latitude_cell) != whole_part(a0 * latitude_cell) ||
           whole_part(b * longitude_cell) != whole_part(b0 * longitude_cell);
}

// Uses two grids: the fine one asks for a redraw, and one ten times coarser in latitude and about
// twelve times in longitude asks for a new scan. A changed NAV1 identifier asks for a scan
// wherever the aircraft is.
void position_tests(nd_display& d) {
    if (cell_moved(d, 0.001, 1.20170654789094e-10)) d.redraw_pending = 1;
    const bool retuned = std::memcmp(text_of(d, V_NAV1_IDENT), last_scan_ident, 5) != 0;
    if (cell_moved(d, 0.0001, 1e-11) || retuned) request_scan(1);
}

void toggle_nd_mode(nd_display& d) {
    d.nd_mode = d.nd_mode == 0 ? 1 : 0;
    compute_layout(d);
    record_put(nd_link, ND_MODE_FIELD, copies[ND_MODE_SLOT], d.nd_mode);
    d.redraw_pending = 1;
    if (d.map_mode != 0) request_scan(1);
}

// A scan that published asks for a redraw as soon as the display next looks: the frame that draws
// its lists leaves the other tests, the toggle key among them, to the frame after.
void take_scan_redraw(nd_display& d) {
    if (nav_db_take_redraw(d.db)) d.redraw_pending = 1;
}

// Works in order of precedence. While linked, the panel's values come first, then the shortcuts,
// and a redraw pending by then ends the pass. Otherwise the toggle key is read, or failing a press
// the variables are tested. Position matters only while a map is shown.
double HOST_CALL nd_icon_callback(module_var*) {
    nd_display& d = nd;
    take_scan_redraw(d);
    if (nd_link.linked()) {
        read_link(d);
        if (poll_shortcuts(d) || d.redraw_pending) return d.icon_frame;
    }
    if (panel_key_pressed(nd_toggle_key))
        toggle_nd_mode(d);
    else
        run_change_tests(d);
    if (d.map_mode == 0) return d.icon_frame;
    position_tests(d);
    return d.icon_frame;
}

// ---------------------------------------------------------------------------------------------
// Gauge routines

u32 HOST_CALL nd_install(u32 parameter) {
    nd.crt.gauge = &module_gauge;
    nd.crt.background = &background;
    nd.crt.icon = &screen;
    frame_install(parameter);
    // The key already holds the built-in choice, which the configuration entry can replace through
    // these two pointers.
    host_cfg_panel_key(ND_KEY_ENTRY, &nd_toggle_key.key, &nd_toggle_key.modifier_bits);
    nav_db_open(nd.db);
    for (int v = 0; v < ND_VAR_COUNT; ++v) {
        // The token has to be in the record before host_var_bind receives it, as it says which
        // variable to bind.
        nd.vars[v].token = VAR_ROWS[v].token;
        host_var_bind(&nd.vars[v]);
    }
    return 1;
}

// Releasing before creating lets this run again on a display that already has a surface. The size
// must be read before the layout, and the layout and surface height before the fonts. Without a
// drawing context it stops early but still returns 1; nd_update then skips drawing.
u32 HOST_CALL nd_initialize() {
    nd_display& d = nd;
    host_elements_initialize(frame_root());
    surface_release(d.crt);
    surface_create(d.crt);
    surface_size(d);
    compute_layout(d);
    if (d.crt.context == nullptr) return 1;
    create_fonts(d);
    d.crt.context->set_background_mode(platform::BACKGROUND_TRANSPARENT);
    startup_show(startup, d.crt);
    create_extra_pens(d);
    return 1;
}

// The start-up picture stays for its hold; the first update after it links to the control panel
// and asks for the first scan, at normal priority, whether or not the panel was found.
void hold_or_link(nd_display& d) {
    switch (startup_step(startup, link_pending, nd_link, ND_PASS_DATA)) {
    case startup_phase::holding:
        // Drops any redraw asked for during the hold, so that nd_update does not draw over the
        // start-up picture.
        d.redraw_pending = 0;
        break;
    case startup_phase::linked:
        request_scan(2);
        break;
    case startup_phase::running:
        break;
    }
}

// The order matters: a finished scan's redraw is taken before hold_or_link, so the hold can still
// cancel it, and drawing comes after both. The variables are read last, so a picture shows the
// values read at the end of the previous update.
u32 HOST_CALL nd_update() {
    nd_display& d = nd;
    host_elements_update(frame_root());
    take_scan_redraw(d);
    hold_or_link(d);
    poll_database(d);
    if (d.redraw_pending && d.crt.context != nullptr) nd_draw(d);
    for (module_var& var : d.vars)
        host_var_read(&var);
    return 1;
}

u32 HOST_CALL nd_kill() {
    nd_display& d = nd;
    frame_kill();
    surface_release(d.crt);
    delete_fonts(d.fonts);
    delete_extra_pens(d);
    record_close(nd_link);
    nav_db_close(d.db);
    return 1;
}

} // namespace

// Returns the variable's live text, not a copy, or an empty string when it has no storage. Callers
// can therefore read it without a null test.
const char* text_of(const nd_display& d, nd_var v) {
    static const char none[8] = {};
    const void* storage = d.vars[v].storage;
    return storage != nullptr ? static_cast<const char*>(storage) : none;
}

double latitude_degrees(double token_value) {
    return token_value * LATITUDE_DEGREES;
}

double longitude_degrees(double token_value) {
    double lon = token_value * LONGITUDE_DEGREES;
    // Brings the eastern-only form into -180 up to but not including 180: 200 becomes -160, 180
    // becomes -180, and 179 stays.
    return lon >= 180 ? lon - 360 : lon;
}

// Must run again whenever the size or nd_mode changes. For a height of 200, mode 1 puts the centre
// at 170 with a radius of 138, and the other mode at 105 with a radius of 77. The 85 is multiplied
// in before the division because 85 / 100 in integers would be 0.
void compute_layout(nd_display& d) {
    d.centre_x = d.width / 2;
    if (d.nd_mode == 1) {
        d.centre_y = d.height * 85 / 100;
        d.rose_radius = d.centre_y - 32;
    } else {
        d.centre_y = d.height / 2 + 5;
        d.rose_radius = d.height / 2 - 23;
    }
}

gauge_header module_gauge = gauge_header_of(
    "Vitrel.ND", elements, layout::WIDTH_MM,
    {.install = nd_install, .initialize = nd_initialize, .update = nd_update, .kill = nd_kill});
const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
