// Opening and validating the five files, and reading fields where they lie.
#include "fixture.h"

#include "platform/path.h"

#include <gtest/gtest.h>

namespace navdb_test {
namespace {

// Checks how a set of five data files is opened, which status a bad set leaves behind, and what
// the field readers return inside and outside the lines. A test writes its files into a temporary
// folder, opens them, then reads the status, the measured layout or single fields from the nav_db.
// The files have to be in place before the open. The index needs as many lines as the other four
// files have data lines together, or the open ends in 500.
class NavDbOpen : public folder_test {
protected:
    std::int32_t open() {
        nav_db_open(db);
        return db.nav_db_error;
    }
};

// 34-byte lines throughout: five data lines in each station file, an index line for each.
std::string station_line(int n) {
    return fixed_line(34, {{0, zero_filled("ST" + std::to_string(n))}});
}
std::string station_line_crlf(int n) {
    return fixed_line(35, {{0, zero_filled("ST" + std::to_string(n))}}, "\r\n");
}
std::string index_of_five(int n) {
    return index_line(n, 0, "NVAI"[n / 5], n % 5);
}

void five_of_each(const temp_folder& f, int index_lines = 20) {
    f.write("NavData/idx.dat", lines_file(34, index_lines, index_of_five));
    for (const char* name : {"ndb", "vor", "apt", "int"})
        f.write(std::string("NavData/") + name + ".dat", lines_file(34, 5, station_line));
}

struct open_case {
    const char* what;
    void (*prepare)(const temp_folder& f);
    std::int32_t status;
};

// Below 500 a status is a hundred for the step that failed plus a number per file concerned: 1
// idx, 2 ndb, 4 vor, 8 apt, 16 int. Thus 124 is 100 + 8 + 16, two files that did not open, 216 is
// a failed mapping of int.dat, and 410 is 400 + 2 + 8, uneven lines in two files. 500 names no
// file: the index does not fit the station files.
const open_case open_cases[] = {
    {"five files of 34-byte lines", [](const temp_folder& f) { five_of_each(f); }, 0},
    {"an index of 19 lines", [](const temp_folder& f) { five_of_each(f, 19); }, 500},
    {"an index of 21 lines", [](const temp_folder& f) { five_of_each(f, 21); }, 500},
    {"one ndb.dat line a byte short",
     [](const temp_folder& f) {
         five_of_each(f);
         std::string ndb = lines_file(34, 5, station_line);
         // Offset 102 is the first byte of the third data line, which shrinks to 33 bytes while
         // its neighbours keep 34.
         ndb.erase(34 * 3, 1);
         f.write("NavData/ndb.dat", ndb);
     },
     402},
    {"short lines in ndb.dat and apt.dat",
     [](const temp_folder& f) {
         five_of_each(f);
         // A two-byte sixth line in both files shows that checking goes on after the first bad
         // file.
         f.write("NavData/ndb.dat", lines_file(34, 5, station_line) + "x\n");
         f.write("NavData/apt.dat", lines_file(34, 5, station_line) + "x\n");
     },
     410},
    {"apt.dat and int.dat missing",
     [](const temp_folder& f) {
         five_of_each(f);
         f.remove("NavData/apt.dat");
         f.remove("NavData/int.dat");
     },
     124},
    {"vor.dat and int.dat missing",
     [](const temp_folder& f) {
         five_of_each(f);
         f.remove("NavData/vor.dat");
         f.remove("NavData/int.dat");
     },
     120},
    {"no NavData folder", [](const temp_folder&) {}, 131},
    {"a folder where vor.dat should be",
     [](const temp_folder& f) {
         five_of_each(f);
         f.remove("NavData/vor.dat");
         f.write("NavData/vor.dat/inside", "x");
     },
     104},
    {"an empty int.dat cannot be mapped",
     [](const temp_folder& f) {
         // Fifteen index lines suit the other three files, so the empty file is the one thing
         // wrong. It opens, but zero bytes cannot be mapped, hence 216 and not 116.
         five_of_each(f, 15);
         f.write("NavData/int.dat", "");
     },
     216},
    {"an index with only its header",
     [](const temp_folder& f) {
         five_of_each(f);
         f.write("NavData/idx.dat", lines_file(34, 0, index_of_five));
     },
     500},
    {"every file only a header",
     [](const temp_folder& f) {
         // The totals agree here, 0 index lines for 0 data lines, and the status is still 500: an
         // index without data lines is refused in itself.
         for (const char* name : {"idx", "ndb", "vor", "apt", "int"})
             f.write(std::string("NavData/") + name + ".dat", "header\n");
     },
     500},
    {"int.dat only a header, the index one line per other station",
     [](const temp_folder& f) {
         five_of_each(f, 15);
         f.write("NavData/int.dat", "header of another length\n");
     },
     0},
    {"int.dat a header without a line feed",
     [](const temp_folder& f) {
         five_of_each(f, 15);
         f.write("NavData/int.dat", "header");
     },
     0},
    {"int.dat one data line without a line feed",
     [](const temp_folder& f) {
         five_of_each(f, 16);
         // The unterminated text counts as one data line, matched by the sixteenth index line. In
         // the next case the same ending fails, because 33 bytes disagree with the 34 of the other
         // lines.
         f.write("NavData/int.dat", "header\nST0 and the rest of the file");
     },
     0},
    {"ndb.dat's last line without a line feed",
     [](const temp_folder& f) {
         five_of_each(f);
         std::string ndb = lines_file(34, 5, station_line);
         ndb.pop_back();
         f.write("NavData/ndb.dat", ndb);
     },
     402},
    {"CR LF line ends",
     [](const temp_folder& f) {
         five_of_each(f);
         f.write("NavData/vor.dat", lines_file(35, 5, station_line_crlf));
     },
     0},
    {"CR LF line ends in one line only",
     [](const temp_folder& f) {
         five_of_each(f);
         std::string vor = lines_file(34, 5, station_line);
         vor.replace(34 * 2 + 33, 1, "\r\n");
         f.write("NavData/vor.dat", vor);
     },
     404},
};

TEST_F(NavDbOpen, StatusOfEachKindOfFileSet) {
    for (const open_case& c : open_cases) {
        SCOPED_TRACE(c.what);
        // A folder per case keeps one case's files from reaching the next, and the base path has
        // to point there before the open.
        temp_folder case_folder;
        platform::path_set_base(case_folder.path());
        c.prepare(case_folder);
        nav_db case_db;
        nav_db_open(case_db);
        EXPECT_EQ(case_db.nav_db_error, c.status);
        // The published lists start empty whatever the outcome.
        EXPECT_EQ(case_db.published.vor.entries[0].valid, 0);
        EXPECT_EQ(case_db.published.tuned_station.valid, 0);
        nav_db_close(case_db);
    }
}

TEST_F(NavDbOpen, MeasuresEveryFile) {
    five_of_each(folder, 15);
    folder.write("NavData/int.dat", "header\n");
    folder.write("NavData/vor.dat", lines_file(35, 5, station_line_crlf));
    ASSERT_EQ(open(), 0);
    const nav_file_view& idx = db.files[0];
    EXPECT_EQ(idx.first_line, 34u);
    EXPECT_EQ(idx.line_length, 34u);
    EXPECT_EQ(idx.line_count, 15u);
    EXPECT_EQ(db.index_last, 14u);
    EXPECT_EQ(db.files[2].line_length, 35u);
    EXPECT_EQ(db.files[2].line_count, 5u);
    // Six letters and a line feed put the data at byte 7; as nothing follows, length and count
    // stay 0.
    EXPECT_EQ(db.files[4].first_line, 7u);
    EXPECT_EQ(db.files[4].line_length, 0u);
    EXPECT_EQ(db.files[4].line_count, 0u);
    EXPECT_EQ(db.window.window_first, 0u);
    EXPECT_EQ(db.window.window_end, 0u);
}

TEST_F(NavDbOpen, ErrorStopsScans) {
    five_of_each(folder, 19);
    ASSERT_EQ(open(), 500);
    nav_db_request_scan(db, 2);
    EXPECT_FALSE(nav_db_poll(db, snapshot_at(0, 0, 40)));
    EXPECT_EQ(db.scan_thread, nullptr);
    EXPECT_EQ(db.scan_busy.load(), 0);
}

TEST_F(NavDbOpen, ReadsFieldsWhereTheyLie) {
    std::vector<station> stations = {
        {.file = 'V', .lon = 1, .lat = 1, .ident = "ILX", .vor_kind = 'I', .course = 274},
        {.file = 'V', .lon = 2, .lat = 1, .ident = "ABCDE"},
        {.file = 'A',
         .lon = 3,
         .lat = 1,
         .ident = "LFPG",
         .first_end = "08L",
         .second_end = "26R",
         .heading = 85,
         .length = 2480},
        {.file = 'A', .lon = 3, .lat = 1, .ident = "EGLL", .first_end = "9", .second_end = "27"},
        {.file = 'N', .lon = 4, .lat = 1, .ident = "N"},
        {.file = 'I', .lon = 5, .lat = 1, .ident = "ROKIT"},
    };
    write_database(folder, stations);
    ASSERT_EQ(open(), 0);

    EXPECT_EQ(identifier(db, NAV_FILE_VOR, 0), "ILX");
    EXPECT_EQ(identifier(db, NAV_FILE_VOR, 1), "ABCDE");
    EXPECT_EQ(nav_db_localizer_course(db, 0), 274);
    EXPECT_EQ(identifier(db, NAV_FILE_APT, 0), "LFPG");
    // A designator fills three characters without a closing zero, so the checks build strings of
    // explicit length. Shorter ones are padded with zero bytes.
    char first[3], second[3];
    nav_db_runway_designators(db, 0, first, second);
    EXPECT_EQ(std::string(first, 3), "08L");
    EXPECT_EQ(std::string(second, 3), "26R");
    EXPECT_EQ(nav_db_runway_heading(db, 0), 85);
    EXPECT_EQ(nav_db_runway_length(db, 0), 2480);
    nav_db_runway_designators(db, 1, first, second);
    EXPECT_EQ(std::string(first, 3), std::string("9\0\0", 3));
    EXPECT_EQ(std::string(second, 3), std::string("27\0", 3));
    EXPECT_EQ(identifier(db, NAV_FILE_NDB, 0), "N");
    EXPECT_EQ(identifier(db, NAV_FILE_INT, 0), "ROKIT");
}

// Leading blanks and a sign are accepted, and reading ends at the first character that is no
// digit: 12.75 gives 12 and 0007x gives 7.
TEST_F(NavDbOpen, NumbersStopAtTheirLastColumnAndAtOtherCharacters) {
    // Runway heading at columns 42-44 and length at 87-91, with neighbours pressed against them.
    struct number_case {
        const char* heading_text; // written from column 42 on
        const char* length_text;  // written from column 87 on
        std::int32_t heading, length;
    } cases[] = {
        {"1234", "12345", 123, 12345},                         // the field ends at its last column
        {" -7", "   +9", -7, 9},       {"abc", "     ", 0, 0}, // no digits read 0
        {"4x5", "12.75", 4, 12},       {"  0", "0007x", 0, 7},
    };
    std::string apt = fixed_line(APT_LINE, {{0, "header"}});
    for (const number_case& c : cases)
        apt += fixed_line(APT_LINE,
                          {{0, zero_filled("RWY")}, {42, c.heading_text}, {87, c.length_text}});
    folder.write("NavData/apt.dat", apt);
    std::string idx = fixed_line(INDEX_LINE, {{0, "header"}});
    // Five index lines match the five data lines of apt.dat, the other files having none; without
    // them the open would fail.
    for (int n = 0; n < 5; ++n)
        idx += index_line(n, 0, 'A', n);
    folder.write("NavData/idx.dat", idx);
    for (const char* name : {"ndb", "vor", "int"})
        folder.write(std::string("NavData/") + name + ".dat", "header\n");
    ASSERT_EQ(open(), 0);
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(cases[n].heading_text);
        EXPECT_EQ(nav_db_runway_heading(db, n), cases[n].heading);
        EXPECT_EQ(nav_db_runway_length(db, n), cases[n].length);
    }
}

TEST_F(NavDbOpen, LinesOutsideTheFileAndColumnsPastTheLineReadZero) {
    five_of_each(folder); // 34-byte lines: the localizer course and runway length lie past them
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(identifier(db, NAV_FILE_VOR, 4), "ST4");
    for (std::int32_t line : {5, -1, 1 << 30}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(identifier(db, NAV_FILE_VOR, line), "");
        EXPECT_EQ(nav_db_runway_heading(db, line), 0);
    }
    EXPECT_EQ(nav_db_localizer_course(db, 0), 0);
    EXPECT_EQ(nav_db_runway_length(db, 0), 0);
    char first[3], second[3];
    // The first designator begins at column 33, which is the last byte of a 34-byte line.
    nav_db_runway_designators(db, 0, first, second);
    EXPECT_EQ(std::string(first, 3), std::string("\n\0\0", 3)); // the line feed, then past the line
}

} // namespace
} // namespace navdb_test
