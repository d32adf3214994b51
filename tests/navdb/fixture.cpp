/*
 * Builds exact NavData folders on disk and drives scans over them. Stations pass through data_line
 * and index_line, which place text at fixed columns with fixed_line, and write_database stores the
 * results in a temp_folder. The tests then open a nav_db on that folder, run_scan carries one
 * snapshot through request, start, wait and publication, and listed and identifier turn the
 * published entries back into names. folder_test points the platform's base path at its folder
 * before each test, so database names resolve there, and closes the database before the folder is
 * deleted.
 */
#include "fixture.h"

#include "platform/path.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace navdb_test {

temp_folder::temp_folder() {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string
    // and holds the real name afterwards.
    std::string pattern = (fs::temp_directory_path() / "navdb-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

temp_folder::~temp_folder() {
    // The error_code overload keeps a failed deletion from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void temp_folder::write(const std::string& relative, const std::string& content) const {
    fs::path file = fs::path(path_) / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

void temp_folder::remove(const std::string& relative) const {
    fs::remove(fs::path(path_) / relative);
}

std::string fixed_line(std::size_t length,
                       std::initializer_list<std::pair<std::size_t, std::string>> fields,
                       const std::string& line_end) {
    // The line end counts towards the length: 34 with "\n" gives 33 blanks, so the last usable
    // column is 32.
    std::string line(length - line_end.size(), ' ');
    for (const auto& [column, text] : fields) {
        if (column + text.size() > line.size()) ADD_FAILURE() << "field past the line: " << text;
        // Replacing as many characters as the text holds keeps the line's length, so later columns
        // do not shift.
        line.replace(column, text.size(), text);
    }
    return line + line_end;
}

std::string lines_file(std::size_t length, int count, std::string (*make)(int n)) {
    // The header ends in a plain line feed even when make() returns CR LF lines.
    std::string text = fixed_line(length, {{0, "header"}});
    for (int n = 0; n < count; ++n)
        text += make(n);
    return text;
}

std::string index_line(double lon, double lat, char kind, int line) {
    char lon_text[32], lat_text[32], line_text[16];
    // Six decimals are all the index keeps of a coordinate. The widths put longitude in columns
    // 0-11, latitude in 12-21 and the line number in 27-31.
    std::snprintf(lon_text, sizeof lon_text, "%12.6f", lon);
    std::snprintf(lat_text, sizeof lat_text, "%10.6f", lat);
    std::snprintf(line_text, sizeof line_text, "%5d", line);
    return fixed_line(INDEX_LINE,
                      {{0, lon_text}, {12, lat_text}, {24, std::string(1, kind)}, {27, line_text}});
}

std::string zero_filled(const std::string& text, std::size_t width) {
    // "GH" becomes GH and three zero bytes at width 5, while "ABCDE" fills the field and has no
    // zero byte.
    std::string field = text.substr(0, width);
    field.resize(width, '\0');
    return field;
}

namespace {

std::string number(const char* format, int value) {
    char text[16];
    // The format sets a minimum width: "%3d" turns 85 into " 85", right-aligned in its field.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string data_line(const station& s) {
    std::string ident = zero_filled(s.ident, 5);
    switch (s.file) {
    case 'V':
        return fixed_line(
            VOR_LINE,
            {{0, ident}, {33, std::string(1, s.vor_kind)}, {58, number("%3d", s.course)}});
    case 'A':
        return fixed_line(APT_LINE, {{0, ident},
                                     {33, zero_filled(s.first_end, 3)},
                                     {37, zero_filled(s.second_end, 3)},
                                     {42, number("%3d", s.heading)},
                                     {87, number("%5d", s.length)}});
    default:
        return fixed_line(s.file == 'N' ? NDB_LINE : INT_LINE, {{0, ident}});
    }
}

} // namespace

void write_database(const temp_folder& folder, const std::vector<station>& stations) {
    struct file_text {
        char letter;
        const char* name;
        std::size_t length;
        std::string text;
        int lines = 0;
    } files[] = {{'N', "NavData/ndb.dat", NDB_LINE, {}},
                 {'V', "NavData/vor.dat", VOR_LINE, {}},
                 {'A', "NavData/apt.dat", APT_LINE, {}},
                 {'I', "NavData/int.dat", INT_LINE, {}}};
    struct index_entry {
        double lon, lat;
        char letter;
        int line;
    };
    std::vector<index_entry> index;
    for (file_text& f : files)
        f.text = fixed_line(f.length, {{0, "header"}});
    for (const station& s : stations) {
        for (file_text& f : files) {
            if (f.letter != s.file) continue;
            f.text += data_line(s);
            // Lines are numbered from 0 within their own file, header not counted. One index line
            // per data line keeps the totals equal, which opening the database demands.
            index.push_back({s.lon, s.lat, s.file, f.lines++});
        }
    }
    // A stable sort keeps stations of equal longitude in the order given, so tests can predict the
    // index.
    std::stable_sort(index.begin(), index.end(),
                     [](const index_entry& a, const index_entry& b) { return a.lon < b.lon; });
    std::string idx = fixed_line(INDEX_LINE, {{0, "header"}});
    for (const index_entry& e : index)
        idx += index_line(e.lon, e.lat, e.letter, e.line);
    folder.write("NavData/idx.dat", idx);
    for (const file_text& f : files)
        folder.write(f.name, f.text);
}

scan_snapshot snapshot_at(double lat, double lon, int range, const std::string& nav1) {
    scan_snapshot s;
    s.latitude_token = lat / 8.998425275576774e-6;
    // Western longitudes are moved into 0 to 360 before scaling: -179.95 becomes 180.05.
    s.longitude_token = (lon < 0 ? lon + 360 : lon) / 1.2789770768341246e-12;
    s.nd_range = range;
    for (std::size_t i = 0; i < 5 && i < nav1.size(); ++i)
        s.nav1_ident[i] = nav1[i];
    return s;
}

void run_scan(nav_db& db, const scan_snapshot& at) {
    nav_db_request_scan(db, 2);
    // A failed assertion returns from this helper only; the calling test goes on with its next
    // statement.
    ASSERT_TRUE(nav_db_poll(db, at));
    nav_db_wait(db);
    ASSERT_TRUE(nav_db_take_redraw(db)) << "the scan did not publish";
}

void scan_twice(nav_db& db, const scan_snapshot& at) {
    run_scan(db, at);
    run_scan(db, at);
}

std::vector<station_entry> listed(const station_list& list) {
    std::vector<station_entry> entries;
    for (const station_entry& e : list.entries) {
        if (e.valid == 0) break;
        entries.push_back(e);
    }
    return entries;
}

std::string identifier(const nav_db& db, nav_file_bit file, std::int32_t line) {
    char ident[5];
    nav_db_identifier(db, file, line, ident);
    // The five bytes carry no terminator when the identifier fills them; find then returns the end
    // and all five are kept.
    return std::string(ident, std::find(ident, ident + 5, '\0'));
}

std::vector<std::string> listed_identifiers(const nav_db& db, const station_list& list,
                                            nav_file_bit file) {
    std::vector<std::string> idents;
    for (const station_entry& e : listed(list))
        idents.push_back(identifier(db, file, e.line));
    return idents;
}

void folder_test::SetUp() {
    platform::path_set_base(folder.path());
}

void folder_test::TearDown() {
    // This runs before the folder member is destroyed, so the files are released before they are
    // deleted.
    nav_db_close(db);
    platform::path_set_base("");
}

} // namespace navdb_test
