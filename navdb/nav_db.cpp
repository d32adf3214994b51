#include "navdb/nav_db.h"

#include <cmath>
#include <cstring>

namespace {

// The files in the order they are opened, with their paths and mapping names.
enum file_slot { IDX, NDB, VOR, APT, INT, FILE_COUNT };

struct nav_file_layout {
    const char* path;
    const char* mapping_name; // nullptr: unnamed
};

constexpr nav_file_layout NAV_FILES[FILE_COUNT] = {
    {NAV_INDEX_PATH, nullptr},    {NAV_NDB_PATH, "NDBdata"},          {NAV_VOR_PATH, "VORdata"},
    {NAV_RUNWAY_PATH, "APTdata"}, {NAV_INTERSECTION_PATH, "INTdata"},
};

constexpr std::int32_t file_bit(int slot) {
    return 1 << slot;
}

constexpr std::int32_t STATUS_OPEN = 100;
constexpr std::int32_t STATUS_MAPPING = 200;
constexpr std::int32_t STATUS_VIEW = 300;
constexpr std::int32_t STATUS_LINES = 400;
constexpr std::int32_t STATUS_INDEX = 500;

// Aircraft position tokens to degrees.
constexpr double LATITUDE_DEGREES_PER_UNIT = 8.998425275576774e-6;
constexpr double LONGITUDE_DEGREES_PER_UNIT = 1.2789770768341246e-12;
constexpr double PI = 3.14159265358979323846;
constexpr double NM_PER_DEGREE_LATITUDE = 60;
constexpr std::int32_t ILS_HIDDEN_FROM_RANGE = 30;

using field = nav_field;
constexpr field INDEX_LONGITUDE = nav_index::LONGITUDE;
constexpr field INDEX_LATITUDE = nav_index::LATITUDE;
constexpr field INDEX_KIND = nav_index::KIND;
constexpr field INDEX_LINE = nav_index::LINE;
constexpr field IDENTIFIER = nav_station::IDENTIFIER; // the same columns in every file
constexpr field VOR_KIND = nav_station::KIND;
constexpr field LOCALIZER_COURSE = nav_station::LOCALIZER_COURSE;
constexpr field RUNWAY_FIRST_END = nav_runway::FIRST_END;
constexpr field RUNWAY_SECOND_END = nav_runway::SECOND_END;
constexpr field RUNWAY_HEADING = nav_runway::HEADING;
constexpr field RUNWAY_LENGTH = nav_runway::DRAWN_LENGTH;
constexpr std::size_t FIELD_MAX = 12;

// The four station lists of a scan, with the file and kind letter behind each.
enum list_slot { LIST_VOR, LIST_NDB, LIST_RUNWAY, LIST_INTERSECTION, LIST_COUNT, LIST_NONE = -1 };

struct list_layout {
    char index_letter;
    file_slot file;
    std::int32_t kind; // KIND_UNKNOWN for the VOR list: taken from the vor.dat line
};

constexpr list_layout LISTS[LIST_COUNT] = {
    {nav_index::VOR_FILE, VOR, KIND_UNKNOWN},
    {nav_index::NDB_FILE, NDB, KIND_NDB},
    {nav_index::RUNWAY_FILE, APT, KIND_RUNWAY},
    {nav_index::INTERSECTION_FILE, INT, KIND_INTERSECTION},
};

list_slot list_of_letter(char letter) {
    for (int list = 0; list < LIST_COUNT; ++list)
        if (LISTS[list].index_letter == letter) return static_cast<list_slot>(list);
    return LIST_NONE;
}

station_list& list_of(published_lists& lists, int list) {
    station_list* all[LIST_COUNT] = {&lists.vor, &lists.ndb, &lists.runway, &lists.intersection};
    return *all[list];
}

// ---------------------------------------------------------------------------------------------
// Fields

// Copies a field of a data line into `out` (width + 1 bytes, zero-filled). Columns past the end
// of the line, and lines that are not data lines, give zero bytes.
void copy_field(const nav_file_view& file, std::size_t line, field f, char* out) {
    std::memset(out, 0, f.width + 1);
    if (line >= file.line_count || f.column >= file.line_length) return;
    std::size_t count = std::min(f.width, file.line_length - f.column);
    std::memcpy(out, file.view.data + file.first_line + line * file.line_length + f.column, count);
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

const char* skip_blanks_and_sign(const char* text, bool* negative) {
    while (*text == ' ' || *text == '\t')
        ++text;
    *negative = *text == '-';
    if (*text == '+' || *text == '-') ++text;
    return text;
}

// Decimal text to a real number: blanks, sign, digits, point, fraction digits; anything else
// ends it. The digits are gathered as a whole number and divided once, so the result is the
// nearest double to the text.
double parse_real(const char* text) {
    bool negative = false;
    const char* p = skip_blanks_and_sign(text, &negative);
    std::int64_t digits = 0;
    int fraction_digits = 0;
    bool any = false;
    for (; is_digit(*p); ++p, any = true)
        digits = digits * 10 + (*p - '0');
    if (*p == '.')
        for (++p; is_digit(*p); ++p, any = true, ++fraction_digits)
            digits = digits * 10 + (*p - '0');
    if (!any) return 0;
    double value = static_cast<double>(digits) / std::pow(10.0, fraction_digits);
    return negative ? -value : value;
}

std::int32_t parse_whole(const char* text) {
    bool negative = false;
    const char* p = skip_blanks_and_sign(text, &negative);
    std::int32_t value = 0;
    for (; is_digit(*p); ++p)
        value = value * 10 + (*p - '0');
    return negative ? -value : value;
}

double real_field(const nav_file_view& file, std::size_t line, field f) {
    char buffer[FIELD_MAX + 1];
    copy_field(file, line, f, buffer);
    return parse_real(buffer);
}

std::int32_t whole_field(const nav_file_view& file, std::size_t line, field f) {
    char buffer[FIELD_MAX + 1];
    copy_field(file, line, f, buffer);
    return parse_whole(buffer);
}

char letter_field(const nav_file_view& file, std::size_t line, field f) {
    char buffer[2];
    copy_field(file, line, f, buffer);
    return buffer[0];
}

void text_field(const nav_file_view& file, std::size_t line, field f, char* out) {
    char buffer[FIELD_MAX + 1];
    copy_field(file, line, f, buffer);
    std::memcpy(out, buffer, f.width);
}

std::int32_t vor_kind(const nav_file_view& vor, std::size_t line) {
    switch (letter_field(vor, line, VOR_KIND)) {
    case nav_station::VOR:
        return KIND_VOR;
    case nav_station::ILS:
        return KIND_ILS;
    case nav_station::DME:
        return KIND_DME;
    default:
        return KIND_UNKNOWN;
    }
}

// A line number read from a station entry, checked against its file.
bool is_data_line(const nav_file_view& file, std::int32_t line) {
    return line >= 0 && static_cast<std::size_t>(line) < file.line_count;
}

// The line to read for a line number given from outside: past the last line when it is not a
// data line, so that its fields read as zero bytes.
std::size_t checked_line(const nav_file_view& file, std::int32_t line) {
    return is_data_line(file, line) ? static_cast<std::size_t>(line) : file.line_count;
}

// ---------------------------------------------------------------------------------------------
// Opening and validation: each step returns the status it ends with (0: go on).

std::int32_t open_files(platform::file_handle* handles[]) {
    std::int32_t bits = 0;
    for (int slot = 0; slot < FILE_COUNT; ++slot) {
        handles[slot] = platform::file_open_read(NAV_FILES[slot].path);
        if (handles[slot] == nullptr) bits |= file_bit(slot);
    }
    return bits ? STATUS_OPEN + bits : 0;
}

std::int32_t create_mappings(platform::file_handle* const handles[],
                             platform::file_mapping* mappings[]) {
    std::int32_t bits = 0;
    for (int slot = 0; slot < FILE_COUNT; ++slot) {
        mappings[slot] = platform::file_mapping_create(handles[slot], NAV_FILES[slot].mapping_name);
        if (mappings[slot] == nullptr) bits |= file_bit(slot);
    }
    return bits ? STATUS_MAPPING + bits : 0;
}

// The size used from here on is the view's, so no read can leave the view.
std::int32_t map_views(nav_db& db, platform::file_mapping* const mappings[]) {
    std::int32_t bits = 0;
    for (int slot = 0; slot < FILE_COUNT; ++slot) {
        nav_file_view& file = db.files[slot];
        file.view = platform::file_view_map(mappings[slot]);
        file.size = file.view.size;
        if (file.view.data == nullptr) bits |= file_bit(slot);
    }
    return bits ? STATUS_VIEW + bits : 0;
}

// The first data line starts after the first line feed; its length runs to the byte after the
// next line feed, or to the end of the file for a last line without one.
void find_first_line(nav_file_view& file) {
    const unsigned char* data = file.view.data;
    const void* header_end = std::memchr(data, '\n', file.size);
    file.first_line =
        header_end ? static_cast<const unsigned char*>(header_end) - data + 1 : file.size;
    file.line_length = 0;
    if (file.first_line >= file.size) return;
    std::size_t rest = file.size - file.first_line;
    const void* line_end = std::memchr(data + file.first_line, '\n', rest);
    file.line_length =
        line_end ? static_cast<const unsigned char*>(line_end) - (data + file.first_line) + 1
                 : rest;
}

std::int32_t measure_lines(nav_db& db) {
    std::int32_t bits = 0;
    for (int slot = 0; slot < FILE_COUNT; ++slot) {
        nav_file_view& file = db.files[slot];
        find_first_line(file);
        if (file.line_length == 0) continue;
        std::size_t body = file.size - file.first_line;
        if (body % file.line_length != 0)
            bits |= file_bit(slot);
        else
            file.line_count = body / file.line_length;
    }
    return bits ? STATUS_LINES + bits : 0;
}

// One index line for every line of the four other files.
std::int32_t check_index(const nav_db& db) {
    if (db.files[IDX].line_length == 0) return STATUS_INDEX;
    std::size_t stations = 0;
    for (int slot = NDB; slot < FILE_COUNT; ++slot)
        stations += db.files[slot].line_count;
    return db.files[IDX].line_count == stations ? 0 : STATUS_INDEX;
}

// ---------------------------------------------------------------------------------------------
// Scan

double index_longitude(const nav_db& db, std::size_t line) {
    return real_field(db.files[IDX], line, INDEX_LONGITUDE);
}

double index_latitude(const nav_db& db, std::size_t line) {
    return real_field(db.files[IDX], line, INDEX_LATITUDE);
}

bool scan_stopped(const nav_db& db) {
    return db.scan_stop.load(std::memory_order_relaxed);
}

// The scan's record of index line i (none past the last line).
scan_index_line* index_line(nav_db& db, std::size_t i) {
    if (i >= db.files[IDX].line_count) return nullptr;
    const std::size_t blocks = (db.files[IDX].line_count + SCAN_BLOCK_LINES - 1) / SCAN_BLOCK_LINES;
    if (db.index_blocks.size() != blocks) db.index_blocks.resize(blocks);
    std::unique_ptr<scan_index_block>& block = db.index_blocks[i / SCAN_BLOCK_LINES];
    if (!block) block = std::make_unique<scan_index_block>();
    return &(*block)[i % SCAN_BLOCK_LINES];
}

// The longitude of index line i, its text read the first time a scan asks. The first scan's
// walk from the western end, ten lines a step, reads without keeping.
double scan_longitude(nav_db& db, std::size_t i, bool keep = true) {
    scan_index_line* read = keep ? index_line(db, i) : nullptr;
    if (read == nullptr) return index_longitude(db, i);
    if (!(read->parts_read & SCAN_READ_LONGITUDE)) {
        read->longitude = index_longitude(db, i);
        read->parts_read |= SCAN_READ_LONGITUDE;
    }
    return read->longitude;
}

// The latitude of index line i of the window.
double scan_latitude(nav_db& db, scan_index_line& read, std::size_t i) {
    if (!(read.parts_read & SCAN_READ_LATITUDE)) {
        read.latitude = index_latitude(db, i);
        read.parts_read |= SCAN_READ_LATITUDE;
    }
    return read.latitude;
}

// The station list and data line of index line i of the window.
void read_station(nav_db& db, scan_index_line& read, std::size_t i) {
    if (read.parts_read & SCAN_READ_STATION) return;
    read.parts_read |= SCAN_READ_STATION;
    const list_slot list = list_of_letter(letter_field(db.files[IDX], i, INDEX_KIND));
    if (list == LIST_NONE) return;
    read.line = whole_field(db.files[IDX], i, INDEX_LINE);
    const nav_file_view& file = db.files[LISTS[list].file];
    if (!is_data_line(file, read.line)) return;
    read.list = static_cast<std::int8_t>(list);
    read.kind =
        static_cast<std::int8_t>(list == LIST_VOR ? vor_kind(file, read.line) : LISTS[list].kind);
    if (list == LIST_VOR) text_field(file, read.line, IDENTIFIER, read.identifier);
}

// Moves the window over the index so that it holds the lines within r nautical miles of `lon`
// east and west (k nautical miles per degree). Returns false when the scan was stopped.
bool move_window(nav_db& db, double lon, double k, double r, std::size_t step) {
    scan_window& w = db.window;
    const std::size_t last = db.index_last;
    const bool keep = step == 1;
    auto west_of_aircraft = [&](std::size_t line) {
        return (lon - scan_longitude(db, line, keep)) * k;
    };
    auto east_of_aircraft = [&](std::size_t line) {
        return (scan_longitude(db, line, keep) - lon) * k;
    };

    // Extend west while the line before the window is in range. There is no line before the
    // first one; the loop would stop there on its next turn anyway.
    while (w.window_first > 0) {
        if (scan_stopped(db)) return false;
        --w.window_first;
        if (w.window_first == 0 || !(west_of_aircraft(w.window_first - 1) < r)) break;
    }
    // Trim west while the first line is out of range.
    if (west_of_aircraft(w.window_first) > r) {
        while (w.window_first < last) {
            if (scan_stopped(db)) return false;
            w.window_first = std::min(w.window_first + step, last);
            if (!(west_of_aircraft(w.window_first) > r)) break;
        }
    }
    if (step == 10) w.window_end = w.window_first;
    // Extend east while the line at the end is in range.
    if (east_of_aircraft(w.window_end) < r) {
        while (w.window_end < last) {
            if (scan_stopped(db)) return false;
            w.window_end = std::min(w.window_end + step, last);
            if (!(east_of_aircraft(w.window_end) < r)) break;
        }
    }
    // Trim east while the last line of the window is out of range. The line is tested before the
    // end moves back over it: moving first would drop the easternmost line in range on every scan
    // (and keep the end off the last index line, where the antimeridian jump looks for it).
    while (w.window_end > 0 && east_of_aircraft(w.window_end - 1) > r) {
        if (scan_stopped(db)) return false;
        --w.window_end;
    }
    return true;
}

// Only the first SCAN_CANDIDATES_MAX - 1 candidates count: later ones are dropped (they would
// land on the last slot, which sampling never reaches).
void add_candidate(scan_candidates& candidates, std::size_t line) {
    if (candidates.count + 1 < SCAN_CANDIDATES_MAX) candidates.lines[candidates.count++] = line;
}

// Sorts the window's lines within r of the aircraft's latitude into candidates, and fills the
// staging tuned station from the vor.dat line that carries the NAV1 identifier. Returns false
// when the scan was stopped.
bool collect_candidates(nav_db& db, double lat, double r) {
    const scan_window& w = db.window;
    for (std::size_t i = w.window_first; i < w.window_end;) {
        // The window's lines block by block: one look-up per block.
        scan_index_line* read = index_line(db, i); // a line of the window: there is one
        const std::size_t block_end =
            std::min(w.window_end, (i / SCAN_BLOCK_LINES + 1) * SCAN_BLOCK_LINES);
        for (; i < block_end; ++i, ++read) {
            if (scan_stopped(db)) return false;
            double y = scan_latitude(db, *read, i);
            if (!(std::fabs(y - lat) * NM_PER_DEGREE_LATITUDE < r)) continue;
            read_station(db, *read, i);
            if (read->list < 0) continue;
            const list_slot list = static_cast<list_slot>(read->list);
            if (list == LIST_VOR &&
                std::memcmp(read->identifier, db.snapshot.nav1_ident, IDENTIFIER.width) == 0) {
                db.staging.tuned_station = {static_cast<float>(y),
                                            static_cast<float>(scan_longitude(db, i)), read->line,
                                            read->kind, 1};
                continue;
            }
            add_candidate(db.candidates[list], i);
        }
    }
    return true;
}

// Takes every stride-th candidate, at most STATION_LIST_MAX, into the staging list. ILS
// localizers leave the VOR list from ILS_HIDDEN_FROM_RANGE up: the next sample takes their place.
void sample_candidates(nav_db& db, int list) {
    const scan_candidates& candidates = db.candidates[list];
    station_list& out = list_of(db.staging, list);
    int stride = candidates.count / STATION_LIST_MAX + 1;
    int written = 0;
    for (int j = 0, taken = 0; j < candidates.count && taken < STATION_LIST_MAX;
         j += stride, ++taken) {
        const std::size_t i = candidates.lines[j];
        const scan_index_line& read = *index_line(db, i); // a candidate: its station is read
        station_entry& entry = out.entries[written];
        entry = {static_cast<float>(read.latitude), static_cast<float>(scan_longitude(db, i)),
                 read.line, read.kind, 1};
        if (list == LIST_VOR && entry.kind == KIND_ILS &&
            db.snapshot.nd_range >= ILS_HIDDEN_FROM_RANGE) {
            entry.valid = 0;
            continue;
        }
        ++written;
    }
}

void publish(nav_db& db, double k) {
    platform::lock_enter(db.nd_lock);
    db.published = db.staging;
    db.nm_per_deg_lon = k;
    db.scan_busy.store(0);
    db.scan_published.store(1);
    platform::lock_leave(db.nd_lock);
}

void scan_thread_main(void* argument) {
    station_scan(*static_cast<nav_db*>(argument));
}

int slot_of_bit(nav_file_bit file) {
    for (int slot = 0; slot < FILE_COUNT; ++slot)
        if (file_bit(slot) == file) return slot;
    return -1;
}

} // namespace

// -------------------------------------------------------------------------------------------------

void nav_db_open(nav_db& db) {
    for (nav_file_view& file : db.files)
        file = {};
    platform::file_handle* handles[FILE_COUNT] = {};
    platform::file_mapping* mappings[FILE_COUNT] = {};
    db.nav_db_error = open_files(handles);
    if (db.nav_db_error == 0) db.nav_db_error = create_mappings(handles, mappings);
    if (db.nav_db_error == 0) db.nav_db_error = map_views(db, mappings);
    if (db.nav_db_error == 0) db.nav_db_error = measure_lines(db);
    if (db.nav_db_error == 0) db.nav_db_error = check_index(db);
    for (int slot = 0; slot < FILE_COUNT; ++slot) {
        platform::file_mapping_close(mappings[slot]);
        platform::file_close(handles[slot]);
    }
    // The last index line, where the window's cursors stop.
    db.index_last = db.files[IDX].line_count > 0 ? db.files[IDX].line_count - 1 : 0;
    db.window = {};
    db.index_blocks.clear();
    db.published = {};
    db.nm_per_deg_lon = 0;
    db.scan_busy.store(0);
    db.scan_published.store(0);
    db.scan_stop.store(false);
    db.scan_request = 0;
    db.scan_thread = nullptr;
    db.nd_lock = platform::lock_create();
}

void nav_db_request_scan(nav_db& db, int priority) {
    db.scan_request = priority;
}

bool nav_db_poll(nav_db& db, const scan_snapshot& now) {
    if (db.scan_request == 0 || db.nav_db_error != 0) return false;
    if (db.scan_thread != nullptr) {
        if (platform::thread_running(db.scan_thread)) return false;
        platform::thread_join(db.scan_thread);
        db.scan_thread = nullptr;
    }
    db.snapshot = now;
    db.scan_busy.store(1);
    // Lowered from its start (made suspended, lowered, resumed), unless it is the first request.
    db.scan_thread =
        platform::thread_start(scan_thread_main, &db,
                               db.scan_request == 2 ? platform::thread_priority::normal
                                                    : platform::thread_priority::lowest);
    db.scan_request = 0;
    return true;
}

bool nav_db_take_redraw(nav_db& db) {
    return db.scan_published.exchange(0) != 0;
}

void nav_db_wait(nav_db& db) {
    platform::thread_join(db.scan_thread);
    db.scan_thread = nullptr;
}

void nav_db_lock(nav_db& db) {
    if (db.nd_lock) platform::lock_enter(db.nd_lock);
}

void nav_db_unlock(nav_db& db) {
    if (db.nd_lock) platform::lock_leave(db.nd_lock);
}

void nav_db_close(nav_db& db) {
    if (db.scan_thread != nullptr) {
        db.scan_stop.store(true);
        platform::thread_join(db.scan_thread);
        db.scan_thread = nullptr;
    }
    for (nav_file_view& file : db.files) {
        platform::file_view_unmap(file.view);
        file = {};
    }
    db.index_blocks.clear();
    db.index_blocks.shrink_to_fit();
    platform::lock_delete(db.nd_lock);
    db.nd_lock = nullptr;
}

void station_scan(nav_db& db) {
    const scan_snapshot& s = db.snapshot;
    double lat = s.latitude_token * LATITUDE_DEGREES_PER_UNIT;
    double lon = s.longitude_token * LONGITUDE_DEGREES_PER_UNIT;
    if (lon >= 180) lon -= 360;

    // Windows never wrap across the 180th meridian: they jump to the other end of the index.
    scan_window& w = db.window;
    if (w.window_end == db.index_last && lon < -170) w.window_first = w.window_end = 0;
    if (w.window_first == 0 && lon > 170) w.window_first = w.window_end = db.index_last;

    // The first scan moves 10 lines at a time from the western end.
    std::size_t step = w.window_first == 0 && w.window_end == 0 ? 10 : 1;
    double k = std::cos(lat * PI / 180) * (PI / 180) * EARTH_RADIUS_NM;
    double r = s.nd_range * SCAN_RANGE_FACTOR;
    if (!move_window(db, lon, k, r, step)) return;

    for (scan_candidates& candidates : db.candidates)
        candidates.count = 0;
    db.staging = {};
    if (!collect_candidates(db, lat, r)) return;
    for (int list = 0; list < LIST_COUNT; ++list)
        sample_candidates(db, list);
    publish(db, k);
}

void nav_db_identifier(const nav_db& db, nav_file_bit file, std::int32_t line, char out[5]) {
    int slot = slot_of_bit(file);
    if (slot < 0) {
        std::memset(out, 0, IDENTIFIER.width);
        return;
    }
    text_field(db.files[slot], checked_line(db.files[slot], line), IDENTIFIER, out);
}

std::int32_t nav_db_localizer_course(const nav_db& db, std::int32_t line) {
    return whole_field(db.files[VOR], checked_line(db.files[VOR], line), LOCALIZER_COURSE);
}

void nav_db_runway_designators(const nav_db& db, std::int32_t line, char first[3], char second[3]) {
    std::size_t n = checked_line(db.files[APT], line);
    text_field(db.files[APT], n, RUNWAY_FIRST_END, first);
    text_field(db.files[APT], n, RUNWAY_SECOND_END, second);
}

std::int32_t nav_db_runway_heading(const nav_db& db, std::int32_t line) {
    return whole_field(db.files[APT], checked_line(db.files[APT], line), RUNWAY_HEADING);
}

std::int32_t nav_db_runway_length(const nav_db& db, std::int32_t line) {
    return whole_field(db.files[APT], checked_line(db.files[APT], line), RUNWAY_LENGTH);
}
