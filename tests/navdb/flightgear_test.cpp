// The navdata builder on FlightGear's navigation files: small NAV 810 and FIX 600 fixtures with
// every record kind it reads (plain and gzip-compressed), malformed lines and files cut short;
// and, where FlightGear's data is installed, the world's files.
#include "fixture.h"

#include "builder.h"
#include "flightgear.h"

#include "navdb/nav_format.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace navdb_test {
namespace {

// Feeds fixture files to the FlightGear builder, checks the lines it writes field by field, and
// separates the bad input that costs one line from the bad input that stops the build.
// FlightGearBuild only lays out the sources in its SetUp, so a test can alter them before it calls
// build(), which writes to the same NavData folder each time. The tests read the output back
// through lines_by_ident and field, which undo the fixed-width layout. The last test applies the
// same helpers to the installed world data and is skipped where there is none.
const std::string FIXTURES = NAVDB_FIXTURE_DIR "/flightgear";
// Holds a data row as well as the column names: runway 09/27 of XTST on the equator, the one
// runway that the tests expect in runway_lines.
const char* const RUNWAYS_HEADER =
    "\"id\",\"airport_ref\",\"airport_ident\",\"length_ft\",\"width_ft\",\"surface\",\"lighted\","
    "\"closed\",\"le_ident\",\"le_latitude_deg\",\"le_longitude_deg\",\"le_elevation_ft\","
    "\"le_heading_degT\",\"le_displaced_threshold_ft\",\"he_ident\",\"he_latitude_deg\","
    "\"he_longitude_deg\",\"he_elevation_ft\",\"he_heading_degT\",\"he_displaced_threshold_ft\"\n"
    "1,1,\"XTST\",6000,150,\"ASP\",1,0,\"09\",0,-0.0167,,90,,\"27\",0,0.0,,270,\n";

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns void because the ASSERT macros leave a function with a plain return. The file is
// complete only after gzclose, which writes out what zlib still holds.
void write_gzip(const std::string& path, const std::string& text) {
    gzFile out = gzopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(gzwrite(out, text.data(), static_cast<unsigned>(text.size())),
              static_cast<int>(text.size()));
    gzclose(out);
}

// A field of a fixed-width line, up to its first zero byte, without the blanks around it.
std::string field(const std::string& line, nav_field f) {
    // Takes off both kinds of padding, the zero bytes after identifiers and the blanks around
    // other values: "NB" followed by zeros gives "NB", and " 113000" gives "113000". A field of
    // blanks alone gives "", which the tests take as "not written".
    std::string text = line.substr(f.column, f.width);
    text = text.substr(0, text.find('\0'));
    std::size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// The data lines of a built file by identifier.
std::map<std::string, std::string> lines_by_ident(const std::string& file) {
    std::map<std::string, std::string> lines;
    std::size_t start = file.find('\n') + 1;
    // The length is measured on the first data line, because the header is free to have another
    // length. The file must therefore hold at least one data line.
    std::size_t length = file.find('\n', start) + 1 - start;
    // An unfinished line at the end is not taken. A repeated identifier replaces the earlier line,
    // so a map of the expected size also shows that the identifiers differ.
    for (std::size_t at = start; at + length <= file.size(); at += length)
        lines[field(file.substr(at, length), nav_station::IDENTIFIER)] = file.substr(at, length);
    return lines;
}

class FlightGearBuild : public folder_test {
protected:
    void SetUp() override {
        folder_test::SetUp();
        folder.write("ourairports/runways.csv", RUNWAYS_HEADER);
        folder.write("fg/nav.dat", read_file(FIXTURES + "/nav.dat"));
        folder.write("fg/fix.dat", read_file(FIXTURES + "/fix.dat"));
    }
    bool build(const std::string& source = "fg") {
        // Clears what an earlier build left, since some tests build several times and look at the
        // refusals or the error of the latest build alone.
        report = {};
        error.clear();
        return navdata::build_flightgear_database(folder.path() + "/" + source,
                                                  folder.path() + "/ourairports",
                                                  folder.path() + "/NavData", &report, &error);
    }
    std::string file(const char* name) const {
        return read_file(folder.path() + "/NavData/" + name);
    }

    navdata::build_report report;
    std::string error;
};

TEST_F(FlightGearBuild, EveryRecordKindOnItsLine) {
    ASSERT_TRUE(build()) << error;
    EXPECT_TRUE(report.refused.empty());
    EXPECT_EQ(report.vor_lines, 7u); // PLN VDM VTC, the localizers ITST ILOC, the DMEs ORP TCN
    EXPECT_EQ(report.ndb_lines, 1u); // NB
    EXPECT_EQ(report.navaids_left_out,
              3u); // an identifier too long, a glideslope of no localizer, VDM's second DME
    EXPECT_EQ(report.intersection_lines, 2u);
    EXPECT_EQ(report.intersections_left_out, 1u); // 5040N, a grid point
    EXPECT_EQ(report.runway_lines, 1u);

    auto vor = lines_by_ident(file("vor.dat"));
    ASSERT_EQ(vor.size(), 7u);
    using namespace nav_station;
    // The DME flag has three states: Y or N for a VOR or localizer, and blank for kind D, which is
    // a DME itself. The declination is blank for everything but the VORs.
    const struct {
        const char* ident;
        const char* kind;
        const char* frequency;
        const char* declination;
        const char* has_dme;
        const char* range;
    } stations[] = {
        {"PLN", "V", "113000", "2.000", "N", "40"},  {"VDM", "V", "114000", "-1.500", "Y", "130"},
        {"VTC", "V", "115000", "0.500", "Y", "130"}, {"ITST", "I", "110300", "", "Y", "18"},
        {"ILOC", "I", "109500", "", "N", "18"},      {"ORP", "D", "116000", "", "", "40"},
        {"TCN", "D", "113500", "", "", "130"},
    };
    for (const auto& s : stations) {
        SCOPED_TRACE(s.ident);
        // Must stop the test before the lookup below: operator[] would add an empty line for a
        // missing identifier, and field() would throw on reading a column beyond its end.
        ASSERT_EQ(vor.count(s.ident), 1u);
        const std::string& line = vor[s.ident];
        EXPECT_EQ(line.size(), NAV_STATION_FULL_LINE_LENGTH);
        EXPECT_EQ(field(line, KIND), s.kind);
        EXPECT_EQ(field(line, FREQUENCY), s.frequency);
        EXPECT_EQ(field(line, DECLINATION), s.declination);
        EXPECT_EQ(field(line, HAS_DME), s.has_dme);
        EXPECT_EQ(field(line, RANGE), s.range);
    }
    const std::string& vdm = vor["VDM"]; // the DME's own position and elevation
    EXPECT_EQ(field(vdm, DME_LATITUDE), "1.0010000000");
    EXPECT_EQ(field(vdm, DME_ELEVATION), "310");
    EXPECT_EQ(field(vdm, NAME), "VEEDEEM VOR-DME");

    const std::string& ils = vor["ITST"];
    EXPECT_EQ(field(ils, NAME), "XTST 09 ILS-cat-I");
    // The course stands twice in the line, here in whole degrees and in TRUE_COURSE with three
    // decimals.
    EXPECT_EQ(field(ils, LOCALIZER_COURSE), "90");
    EXPECT_EQ(field(ils, TRUE_COURSE), "90.000");
    EXPECT_EQ(field(ils, DME_BIAS), "0.200");
    EXPECT_EQ(field(ils, GLIDESLOPE_ANGLE), "3.20");
    EXPECT_EQ(field(ils, GLIDESLOPE_LONGITUDE), "0.0000000000");
    EXPECT_EQ(field(ils, GLIDESLOPE_ELEVATION), "30");
    // Indexed by marker kind, so the order must follow the numbering of the kinds, with one entry
    // for each of the MARKER_KINDS.
    const char* marker_longitudes[] = {"-0.0667000000", "-0.0100000000", "-0.0025000000"};
    for (std::size_t kind = 0; kind < MARKER_KINDS; ++kind)
        EXPECT_EQ(field(ils, marker_field(kind, MARKER_LONGITUDE)), marker_longitudes[kind])
            << kind;
    // A missing glideslope leaves the angle blank instead of zero. The count of the world's
    // glideslopes below relies on this.
    EXPECT_EQ(field(vor["ILOC"], GLIDESLOPE_ANGLE), ""); // a localizer alone
    EXPECT_EQ(field(vor["ILOC"], TRUE_COURSE), "270.000");

    auto ndb = lines_by_ident(file("ndb.dat"));
    ASSERT_EQ(ndb.count("NB"), 1u);
    EXPECT_EQ(field(ndb["NB"], FREQUENCY), "350");
    EXPECT_EQ(field(ndb["NB"], KIND), "N");

    std::string intersections = file("int.dat");
    std::size_t header = intersections.find('\n') + 1;
    // What remains after the header must be exactly two lines, so the grid point has left no blank
    // or partial line behind.
    EXPECT_EQ(intersections.size() - header, 2 * NAV_INTERSECTION_LINE_LENGTH);
    EXPECT_EQ(intersections.substr(header, 6), "ALPHA ");

    // The origin, cycle and licence in the headers.
    for (const char* name : {"vor.dat", "ndb.dat", "int.dat"}) {
        std::string head = file(name).substr(0, file(name).find('\n'));
        EXPECT_NE(head.find("FlightGear"), std::string::npos) << name;
        EXPECT_NE(head.find("data cycle 2099.01"), std::string::npos) << name;
        EXPECT_NE(head.find("GNU GPL 2 or later"), std::string::npos) << name;
    }

    // The display opens it, and lists the localizer at a short range.
    nav_db_open(db);
    ASSERT_EQ(db.nav_db_error, 0);
    scan_twice(db, snapshot_at(0, 0, 20, ""));
    EXPECT_EQ(listed_identifiers(db, db.published.vor, NAV_FILE_VOR),
              std::vector<std::string>{"ITST"});
    EXPECT_EQ(listed_identifiers(db, db.published.intersection, NAV_FILE_INT),
              std::vector<std::string>{"ALPHA"});
}

TEST_F(FlightGearBuild, GzipAndPlainGiveTheSameFiles) {
    ASSERT_TRUE(build()) << error;
    std::map<std::string, std::string> plain;
    // The second build overwrites NavData, so the first result is kept in memory. The comparison
    // takes in the header lines too, which therefore cannot mention the source's path or its
    // compression.
    for (const char* name : {"idx.dat", "vor.dat", "ndb.dat", "apt.dat", "int.dat"})
        plain[name] = file(name);
    std::filesystem::create_directories(folder.path() + "/gz/Navaids"); // FlightGear's layout
    write_gzip(folder.path() + "/gz/Navaids/nav.dat.gz", read_file(FIXTURES + "/nav.dat"));
    write_gzip(folder.path() + "/gz/Navaids/fix.dat.gz", read_file(FIXTURES + "/fix.dat"));
    ASSERT_TRUE(build("gz")) << error;
    for (const auto& [name, text] : plain)
        EXPECT_EQ(file(name.c_str()), text) << name;
}

TEST_F(FlightGearBuild, MalformedLinesAreRefusedWithFileAndLine) {
    // The first line has nine columns because two of the eleven, among them the frequency, are
    // absent. A longitude of -190 is refused here, whereas the builder for the CSV tables turns
    // 190 into -170.
    const struct {
        const char* file;
        const char* line;
        const char* message;
    } cases[] = {
        {"nav.dat", "6  40.75644400  016.94085000   1184        10  300321.163  LIBV 32L GS",
         "record of code 6 has 9 columns, needs 11"},
        {"nav.dat", "3  91.00000000  001.00000000    200 11300  40    2.0 BAD  BAD VOR",
         "no position on the globe"},
        {"nav.dat", "3  1.00000000  001.00000000    2x0 11300  40    2.0 BAD  BAD VOR",
         "elevation, frequency, range or value is not a number"},
        {"nav.dat", "14  1.00000000  001.00000000    200 11300  40    2.0 BAD  BAD FPAP",
         "unknown record code \"14\""},
        {"nav.dat", "2  1.0 1.0 0 350", "record of code 2 has 5 columns, needs 9"},
        {"fix.dat", " 10.000000 -010.000000", "fix has 2 columns, needs 3"},
        {"fix.dat", " 10.000000 -190.000000 WRONG", "no position on the globe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string text = read_file(FIXTURES + "/" + c.file);
        // The bad line goes in just before the closing 99 and so takes over its line number, which
        // is the count of line ends before that point plus one.
        std::size_t end = text.rfind("99\n");
        folder.write(std::string("fg/") + c.file, text.substr(0, end) + c.line + "\n99\n");
        ASSERT_TRUE(build()) << error; // the rest is built
        ASSERT_EQ(report.refused.size(), 1u);
        std::size_t line =
            static_cast<std::size_t>(std::count(text.begin(), text.begin() + end, '\n')) + 1;
        EXPECT_EQ(report.refused[0],
                  folder.path() + "/fg/" + c.file + ":" + std::to_string(line) + ": " + c.message);
        // Puts the good file back. Without this the last bad line of nav.dat would still be there
        // when the cases move on to fix.dat, and two refusals would be reported instead of one.
        folder.write(std::string("fg/") + c.file, text);
    }
}

TEST_F(FlightGearBuild, AFileCutShortIsRefused) {
    std::string nav = read_file(FIXTURES + "/nav.dat");
    // Every record is still whole, so only the missing 99 shows that the file was cut. Unlike a
    // malformed line, this fails the whole build.
    folder.write("fg/nav.dat", nav.substr(0, nav.rfind("99\n")));
    EXPECT_FALSE(build());
    EXPECT_NE(error.find("nav.dat:21: cut short"), std::string::npos) << error;
    // Nothing was built earlier in this test, so the absent file shows that the builder gives up
    // before it writes vor.dat.
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/NavData/vor.dat"));

    // A compressed stream that stops early.
    folder.remove("fg/nav.dat");
    write_gzip(folder.path() + "/fg/nav.dat.gz", nav);
    std::string gz = read_file(folder.path() + "/fg/nav.dat.gz");
    // Half of the bytes leave the start of the gzip stream intact, so the fault appears only while
    // it is being unpacked.
    folder.write("fg/nav.dat.gz", gz.substr(0, gz.size() / 2));
    EXPECT_FALSE(build());
    EXPECT_NE(error.find("nav.dat.gz"), std::string::npos) << error;

    folder.remove("fg/nav.dat.gz");
    folder.write("fg/nav.dat", "I\n700 Version - a later format\n99\n");
    EXPECT_FALSE(build());
    EXPECT_NE(error.find("nav.dat:2: not version 810 data"), std::string::npos) << error;
}

TEST(GlideslopeValue, PacksTheAngleAndTheCourse) {
    // The value is the angle in hundredths of a degree times 1000, plus the course: 300269.690 is
    // 300 * 1000 + 269.690, which gives 3.00 and 269.690.
    EXPECT_DOUBLE_EQ(navdata::glideslope_angle(300269.690), 3.00);
    // Needs a tolerance because 300269.690 has no exact binary form, and taking off the 300000
    // leaves its rounding error in the much smaller course.
    EXPECT_NEAR(navdata::glideslope_course(300269.690), 269.690, 1e-6);
    EXPECT_DOUBLE_EQ(navdata::glideslope_angle(325090.000), 3.25);
    EXPECT_NEAR(navdata::glideslope_course(325090.000), 90, 1e-6);
}

// FlightGear's own files, where they are installed (Debian's flightgear-data-base).
TEST(FlightGearData, TheWorldsFilesBuild) {
    const std::string data = FLIGHTGEAR_DATA_DIR;
    if (!std::filesystem::exists(data + "/Navaids/nav.dat.gz"))
        GTEST_SKIP() << "no FlightGear data in " << data;
    temp_folder folder;
    navdata::build_report report;
    std::string error;
    ASSERT_TRUE(navdata::build_flightgear_database(data, NAVDB_SOURCE_DIR,
                                                   folder.path() + "/NavData", &report, &error))
        << error;
    EXPECT_EQ(report.refused.size(), 4u); // glideslopes without a frequency or identifier
    std::map<std::string, int> kinds;
    std::string vor = read_file(folder.path() + "/NavData/vor.dat");
    std::size_t start = vor.find('\n') + 1;
    for (std::size_t at = start; at + NAV_STATION_FULL_LINE_LENGTH <= vor.size();
         at += NAV_STATION_FULL_LINE_LENGTH) {
        std::string line = vor.substr(at, NAV_STATION_FULL_LINE_LENGTH);
        std::string kind = field(line, nav_station::KIND);
        if (kind == "V") kind += field(line, nav_station::HAS_DME);
        if (kind == "I" && !field(line, nav_station::GLIDESLOPE_ANGLE).empty()) kind += "G";
        ++kinds[kind];
    }
    // The 2013.10 cycle: 3,720 VORs of which 3,412 have a DME of their identifier and frequency
    // within 5 nm; 3,501 localizers, 3,183 with such a glideslope; the DMEs of no VOR or localizer.
    EXPECT_EQ(kinds["VY"], 3412);
    EXPECT_EQ(kinds["VN"], 3720 - 3412);
    EXPECT_EQ(kinds["IG"] + kinds["I"], 3501);
    EXPECT_EQ(kinds["IG"], 3183);
    // The DMEs must make up all the remaining lines, so a line of an unexpected kind would upset
    // this sum.
    EXPECT_EQ(kinds["D"], static_cast<int>(report.vor_lines) - 3720 - 3501);
    EXPECT_EQ(report.ndb_lines, 7099u);
    EXPECT_EQ(report.intersection_lines, 92443u);

    // Beauvais (LFOB) runway 30: ILS BI on 109.95 MHz, course 303.833 true, glideslope 3 degrees.
    std::size_t at = vor.find("LFOB 30 ILS");
    ASSERT_NE(at, std::string::npos);
    // The search finds the name in the middle of a line, and going back by the column of NAME
    // gives the start of that line. Searching for "BI" could stop at other text with those two
    // letters.
    const std::string bi = vor.substr(at - nav_station::NAME.column, NAV_STATION_FULL_LINE_LENGTH);
    EXPECT_EQ(field(bi, nav_station::IDENTIFIER), "BI");
    EXPECT_EQ(field(bi, nav_station::NAME), "LFOB 30 ILS-cat-I");
    // Frequencies in vor.dat are in kHz, so 109.95 MHz is written as 109950.
    EXPECT_EQ(field(bi, nav_station::FREQUENCY), "109950");
    EXPECT_EQ(field(bi, nav_station::TRUE_COURSE), "303.833");
    EXPECT_EQ(field(bi, nav_station::GLIDESLOPE_ANGLE), "3.00");
    EXPECT_EQ(field(bi, nav_station::HAS_DME), "Y");
}

} // namespace
} // namespace navdb_test
