// The navigation display's picture: rings, aircraft symbol, compass card, heading and wind, then by
// map mode the VOR/ILS picture or the station map, then the radio labels, the marker letter and the
// selected-heading marker. Pen n, brush n and colour n are the colour slots of picture 4096.
#include "nd_display.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace {

using platform::canvas;
using platform::point;

constexpr unsigned ALIGN_LEFT_TOP = platform::ALIGN_LEFT | platform::ALIGN_TOP;
constexpr unsigned ALIGN_RIGHT_TOP = platform::ALIGN_RIGHT | platform::ALIGN_TOP;
constexpr unsigned ALIGN_CENTRE_TOP = platform::ALIGN_CENTRE | platform::ALIGN_TOP;
constexpr unsigned ALIGN_CENTRE_BOTTOM = platform::ALIGN_CENTRE | platform::ALIGN_BOTTOM;
constexpr unsigned ALIGN_LEFT_BASELINE = platform::ALIGN_LEFT | platform::ALIGN_BASELINE;
constexpr unsigned ALIGN_RIGHT_BASELINE = platform::ALIGN_RIGHT | platform::ALIGN_BASELINE;
constexpr unsigned ALIGN_CENTRE_BASELINE = platform::ALIGN_CENTRE | platform::ALIGN_BASELINE;

constexpr platform::colour_ref RED = platform::rgb(255, 0, 0);
constexpr platform::colour_ref BLUE = platform::rgb(0, 0, 255);
constexpr platform::colour_ref YELLOW = platform::rgb(255, 255, 0);
constexpr platform::colour_ref WHITE = platform::rgb(255, 255, 255);

// Runway lengths divide by 3543 to give nautical miles: a length of 7086 is two miles.
constexpr double RUNWAY_NM_PER_UNIT = 0.0002822466836014677; // runway length / 3543
constexpr double GLIDESLOPE_PIXELS = 0.23333333333333334;
constexpr int LABEL_SIZE = 15; // identifier at 0-4, runway designators at 6-8 and 10-12

// Whole part, toward zero.
int whole(double v) {
    // A cast drops the fraction, so 2.9 gives 2 and -2.9 gives -2. The value must fit an int.
    return static_cast<int>(v);
}
// Nearest whole value: 0.5 added with the sign of the value.
int nearest(double v) {
    // Adding 0.5 to a negative value would pull it the wrong way: -2.7 must give -3, and the cast
    // of -3.2 does. Zero takes the negative branch and still comes out as 0.
    return static_cast<int>(v + (v > 0 ? 0.5 : -0.5));
}
double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Turns the point in place about (cx, cy). Callers pass heading minus course, or a relative
// bearing negated, so they count on positive degrees turning counter-clockwise on the screen.
void turn(point& p, int cx, int cy, double degrees) {
    rotate_point(p, cx, cy, radians(degrees));
}

void text(canvas& c, int x, int y, const char* s) {
    c.text_out(x, y, s, static_cast<int>(std::strlen(s)));
}
// At most `limit` characters, up to the first zero.
void text_upto(canvas& c, int x, int y, const char* s, std::size_t limit) {
    // strnlen looks at no more than limit characters, so a field that is filled to its end needs
    // no closing zero.
    c.text_out(x, y, s, static_cast<int>(strnlen(s, limit)));
}

// The arc starts and ends at the same point, the rightmost one, and so goes all the way round.
void circle(canvas& c, point p, int radius) {
    c.arc(p.x - radius, p.y - radius, p.x + radius, p.y + radius, p.x + radius, p.y, p.x + radius,
          p.y);
}

void line(canvas& c, point from, point to) {
    c.move_to(from.x, from.y);
    c.line_to(to.x, to.y);
}

// The count comes from the array type, so it can't differ from the points given. Code that holds
// only a pointer to its points has to call the canvas itself.
template <std::size_t N> void polyline(canvas& c, const point (&points)[N]) {
    c.polyline(points, static_cast<int>(N));
}
// All points get the same angle and pivot, so the shape stays whole apart from the rounding to
// pixels.
template <std::size_t N> void turn_all(point (&points)[N], int cx, int cy, double degrees) {
    for (point& p : points)
        turn(p, cx, cy, degrees);
}

// Sets the pen and the text colour only; font, alignment and brush stay as the caller left them.
void use_slot(nd_display& d, int slot) {
    d.crt.context->select(d.crt.slot_pen[slot]);
    d.crt.context->set_text_colour(d.crt.slot_colour[slot]);
}

// ---------------------------------------------------------------------------------------------
// In every mode

void draw_rings(nd_display& d) {
    canvas& c = *d.crt.context;
    const point centre{d.centre_x, d.centre_y};
    c.select(d.crt.slot_pen[1]);
    circle(c, centre, d.rose_radius);
    c.select(d.crt.slot_pen[14]);
    // The half-range ring. draw_map puts the range figure at this same rose_radius / 2, so the two
    // must change together.
    circle(c, centre, d.rose_radius / 2);
}

void draw_aircraft_symbol(nd_display& d) {
    canvas& c = *d.crt.context;
    const int cx = d.centre_x, cy = d.centre_y;
    c.select(d.crt.slot_pen[2]);
    line(c, {cx, cy - 5}, {cx, cy + 12});
    line(c, {cx - 7, cy}, {cx + 8, cy});
    line(c, {cx - 3, cy + 9}, {cx + 4, cy + 9});
}

// A point at `radius` on the direction `degrees` (counter-clockwise from the right horizontal).
point on_card(const nd_display& d, double degrees, int radius) {
    const double a = radians(degrees);
    // The sine is subtracted because y grows downward: 0 degrees is the right end of the ring and
    // 90 its top.
    return {d.centre_x + whole(radius * std::cos(a)), d.centre_y - whole(radius * std::sin(a))};
}

void draw_compass_card(nd_display& d) {
    canvas& c = *d.crt.context;
    const double heading = real_of(d, V_HEADING);
    const int t = whole(heading);
    const double f = heading - 10 * (t / 10);
    const int r = d.rose_radius;
    // The arc needs only the upper half of the card.
    const int span = d.nd_mode == 0 ? 360 : 180;
    c.select(d.crt.slot_pen[1]);
    c.select(d.fonts.label);
    c.set_text_colour(d.crt.slot_colour[1]);
    c.set_text_align(ALIGN_CENTRE_BASELINE);
    for (int off = 0; off < span; off += 10) {
        const double a = f + off;
        // Marks that would fall beyond the left or right edge are left out, together with their
        // figure and the five-degree mark that follows.
        if (std::abs(whole(r * std::cos(radians(a)))) >= d.width / 2) continue;
        line(c, on_card(d, a, r), on_card(d, a, r + 8));
        // Tens of degrees at this mark; the 9 is the quarter turn between the right end and the
        // top. For headings from 0 to 360, n runs from -26 to 45, so one correction by 36 is
        // enough, and north reads 0.
        int n = t / 10 - off / 10 + 9;
        if (n < 0) n += 36;
        if (n >= 36) n -= 36;
        // Only each thirty degrees carries a figure: 0, 3, 6 and so on to 33.
        if (n % 3 == 0) {
            char number[16];
            std::snprintf(number, sizeof number, "%d", n);
            const point at = on_card(d, a, r + 12);
            text(c, at.x, at.y + 4, number);
        }
        line(c, on_card(d, a + 5, r), on_card(d, a + 5, r + 4));
    }
}

void draw_lubber_and_heading(nd_display& d) {
    canvas& c = *d.crt.context;
    const int cx = d.centre_x, cy = d.centre_y, r = d.rose_radius;
    c.select(d.crt.slot_pen[0]);
    // The stroke returns to its lower tip between the two barbs, so one polyline draws the shaft
    // and the arrowhead.
    const point lubber[] = {{cx, cy - r - 7},
                            {cx, cy - r + 8},
                            {cx - 2, cy - r + 5},
                            {cx, cy - r + 8},
                            {cx + 3, cy - r + 4}};
    polyline(c, lubber);
    c.select(d.fonts.label);
    c.set_text_colour(d.crt.slot_colour[0]);
    c.set_text_align(ALIGN_CENTRE_TOP);
    char figure[16];
    // Rounded to the nearest degree and padded to three digits: 7.4 reads 007.
    std::snprintf(figure, sizeof figure, "%03d", nearest(real_of(d, V_HEADING)));
    text(c, cx, 0, figure);
}

void draw_wind(nd_display& d) {
    canvas& c = *d.crt.context;
    const double speed = real_of(d, V_WIND_SPEED);
    const double direction = real_of(d, V_WIND_DIRECTION);
    c.select(d.fonts.label);
    c.set_text_colour(d.crt.slot_colour[1]);
    c.set_text_align(ALIGN_LEFT_TOP);
    char figure[32];
    // The degree sign in the font's code page (Windows Latin-1).
    std::snprintf(figure, sizeof figure, "%03d\xB0 / %d", nearest(direction), nearest(speed));
    text(c, 0, 4, figure);
    // In calm air the figures stay but there is no direction to show, so the arrow is left out.
    if (speed == 0) return;
    c.select(d.crt.slot_pen[1]);
    // Unturned, the arrow points down the screen, which is wind from dead ahead. It turns about
    // the middle of its shaft and so stays in its corner. With heading 90 and wind from 180 the
    // turn is -90 and the arrow points left: the wind comes from the right.
    point arrow[] = {{10, 15}, {10, 35}, {7, 32}};
    turn_all(arrow, 10, 25, real_of(d, V_HEADING) - direction);
    polyline(c, arrow);
}

void draw_plan_north_arrow(nd_display& d) {
    canvas& c = *d.crt.context;
    const int w = d.width, h = d.height;
    c.select(d.crt.slot_pen[0]);
    const point arrow[] = {
        {w - 10, h / 2 + 5}, {w - 5, h / 2}, {w, h / 2 + 5}, {w - 5, h / 2}, {w - 5, h / 2 + 35}};
    polyline(c, arrow);
    c.select(d.fonts.label);
    c.set_text_colour(d.crt.slot_colour[0]);
    c.set_text_align(ALIGN_CENTRE_BOTTOM);
    text(c, w - 5, h / 2, "N");
}

void draw_database_error(nd_display& d) {
    canvas& c = *d.crt.context;
    const int w = d.width, h = d.height;
    c.select(d.fonts.marker);
    c.set_text_colour(RED);
    c.set_text_align(ALIGN_CENTRE_TOP);
    char code[16];
    std::snprintf(code, sizeof code, "ERROR %03d", d.db.nav_db_error);
    text(c, w / 2, h / 2 - 10, "NAV");
    text(c, w / 2, h / 2, "DATABASE");
    text(c, w / 2, h / 2 + 10, code);
}

// ---------------------------------------------------------------------------------------------
// The station map

struct map_frame {
    double scale;    // pixels per nautical mile
    double latitude; // of the aircraft, degrees
    double longitude;
    // Stays 0 until draw_map has the database lock, then is read together with the station lists
    // it belongs to.
    double nm_per_deg_lon; // of the published scan
    bool heading_up;       // map mode 1: stations turned by the true heading
    double turn_degrees;   // token 86
};

// Places a station north up, relative to the aircraft. A degree of latitude is 60 nautical miles,
// so at half a pixel per mile a station one degree north lands 30 pixels above the centre. Turning
// to the heading is a separate, later step.
point place(const nd_display& d, const map_frame& m, const station_entry& e) {
    return {d.centre_x + whole(m.scale * (e.longitude - m.longitude) * m.nm_per_deg_lon),
            d.centre_y - whole(m.scale * (e.latitude - m.latitude) * 60)};
}

bool visible(const nd_display& d, point p0) {
    // The test is for the point as it will be drawn, so it comes after any turning. The top 20
    // rows are kept for the heading and wind figures; the lower limit applies to the arc only, and
    // the sides are not tested.
    return p0.y > 19 && (d.nd_mode != 1 || p0.y <= d.height);
}

template <std::size_t N>
void turn_with_map(const nd_display& d, const map_frame& m, point (&points)[N]) {
    // Turning by the true heading about the aircraft brings what lies ahead to the top. In plan
    // mode the points stay north up.
    if (m.heading_up) turn_all(points, d.centre_x, d.centre_y, m.turn_degrees);
}

// Symbol and label of one station; p0 is the station, p1 to p4 the symbol's own points.
void draw_station_symbol(nd_display& d, int kind, const point* p, const char* label) {
    canvas& c = *d.crt.context;
    switch (kind) {
    case KIND_VOR:
    case KIND_DME:
    case KIND_NDB:
        // VORs, DMEs and NDBs share one circle; the slot the caller has selected tells them apart
        // by colour.
        circle(c, p[0], 3);
        text(c, p[0].x + 3, p[0].y - 2, label);
        break;
    case KIND_ILS: {
        // An ILS has its own colour. The callers select slot 3 once for the whole list, so it must
        // be back in place before the next station.
        use_slot(d, 8);
        c.polyline(p, 4);
        // The label hangs on a far corner of the triangle and has to lead away from it: below and
        // to the left when the triangle points down from the station, above and to the right
        // otherwise.
        c.set_text_align(p[0].y < p[2].y ? ALIGN_RIGHT_TOP : ALIGN_LEFT_BASELINE);
        text(c, p[2].x + 2, p[2].y - 2, label);
        c.set_text_align(ALIGN_LEFT_BASELINE);
        use_slot(d, 3);
        break;
    }
    case KIND_RUNWAY: {
        line(c, p[1], p[2]);
        text(c, p[0].x + 3, p[0].y - 2, label);
        // Label buffers start as zeros, so a zero here means that no designators were filled in.
        if (label[6] == '\0') break;
        c.select(d.fonts.runway);
        // The designator of the upper end goes above it and that of the lower end below it, which
        // keeps both off the runway line.
        const bool first_upper = p[1].y < p[2].y;
        c.set_text_align(first_upper ? ALIGN_CENTRE_BOTTOM : ALIGN_CENTRE_TOP);
        text_upto(c, p[1].x, p[1].y, label + 6, 3);
        c.set_text_align(first_upper ? ALIGN_CENTRE_TOP : ALIGN_CENTRE_BOTTOM);
        text_upto(c, p[2].x, p[2].y, label + 10, 3);
        // Alignment and font go back to what draw_map set, because the next station's label relies
        // on them.
        c.set_text_align(ALIGN_LEFT_BASELINE);
        c.select(d.fonts.label);
        break;
    }
    case KIND_INTERSECTION:
        // The triangle is p1 to p4, with p4 equal to p1 to close it; p0 serves only to place the
        // label.
        c.polyline(p + 1, 4);
        text(c, p[0].x + 3, p[0].y - 2, label);
        break;
    default: // a vor.dat line of no known kind takes its place in the list and draws nothing
        break;
    }
}

void for_each_valid(const station_list& list, auto&& draw) {
    for (const station_entry& e : list.entries) {
        // The first entry that is not valid ends the list, so valid entries must stand together at
        // its start. A return inside the callback skips just that one station.
        if (e.valid == 0) break;
        draw(e);
    }
}

// The localizer symbol of an ILS: a narrow triangle from the station along its course.
void localizer_points(const nd_display& d, const station_entry& e, point* p) {
    // The triangle starts out 15 pixels above the station, whatever the range, and is turned by
    // 180 less the course so that it lies on the approach side. For course 90 the turn is 90
    // counter-clockwise and it lies to the west. p[0] must be set beforehand and must not be
    // turned with the map yet.
    const int c = nav_db_localizer_course(d.db, e.line);
    p[1] = {p[0].x - 3, p[0].y - 15};
    p[2] = {p[0].x + 3, p[0].y - 15};
    p[3] = p[0];
    turn(p[1], p[0].x, p[0].y, 180.0 - c);
    turn(p[2], p[0].x, p[0].y, 180.0 - c);
}

void draw_vor_stations(nd_display& d, const map_frame& m) {
    use_slot(d, 3);
    for_each_valid(d.db.published.vor, [&](const station_entry& e) {
        point p[4] = {place(d, m, e)};
        if (e.kind == KIND_ILS) localizer_points(d, e, p);
        if (m.heading_up) {
            turn(p[0], d.centre_x, d.centre_y, m.turn_degrees);
            // Only an ILS has symbol points besides the station itself. They turn about the
            // aircraft after having been turned about the station; the course is measured from
            // north, so this order matters.
            if (e.kind == KIND_ILS)
                for (int i = 1; i < 4; ++i)
                    turn(p[i], d.centre_x, d.centre_y, m.turn_degrees);
        }
        // Testing before the identifier is fetched spares the lookup for stations that are not
        // shown.
        if (!visible(d, p[0])) return;
        char label[LABEL_SIZE] = {};
        nav_db_identifier(d.db, NAV_FILE_VOR, e.line, label);
        draw_station_symbol(d, e.kind, p, label);
    });
}

void draw_tuned_station(nd_display& d, const map_frame& m) {
    const station_entry& e = d.db.published.tuned_station;
    if (e.valid == 0) return;
    point p[6] = {place(d, m, e)};
    // The course line runs one surface height to each side of the station.
    p[4] = {p[0].x, p[0].y - d.height};
    p[5] = {p[0].x, p[0].y + d.height};
    if (e.kind == KIND_ILS) {
        const int c = nav_db_localizer_course(d.db, e.line);
        p[1] = {p[0].x - 3, p[0].y - 15};
        p[2] = {p[0].x + 3, p[0].y - 15};
        p[3] = p[0];
        // The loop takes in points 4 and 5, so the course line of an ILS follows the localizer
        // course and not the course set on NAV1.
        for (int i = 1; i < 6; ++i)
            turn(p[i], p[0].x, p[0].y, 180.0 - c);
    } else {
        const double course = real_of(d, V_MAGNETIC_VARIATION) + real_of(d, V_NAV1_COURSE);
        turn(p[4], p[0].x, p[0].y, -course);
        turn(p[5], p[0].x, p[0].y, -course);
    }
    turn_with_map(d, m, p);
    use_slot(d, 3);
    // Only the symbol and label depend on this test. The line below is drawn regardless, since it
    // may cross the display while the station itself lies outside.
    if (p[0].y > 20) {
        char label[LABEL_SIZE] = {};
        nav_db_identifier(d.db, NAV_FILE_VOR, e.line, label);
        draw_station_symbol(d, e.kind, p, label);
    }
    d.crt.context->select(d.dotted_cyan_pen);
    line(*d.crt.context, p[4], p[5]);
}

void draw_ndbs(nd_display& d, const map_frame& m) {
    use_slot(d, 12);
    for_each_valid(d.db.published.ndb, [&](const station_entry& e) {
        // An array of one, because turn_with_map takes its point count from the array type.
        point p[1] = {place(d, m, e)};
        turn_with_map(d, m, p);
        if (!visible(d, p[0])) return;
        char label[LABEL_SIZE] = {};
        nav_db_identifier(d.db, NAV_FILE_NDB, e.line, label);
        draw_station_symbol(d, KIND_NDB, p, label);
    });
}

void draw_airports(nd_display& d, const map_frame& m) {
    use_slot(d, 15);
    // Name of the last airport labelled. Each entry is one runway, and an airport with several
    // should show its name once.
    char last_airport[5] = {};
    for_each_valid(d.db.published.runway, [&](const station_entry& e) {
        point p[3] = {place(d, m, e)};
        const double length = nav_db_runway_length(d.db, e.line);
        // Half the runway in pixels, measured from its middle: a length of 7100 at 10 pixels per
        // mile gives 10, so 20 pixels in all.
        const int half = whole(length * RUNWAY_NM_PER_UNIT * m.scale * 0.5);
        p[1] = {p[0].x, p[0].y - half};
        p[2] = {p[0].x, p[0].y + half};
        const int heading = nav_db_runway_heading(d.db, e.line);
        // After this turn p[1] is the end where a landing on this heading begins: for heading 90
        // it is the western end. The first designator is drawn there.
        turn(p[1], p[0].x, p[0].y, 180.0 - heading);
        turn(p[2], p[0].x, p[0].y, 180.0 - heading);
        char label[LABEL_SIZE] = {};
        nav_db_identifier(d.db, NAV_FILE_APT, e.line, label);
        // Designators at ranges 10 and 20, none from 40 up.
        if (d.nd_range <= 20) nav_db_runway_designators(d.db, e.line, label + 6, label + 10);
        turn_with_map(d, m, p);
        // Comes before the name test, so a runway that is not drawn can't use up its airport's
        // name.
        if (!visible(d, p[0])) return;
        // Compares with the last labelled runway only, so the name appears once if an airport's
        // runways follow each other in the list. Just the five name bytes are cleared; designators
        // from byte 6 on are still drawn.
        if (std::memcmp(label, last_airport, 5) == 0)
            std::memset(label, 0, 5);
        else
            std::memcpy(last_airport, label, 5);
        draw_station_symbol(d, KIND_RUNWAY, p, label);
    });
}

void draw_intersections(nd_display& d, const map_frame& m) {
    use_slot(d, 0);
    for_each_valid(d.db.published.intersection, [&](const station_entry& e) {
        point p[5] = {place(d, m, e)};
        p[1] = {p[0].x, p[0].y - 2};
        p[2] = {p[0].x - 2, p[0].y + 2};
        p[3] = {p[0].x + 2, p[0].y + 2};
        p[4] = {p[0].x, p[0].y - 2};
        turn_with_map(d, m, p);
        if (!visible(d, p[0])) return;
        char label[LABEL_SIZE] = {};
        nav_db_identifier(d.db, NAV_FILE_INT, e.line, label);
        draw_station_symbol(d, KIND_INTERSECTION, p, label);
    });
}

void draw_map(nd_display& d) {
    canvas& c = *d.crt.context;
    // The cast keeps the fraction: a radius of 100 at range 320 gives 0.3125 pixels per mile,
    // where whole numbers would give 0.
    map_frame m{.scale = static_cast<double>(d.rose_radius) / d.nd_range,
                .latitude = latitude_degrees(real_of(d, V_LATITUDE)),
                .longitude = longitude_degrees(real_of(d, V_LONGITUDE)),
                .nm_per_deg_lon = 0,
                .heading_up = d.map_mode == 1,
                .turn_degrees = real_of(d, V_HEADING_TRUE)};
    c.select(d.fonts.label);
    c.set_text_align(ALIGN_LEFT_BASELINE);
    // A range field that reads 0 (text that is not a number) has no scale: no station is placed.
    if (d.nd_range > 0) {
        // Held over all layers, so that the lists and the longitude scale come from the same
        // published scan. The early returns in the layers leave only those functions, and the
        // unlock is still reached.
        nav_db_lock(d.db);
        m.nm_per_deg_lon = d.db.nm_per_deg_lon;
        if (d.item_mask & ND_ITEM_VOR_STATIONS) draw_vor_stations(d, m);
        // The tuned station has no bit in item_mask and is drawn whatever the mask says.
        draw_tuned_station(d, m);
        if (d.item_mask & ND_ITEM_NDBS) draw_ndbs(d, m);
        if (d.item_mask & ND_ITEM_AIRPORTS) draw_airports(d, m);
        if (d.item_mask & ND_ITEM_INTERSECTIONS) draw_intersections(d, m);
        nav_db_unlock(d.db);
    }

    c.select(d.fonts.label);
    c.set_text_colour(d.crt.slot_colour[14]);
    c.set_text_align(ALIGN_CENTRE_BOTTOM);
    char range[16];
    // The figure belongs to the inner ring and so shows half the range: 160 at range 320.
    std::snprintf(range, sizeof range, "%d", d.nd_range / 2);
    text(c, d.centre_x, d.centre_y - d.rose_radius / 2, range);

    // A short line in the bottom right corner shows that a scan is running.
    if (d.db.scan_busy.load() != 0) {
        c.select(d.crt.slot_pen[10]);
        line(c, {d.width - 12, d.height - 1}, {d.width, d.height - 1});
    }
}

// ---------------------------------------------------------------------------------------------
// The VOR/ILS picture

constexpr i32 NAV_NO_STATION = 0x08;
constexpr i32 NAV_LOCALIZER = 0x80;
constexpr i32 NAV_DME = 0x01;
constexpr i32 TO_FROM_DOWN = 0x04;

// Two separate strokes leave the middle free: they end 19 pixels from the centre, and the
// deviation bar reaches 18. At e = 0 the course is the heading and the pointer stands upright.
void draw_course_pointer(nd_display& d, double e) {
    canvas& c = *d.crt.context;
    const int cx = d.centre_x, cy = d.centre_y, r = d.rose_radius;
    c.select(d.crt.slot_pen[3]);
    point head[] = {{cx, cy - r},      {cx, cy - 30},     {cx - 3, cy - 24}, {cx - 3, cy - 19},
                    {cx + 3, cy - 19}, {cx + 3, cy - 24}, {cx, cy - 30}};
    point tail[] = {{cx, cy + 38},     {cx, cy + 28},     {cx - 3, cy + 28}, {cx - 3, cy + 19},
                    {cx + 3, cy + 19}, {cx + 3, cy + 28}, {cx, cy + 28}};
    turn_all(head, cx, cy, e);
    turn_all(tail, cx, cy, e);
    polyline(c, head);
    polyline(c, tail);
}

void draw_deviation(nd_display& d, double e) {
    canvas& c = *d.crt.context;
    const int cx = d.centre_x, cy = d.centre_y, r = d.rose_radius;
    c.select(d.crt.slot_pen[4]);
    if (real_of(d, V_NAV1_BAR_FLAG) * 0.001 >= 30) {
        // Passing through the centre between the diagonals lets one polyline draw both.
        point cross[] = {
            {cx - 3, cy - 18}, {cx + 3, cy + 18}, {cx, cy}, {cx - 3, cy + 18}, {cx + 3, cy - 18}};
        turn_all(cross, cx, cy, e);
        polyline(c, cross);
    } else {
        // Multiplying before dividing keeps the precision: with radius 100 a deviation of 70 moves
        // the bar 20 pixels. The bar is placed sideways first and then turned with the pointer.
        const int bar = cx + whole(real_of(d, V_NAV1_DEVIATION)) * r / 350;
        point box[] = {{bar - 3, cy - 18},
                       {bar - 3, cy + 18},
                       {bar + 3, cy + 18},
                       {bar + 3, cy - 18},
                       {bar - 3, cy - 18}};
        turn_all(box, cx, cy, e);
        polyline(c, box);
    }
    c.select(d.crt.slot_pen[5]);
    // Place 2 is the centre and gets no dot. The others are 64 units apart on the bar's scale: at
    // radius 100, 18 and 36 pixels to each side.
    for (int i : {0, 1, 3, 4}) {
        point dot{cx + ((i - 2) * r * 64) / 350, cy};
        turn(dot, cx, cy, e);
        circle(c, dot, 3);
    }
}

void draw_to_from(nd_display& d) {
    canvas& c = *d.crt.context;
    const int top = d.height - 5 * 9; // five label lines above the bottom
    const bool down = (integer_of(d, V_TO_FROM) & TO_FROM_DOWN) != 0;
    const int tip = down ? top + 8 : top - 8;
    c.select(d.crt.slot_pen[11]);
    const point triangle[] = {{2, top}, {8, top}, {5, tip}, {2, top}};
    polyline(c, triangle);
    c.select(d.crt.slot_brush[11]);
    // The fill spreads until it meets the outline's colour, so the triangle has to be closed and
    // drawn first in the same slot. The start point lies halfway to the tip, inside it for either
    // direction.
    c.flood_fill(5, down ? top + 4 : top - 4, d.crt.slot_colour[11], platform::FLOOD_FILL_BORDER);
}

void draw_ils_frequency(nd_display& d) {
    canvas& c = *d.crt.context;
    char digits[16];
    // Printing BCD as hexadecimal gives its decimal digits: 0x1030 becomes 11030 and then ILS
    // 110.30. There are at least five characters, so n - 2 stays positive.
    std::snprintf(digits, sizeof digits, "1%04X",
                  static_cast<unsigned>(integer_of(d, V_NAV1_FREQUENCY)));
    const std::size_t n = std::strlen(digits);
    char figure[24];
    std::snprintf(figure, sizeof figure, "ILS %.*s.%s", static_cast<int>(n - 2), digits,
                  digits + n - 2);
    c.select(d.fonts.readout);
    c.set_text_colour(d.crt.slot_colour[8]);
    c.set_text_align(ALIGN_RIGHT_TOP);
    text(c, d.width, 4, figure);
}

void draw_dme(nd_display& d) {
    canvas& c = *d.crt.context;
    const int step = d.fonts.readout_height;
    char figure[32];
    c.select(d.fonts.readout);
    c.set_text_colour(d.crt.slot_colour[9]);
    c.set_text_align(ALIGN_LEFT_TOP);
    std::snprintf(figure, sizeof figure, "DME %.1f", real_of(d, V_DME_DISTANCE));
    // Offsets count in font heights from the right edge, so the readouts move with the font size.
    // DME and KT take the lines below the ILS frequency.
    text(c, d.width - 5 * step + 5, step + 4, figure);
    std::snprintf(figure, sizeof figure, "KT %.f", real_of(d, V_DME_SPEED));
    text(c, d.width - 4 * step + 5, 2 * step + 4, figure);
}

void draw_vor2_needle(nd_display& d) {
    canvas& c = *d.crt.context;
    // The needles cover only the outer third of the radius, from q to r, and leave the middle to
    // the deviation display.
    const int cx = d.centre_x, cy = d.centre_y, r = d.rose_radius, q = 2 * r / 3;
    const double angle = -real_of(d, V_NAV2_BEARING);
    c.select(d.crt.slot_pen[13]);
    point head[] = {{cx - 3, cy - q},
                    {cx - 3, cy - r + 5},
                    {cx, cy - r},
                    {cx + 3, cy - r + 5},
                    {cx + 3, cy - q + 1}};
    point tail[] = {{cx - 3, cy + r},
                    {cx - 3, cy + q},
                    {cx, cy + q - 5},
                    {cx + 3, cy + q},
                    {cx + 3, cy + r + 1}};
    turn_all(head, cx, cy, angle);
    turn_all(tail, cx, cy, angle);
    polyline(c, head);
    polyline(c, tail);
}

void draw_adf_needle(nd_display& d) {
    canvas& c = *d.crt.context;
    const int cx = d.centre_x, cy = d.centre_y, r = d.rose_radius, q = 2 * r / 3;
    const double angle = -real_of(d, V_ADF_BEARING);
    c.select(d.crt.slot_pen[12]);
    point head[] = {
        {cx - 3, cy - r + 5}, {cx, cy - r}, {cx, cy - q}, {cx, cy - r}, {cx + 3, cy - r + 6}};
    point tail[] = {
        {cx - 3, cy + r + 5}, {cx, cy + r}, {cx, cy + q}, {cx, cy + r}, {cx + 3, cy + r + 6}};
    turn_all(head, cx, cy, angle);
    turn_all(tail, cx, cy, angle);
    polyline(c, head);
    polyline(c, tail);
}

void draw_glideslope(nd_display& d) {
    canvas& c = *d.crt.context;
    const int w = d.width, mid = d.height / 2;
    c.select(d.black_pen);
    c.select(d.black_brush);
    // Wipes what was drawn in this strip before the scale goes in; the pen is black too, or the
    // rectangle would show a border.
    c.rectangle(w - 8, mid - 34, w, mid + 34);
    c.select(d.crt.slot_pen[7]);
    line(c, {w, mid}, {w - 6, mid});
    for (int dy : {-28, -14, 14, 28})
        c.arc(w - 6, mid + dy - 3, w, mid + dy + 3, w, mid + dy, w, mid + dy);
    // Positive values move the diamond down. The scale circles stand at 14 and 28 pixels, which
    // are values of 60 and 120.
    const int g = whole(real_of(d, V_GLIDESLOPE) * GLIDESLOPE_PIXELS) + mid;
    c.select(d.crt.slot_pen[6]);
    const point diamond[] = {{w, g}, {w - 3, g + 6}, {w - 6, g}, {w - 3, g - 6}, {w, g}};
    polyline(c, diamond);
    c.select(d.crt.slot_brush[6]);
    c.flood_fill(w - 3, g, d.crt.slot_colour[6], platform::FLOOD_FILL_BORDER);
}

void draw_vor_ils(nd_display& d) {
    const double e = real_of(d, V_HEADING) - real_of(d, V_NAV1_COURSE);
    draw_course_pointer(d, e);
    const i32 nav1 = integer_of(d, V_NAV1_STATUS);
    // Without a station the course pointer stays, but all that depends on reception is left out.
    if ((nav1 & NAV_NO_STATION) == 0) {
        draw_deviation(d, e);
        draw_to_from(d);
        if (nav1 & NAV_LOCALIZER) draw_ils_frequency(d);
        if (nav1 & NAV_DME) draw_dme(d);
    }
    if ((integer_of(d, V_NAV2_STATUS) & NAV_NO_STATION) == 0) draw_vor2_needle(d);
    if (real_of(d, V_ADF_IN_USE) != 0) draw_adf_needle(d);
    // Comes last because its black strip would cover any needle or readout drawn after it.
    if (real_of(d, V_GLIDESLOPE_VALID) != 0) draw_glideslope(d);
}

// ---------------------------------------------------------------------------------------------
// Radio labels, marker and selected heading

void draw_radio_labels(nd_display& d) {
    canvas& c = *d.crt.context;
    const int w = d.width, h = d.height;
    // An opaque background lets each label blank out the rings and map lines behind it.
    c.set_background_mode(platform::BACKGROUND_OPAQUE);
    c.set_background_colour(d.crt.background_colour);
    c.select(d.fonts.label);
    if ((integer_of(d, V_NAV1_STATUS) & NAV_NO_STATION) == 0) {
        c.set_text_colour(d.crt.slot_colour[3]);
        c.set_text_align(ALIGN_LEFT_BASELINE);
        text(c, 0, h - 27, "VOR1");
        text_upto(c, 0, h - 18, text_of(d, V_NAV1_IDENT), 5);
    }
    if ((integer_of(d, V_NAV2_STATUS) & NAV_NO_STATION) == 0) {
        c.set_text_colour(d.crt.slot_colour[13]);
        c.set_text_align(ALIGN_RIGHT_BASELINE);
        text(c, w, h - 27, "VOR2");
        text_upto(c, w, h - 18, text_of(d, V_NAV2_IDENT), 5);
    }
    if (real_of(d, V_ADF_IN_USE) != 0) {
        c.set_text_colour(d.crt.slot_colour[12]);
        c.set_text_align(ALIGN_LEFT_BASELINE);
        text(c, 0, h - 9, "ADF");
        text_upto(c, 0, h, text_of(d, V_ADF_IDENT), 5);
    }
    struct marker_letter {
        const char* letter;
        platform::colour_ref colour;
    };
    constexpr marker_letter markers[] = {{"O", BLUE}, {"M", YELLOW}, {"I", WHITE}};
    const double marker = real_of(d, V_MARKER);
    if (marker != 0) {
        const int which = whole(marker);
        // Guards the table index: 0.5 becomes 0 and draws nothing, as do values from 4 up and
        // negative ones.
        if (which >= 1 && which <= 3) {
            c.select(d.fonts.marker);
            c.set_text_colour(markers[which - 1].colour);
            c.set_text_align(ALIGN_LEFT_TOP);
            text(c, 0, h / 2, markers[which - 1].letter);
        }
    }
    // The other drawing functions set no background mode, so it has to be transparent again for
    // them and for the next picture.
    c.set_background_mode(platform::BACKGROUND_TRANSPARENT);
}

void draw_selected_heading(nd_display& d) {
    canvas& c = *d.crt.context;
    const int cx = d.centre_x, cy = d.centre_y, r = d.rose_radius;
    c.select(d.crt.slot_pen[10]);
    // Drawn upright at the top of the ring, then turned to its place: with heading 90 and 120
    // selected the turn is -30, which is 30 degrees right of the top.
    point marker[] = {{cx - 3, cy - r - 3},
                      {cx - 3, cy - r + 2},
                      {cx, cy - r + 5},
                      {cx + 3, cy - r + 2},
                      {cx + 3, cy - r - 4}};
    turn_all(marker, cx, cy, real_of(d, V_HEADING) - real_of(d, V_SELECTED_HEADING));
    polyline(c, marker);
}

// The variables whose change the display tests against their value at the last drawing.
constexpr nd_var COMPARED[] = {
    V_HEADING,          V_NAV1_STATUS,    V_NAV2_STATUS,      V_ADF_IN_USE,   V_NAV1_DEVIATION,
    V_NAV1_COURSE,      V_GLIDESLOPE,     V_GLIDESLOPE_VALID, V_DME_DISTANCE, V_DME_SPEED,
    V_SELECTED_HEADING, V_TO_FROM,        V_ADF_BEARING,      V_MARKER,       V_NAV2_BEARING,
    V_WIND_SPEED,       V_WIND_DIRECTION, V_LATITUDE,         V_LONGITUDE};

} // namespace

void nd_draw(nd_display& d) {
    // Cleared before drawing, so a request made in the meantime is not lost.
    d.redraw_pending = 0;
    surface_clear(d.crt, 0, 0, d.width, d.height);
    // Later changes are measured against these values, so they are taken afresh with each picture.
    // Variables outside COMPARED keep their old entry.
    for (nd_var v : COMPARED)
        d.previous[v] = d.vars[v].value;
    draw_rings(d);
    draw_aircraft_symbol(d);
    draw_compass_card(d);
    draw_lubber_and_heading(d);
    draw_wind(d);
    switch (d.map_mode) {
    case 2:
        // Plan mode is the map plus a north arrow; the arrow shows even when the database error
        // takes the map's place.
        draw_plan_north_arrow(d);
        [[fallthrough]];
    case 1:
        if (d.db.nav_db_error != 0)
            draw_database_error(d);
        else
            draw_map(d);
        break;
    case 0:
        draw_vor_ils(d);
        break;
    default:
        break;
    }
    // Labels follow the map or VOR/ILS picture so that their opaque cells lie on top of it.
    draw_radio_labels(d);
    draw_selected_heading(d);
    // Copies only once the picture is complete, so the icon doesn't get a half-drawn one.
    surface_copy_out(d.crt);
    d.icon_frame = icon_frame_flip(d.icon_frame);
}
