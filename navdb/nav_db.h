// The navigation database of the navigation display: five fixed-width files under "NavData",
// mapped read-only at install, and a background scan that lists the stations near the aircraft.
//
// Files: see nav_format.h. Fields are copied into a zero-filled buffer of their width and converted
// there: numbers are decimal text (leading blanks, a sign, digits, for reals a point and fraction
// digits); a field without digits reads 0. Columns that lie past the end of a line read as zero
// bytes. The host's NAV1 identifier (token 47) is a zero-terminated text with zero bytes after it,
// so its first five bytes compare equal to the identifier columns of the station it is tuned to; a
// label copied from the columns ends at the first zero.
//
// Threads. nav_db_open, nav_db_request_scan, nav_db_poll and nav_db_close run on the panel thread.
// station_scan runs on a thread of its own, at most one at a time; it works on its snapshot, its
// staging lists and the scan window only, and takes nd_lock once, to publish. The panel thread
// reads `published` and `nm_per_deg_lon` only between nav_db_lock and nav_db_unlock.
#pragma once

#include "nav_format.h"

#include "platform/file_map.h"
#include "platform/lock.h"
#include "platform/thread.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

constexpr int STATION_LIST_MAX = 50;     // stations of one kind handed to the drawing
constexpr int SCAN_CANDIDATES_MAX = 300; // candidate slots of one kind in a scan
constexpr double EARTH_RADIUS_NM = 3438;
constexpr double SCAN_RANGE_FACTOR = 1.1; // stations just outside the range ring are still listed

// Bits of the five files in nav_db_error.
enum nav_file_bit : std::int32_t {
    NAV_FILE_IDX = 1,
    NAV_FILE_NDB = 2,
    NAV_FILE_VOR = 4,
    NAV_FILE_APT = 8,
    NAV_FILE_INT = 16,
};

enum station_kind : std::int32_t {
    KIND_UNKNOWN = 0, // a vor.dat line with another kind letter: listed, never drawn
    KIND_VOR = 1,
    KIND_ILS = 2,
    KIND_DME = 3,
    KIND_NDB = 4,
    KIND_RUNWAY = 5,
    KIND_INTERSECTION = 6,
};

// One listed station (20 bytes).
struct station_entry {
    float latitude;     // degrees, from the index line
    float longitude;    // degrees, from the index line
    std::int32_t line;  // data line number in the file of its kind
    std::int32_t kind;  // station_kind
    std::int32_t valid; // 1 = in use; for the tuned station: found in the last scan
};
static_assert(sizeof(station_entry) == 20);

// Readers stop at the first entry whose valid flag is 0, or at the end.
struct station_list {
    station_entry entries[STATION_LIST_MAX];
};

struct published_lists {
    station_list vor; // vor.dat stations, except the tuned one
    station_list ndb;
    station_list runway;
    station_list intersection;
    station_entry tuned_station; // the station NAV1 is tuned to; valid = found
};

// One of the five mapped files.
struct nav_file_view {
    platform::file_view view;
    std::size_t size = 0;        // file size
    std::size_t first_line = 0;  // offset of the first data line (the header's length)
    std::size_t line_length = 0; // 0 when the file has no data line
    std::size_t line_count = 0;  // data lines
};

// What a scan works from, taken from the gauge's variables when it starts.
struct scan_snapshot {
    double latitude_token = 0;  // token 71
    double longitude_token = 0; // token 72
    std::int32_t nd_range = 0;  // nautical miles
    char nav1_ident[5] = {};    // first 5 bytes of token 47
};

// The index lines the scan keeps between scans: [window_first, window_end), as index data line
// numbers between 0 and index_last.
struct scan_window {
    std::size_t window_first = 0;
    std::size_t window_end = 0;
};

// Line positions of one kind's candidates in a scan.
struct scan_candidates {
    std::size_t lines[SCAN_CANDIDATES_MAX];
    int count = 0;
};

// What scans read from an index line, kept so that later scans over the same line do not read
// its text again: the window moves a few lines at a cell move, and every line in it is looked at.
// Each part is read when a scan first needs it.
struct scan_index_line {
    double latitude = 0, longitude = 0;
    std::int32_t line = 0; // the data line in the file of its list
    std::int8_t list = -1; // its station list (vor, ndb, runway, intersection); -1: none, or the
                           // line number is not a data line of that file
    std::uint8_t parts_read = 0; // SCAN_READ_* bits
    std::int8_t kind = 0;        // the station's KIND_* (of its vor.dat line for the VOR list)
    char identifier[5] = {};     // of a vor.dat station, compared with the NAV1 identifier
};
constexpr std::uint8_t SCAN_READ_LONGITUDE = 1, SCAN_READ_LATITUDE = 2, SCAN_READ_STATION = 4;

// Index lines in blocks, each made when a scan first reads one of its lines.
constexpr std::size_t SCAN_BLOCK_LINES = 256;
using scan_index_block = std::array<scan_index_line, SCAN_BLOCK_LINES>;

struct nav_db {
    // Files in the order idx, ndb, vor, apt, int.
    nav_file_view files[5];
    std::int32_t nav_db_error = 0;
    scan_window window;
    std::size_t index_last = 0; // the last index data line: no cursor goes past it

    // The running scan's own state.
    scan_snapshot snapshot;
    scan_candidates candidates[4]; // vor, ndb, runway, intersection
    published_lists staging;
    std::vector<std::unique_ptr<scan_index_block>> index_blocks; // the scan's own

    // Guarded by nd_lock.
    published_lists published;
    double nm_per_deg_lon = 0; // of the last published scan

    platform::lock* nd_lock = nullptr;
    std::atomic<int> scan_busy{0};      // set before a scan starts, cleared when it publishes
    std::atomic<int> scan_published{0}; // set when a scan publishes; see nav_db_take_redraw
    std::atomic<bool> scan_stop{false}; // asks a running scan to end without publishing
    int scan_request = 0;               // 0 none, 1 normal, 2 first request (normal priority)
    platform::thread* scan_thread = nullptr;
};

// Opens, maps and validates the five files, zeroes the published lists, puts the window at the
// first index line and creates nd_lock. Always completes; the outcome is db.nav_db_error:
// 0 ready, 100 + bits open failed, 200 + bits mapping failed, 300 + bits view failed,
// 400 + bits a file is not a whole number of its data lines, 500 the index has no data line or
// not one line per station of the four other files.
void nav_db_open(nav_db& db);

// Asks for a scan: priority 1 for a normal request, 2 for the first one (runs at normal thread
// priority; others run at the lowest).
void nav_db_request_scan(nav_db& db, int priority);

// Called on every update. With a request pending, a ready database and no scan running, starts a
// scan from `now` and consumes the request; returns true then, so the caller records the
// position and identifier the scan started from. A request made while a scan runs waits for the
// next call. If no thread can be made, scan_busy stays set and the request is consumed.
bool nav_db_poll(nav_db& db, const scan_snapshot& now);

// True once after each publication of a scan: the display must be redrawn.
bool nav_db_take_redraw(nav_db& db);

// Waits for a running scan to publish and end (tests and the development host).
void nav_db_wait(nav_db& db);

void nav_db_lock(nav_db& db);
void nav_db_unlock(nav_db& db);

// Ends a running scan (it stops at the next index line without publishing), then unmaps the
// views and deletes nd_lock.
void nav_db_close(nav_db& db);

// The scan itself, as the scan thread runs it.
void station_scan(nav_db& db);

// Accessors for a line number read from a station_entry; a line that is not a data line of the
// file gives zero bytes and 0. `file` is one of NAV_FILE_*.
void nav_db_identifier(const nav_db& db, nav_file_bit file, std::int32_t line, char out[5]);
std::int32_t nav_db_localizer_course(const nav_db& db, std::int32_t line);
void nav_db_runway_designators(const nav_db& db, std::int32_t line, char first[3], char second[3]);
std::int32_t nav_db_runway_heading(const nav_db& db, std::int32_t line);
std::int32_t nav_db_runway_length(const nav_db& db, std::int32_t line);
