// Small exact navigation databases written by the tests, and helpers to scan them.
#pragma once

#include "navdb/nav_db.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace navdb_test {

// A folder of its own under the system's temporary folder, removed with everything in it.
class temp_folder {
public:
    temp_folder();
    ~temp_folder();
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;

    const std::string& path() const { return path_; }
    // Writes a file at a path relative to the folder ("NavData/idx.dat"), making its folders.
    void write(const std::string& relative, const std::string& content) const;
    void remove(const std::string& relative) const;

private:
    std::string path_;
};

// A data line: `length` bytes counting the line end, blanks except the given fields (column,
// text) and the line end itself.
std::string fixed_line(std::size_t length,
                       std::initializer_list<std::pair<std::size_t, std::string>> fields,
                       const std::string& line_end = "\n");
// `count` lines, each made by `make(n)`, after a header line as long as a data line.
std::string lines_file(std::size_t length, int count, std::string (*make)(int n));

std::string index_line(double lon, double lat, char kind, int line);
// Text cut or followed by zero bytes to the width, as identifiers are written.
std::string zero_filled(const std::string& text, std::size_t width = 5);

// A station of a fixture database. `file` is the index letter: 'V', 'N', 'A' or 'I'.
struct station {
    char file;
    double lon, lat;
    std::string ident;
    char vor_kind = 'V';               // column 33 of a vor.dat line
    int course = 0;                    // localizer course of a vor.dat line
    std::string first_end, second_end; // runway end designators
    int heading = 0, length = 0;       // runway heading and length
};

constexpr std::size_t INDEX_LINE = 34, VOR_LINE = 64, NDB_LINE = 34, APT_LINE = 93, INT_LINE = 34;

// Writes NavData/ with the five files for these stations: each file's lines in the order given,
// the index sorted by longitude.
void write_database(const temp_folder& folder, const std::vector<station>& stations);

// The variables a scan starts from, in the host's units (longitude east 0 to 360 degrees).
scan_snapshot snapshot_at(double lat, double lon, int range, const std::string& nav1 = "");

// Requests a scan at normal priority, starts it and waits until it has published.
void run_scan(nav_db& db, const scan_snapshot& at);
// The first scan steps ten lines at a time from the western end and may step past the stations
// at the window's western edge; the second settles the window line by line, as the display's
// next scan would.
void scan_twice(nav_db& db, const scan_snapshot& at);

// The entries a reader sees: up to the first one not in use.
std::vector<station_entry> listed(const station_list& list);
// An identifier up to its first zero byte.
std::string identifier(const nav_db& db, nav_file_bit file, std::int32_t line);
std::vector<std::string> listed_identifiers(const nav_db& db, const station_list& list,
                                            nav_file_bit file);

// A test with a folder of its own as the host folder, and a database closed at its end.
class folder_test : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    temp_folder folder;
    nav_db db;
};

} // namespace navdb_test
