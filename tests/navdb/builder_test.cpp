// The navdata builder on small source tables: what it keeps, the exact lines it writes, and a
// database that opens and scans.
#include "fixture.h"

#include "builder.h"
#include "csv.h"

#include "platform/path.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace navdb_test {
namespace {

// Builds a small database from two CSV tables and checks the counts, the exact bytes of the files
// and what the display's reader finds in them. The rows of NAVAIDS and RUNWAYS fix the expected
// counts, line numbers and sort order, so a changed row moves several expectations at once. The
// fixture writes both tables and builds before each test body, leaving the result in NavData,
// where nav_db_open looks for it. One test builds a second time over that output, and the last two
// do without the fixture.
const char* const NAVAIDS =
    "\"id\",\"filename\",\"ident\",\"name\",\"type\",\"frequency_khz\",\"latitude_deg\","
    "\"longitude_deg\",\"elevation_ft\",\"iso_country\",\"dme_frequency_khz\",\"dme_channel\","
    "\"dme_latitude_deg\",\"dme_longitude_deg\",\"dme_elevation_ft\",\"slaved_variation_deg\","
    "\"magnetic_variation_deg\",\"usageType\",\"power\",\"associated_airport\"\n"
    "1,\"f\",\"FFM\",\"Frankfurt\",\"VORTAC\",114200,50.0536994934082,8.637089729309082,,\"DE\","
    ",,,,,1.5,2.0,,,\n"
    "2,\"f\",\"WIB\",\"Wiesbaden, \"\"Army\"\"\",\"TACAN\",108400,50.046199798583984,"
    "8.310830116271973,460,\"DE\",,,,,,,1.265,,,\n"
    "3,\"f\",\"AB\",\"Abc\",\"NDB\",373,10.5,-20.25,,,,,,,,,,,,\n"
    "4,\"f\",\"CD\",\"Cd\",\"NDB-DME\",250,-10.5,179.5,,,,,,,,,,,,\n"
    "5,\"f\",\"TOOLONG\",\"Long\",\"VOR\",113000,0,0,,,,,,,,,,,,\n"
    "6,\"f\",\"LOC\",\"Localizer\",\"ILS\",110300,0,0,,,,,,,,,,,,\n"
    "7,\"f\",\"E\",\"East\",\"VOR\",112000,1,190,,,,,,,,,,,,\n"
    "8,\"f\",\"NOPOS\",\"No position\",\"VOR\",112000,,,,,,,,,,,,,,\n";

// FAR has its thresholds a whole degree apart, about 111 km, and is left out. XDL runs from
// 179.999 to -179.999, which is only 0.002 degrees across the 180th meridian, so it must be kept.
const char* const RUNWAYS =
    "\"id\",\"airport_ref\",\"airport_ident\",\"length_ft\",\"width_ft\",\"surface\",\"lighted\","
    "\"closed\",\"le_ident\",\"le_latitude_deg\",\"le_longitude_deg\",\"le_elevation_ft\","
    "\"le_heading_degT\",\"le_displaced_threshold_ft\",\"he_ident\",\"he_latitude_deg\","
    "\"he_longitude_deg\",\"he_elevation_ft\",\"he_heading_degT\",\"he_displaced_threshold_ft\"\n"
    "1,1,\"EDDF\",13123,197,\"ASP\",1,0,\"07C\",50.0326,8.5341,,69.6,,\"25C\",50.0451,8.5869,,"
    "249.6,\n"
    "2,2,\"NOHDG\",,,\"GRS\",0,0,\"09\",0,0,,,,\"27\",0,0.01,,,\n"
    "3,3,\"CLOSD\",5000,,,0,1,\"09\",0,0,,90,,\"27\",0,0.01,,,\n"
    "4,4,\"NOTHR\",5000,,,0,0,\"09\",,,,90,,\"27\",,,,,\n"
    "5,5,\"TOOLONG\",5000,,,0,0,\"09\",0,0,,90,,\"27\",0,0.01,,,\n"
    "6,6,\"FAR\",5000,,,0,0,\"09\",0,0,,90,,\"27\",0,1,,,\n"
    "7,7,\"XDL\",6000,,,0,0,\"18\",-10,179.999,,180,,\"36\",-10.01,-179.999,,0,\n";

// The column names of a source table, without its rows.
std::string header_row(const char* table) {
    // Cuts after the first line end, which works because no column name holds one. The line end
    // stays, so that rows can be appended directly.
    std::string text = table;
    return text.substr(0, text.find('\n') + 1);
}

// Binary mode keeps each byte, since the tests count offsets. A file that cannot be opened gives
// an empty string, which the size checks then report.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class NavdataBuilder : public folder_test {
protected:
    void SetUp() override {
        folder_test::SetUp();
        folder.write("source/navaids.csv", NAVAIDS);
        folder.write("source/runways.csv", RUNWAYS);
        std::string error;
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on to read
        // files that were not built.
        ASSERT_TRUE(navdata::build_database(folder.path() + "/source", folder.path() + "/NavData",
                                            &report, &error))
            << error;
    }
    std::string file(const char* name) const {
        return read_file(folder.path() + "/NavData/" + name);
    }

    navdata::build_report report;
};

TEST_F(NavdataBuilder, KeepsWhatTheDisplayCanShow) {
    // The counts account for every row: 3 + 2 + 3 for the eight navaids and 3 + 4 for the seven
    // runways.
    EXPECT_EQ(report.vor_lines, 3u);        // FFM, WIB, E
    EXPECT_EQ(report.ndb_lines, 2u);        // AB, CD
    EXPECT_EQ(report.navaids_left_out, 3u); // too long an identifier, an ILS type, no position
    EXPECT_EQ(report.runway_lines, 3u);     // EDDF, NOHDG, XDL
    EXPECT_EQ(report.runways_left_out, 4u); // closed, no thresholds, long identifier, too far apart
}

TEST_F(NavdataBuilder, WritesExactFixedWidthLines) {
    std::string vor = file("vor.dat");
    // The header and three stations, 95 bytes each with the line end, so data line n starts at 95
    // * (n + 1). VOR_LINE in fixture.h describes the hand-written databases, not these files.
    ASSERT_EQ(vor.size(), 95u * 4);
    EXPECT_EQ(vor.find('\n'), 94u); // the header is as long as a data line
    // The explicit length of 5 keeps the zero bytes, where a plain literal would end at the first.
    // FFM has both variations, 1.5 and 2.0, and the slaved one is written. Its empty elevation
    // leaves column 51 blank.
    EXPECT_EQ(vor.substr(95, 95), fixed_line(95, {{0, std::string("FFM\0\0", 5)},
                                                  {6, "Frankfurt"},
                                                  {33, "V"},
                                                  {35, " 114200"},
                                                  {43, "  1.500"},
                                                  {62, "  50.0536994934"},
                                                  {78, "    8.6370897293"}}));
    // WIB has no slaved variation, so its magnetic variation, 1.265, is written instead. A TACAN
    // gets the letter D, while the VORTAC above gets V.
    EXPECT_EQ(vor.substr(190, 95), fixed_line(95, {{0, std::string("WIB\0\0", 5)},
                                                   {6, "Wiesbaden, \"Army\""},
                                                   {33, "D"},
                                                   {35, " 108400"},
                                                   {43, "  1.265"},
                                                   {51, "   460"},
                                                   {62, "  50.0461997986"},
                                                   {78, "    8.3108301163"}}));

    std::string apt = file("apt.dat");
    ASSERT_EQ(apt.size(), 159u * 4);
    // Columns 46 and 62 hold the midpoint of the thresholds: (50.0326 + 50.0451) / 2 = 50.03885
    // and (8.5341 + 8.5869) / 2 = 8.5605. The heading stands twice, rounded to 70 and as 69.60.
    EXPECT_EQ(apt.substr(159, 159), fixed_line(159, {{0, std::string("EDDF\0", 5)},
                                                     {6, " 13123"},
                                                     {13, "   197"},
                                                     {20, "ASP"},
                                                     {33, std::string("07C")},
                                                     {37, std::string("25C")},
                                                     {42, " 70"},
                                                     {46, "  50.0388500000"},
                                                     {62, "    8.5605000000"},
                                                     {79, "  69.60"},
                                                     {87, " 7652"},
                                                     {93, "  50.0326000000"},
                                                     {109, "    8.5341000000"},
                                                     {126, "  50.0451000000"},
                                                     {142, "    8.5869000000"}}));

    // West to east; the runway across the 180th meridian has its midpoint on it, at -180.
    std::string idx = file("idx.dat");
    ASSERT_EQ(idx.size(), 33u * 9);
    // The last number is the data line in the file the letter stands for, counted from zero after
    // the header: "A 0" is EDDF. E's longitude of 190 is written as -170, which puts it second
    // instead of last.
    const char* expected[] = {
        " -180.000000-10.005000  A      2", " -170.000000  1.000000  V      2",
        "  -20.250000 10.500000  N      0", "    0.005000  0.000000  A      1",
        "    8.310830 50.046200  V      1", "    8.560500 50.038850  A      0",
        "    8.637090 50.053699  V      0", "  179.500000-10.500000  N      1",
    };
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(idx.substr(33 * (n + 1), 33), std::string(expected[n]) + "\n");

    EXPECT_EQ(file("int.dat"), "int.dat: intersections, none in OurAirports 2026-08-22\n");
}

TEST_F(NavdataBuilder, DatabaseOpensAndScans) {
    nav_db_open(db);
    ASSERT_EQ(db.nav_db_error, 0);
    EXPECT_EQ(identifier(db, NAV_FILE_APT, 1), "NOHDG");
    EXPECT_EQ(nav_db_runway_heading(db, 1), 90);  // from the thresholds when the row has none
    // The result is not in feet: 3648 ft gives 2127 here, the same ratio as EDDF's 13123 ft and
    // 7652 in apt.dat.
    EXPECT_EQ(nav_db_runway_length(db, 1), 2127); // 3648 ft between the thresholds
    EXPECT_EQ(nav_db_runway_heading(db, 2), 180);

    scan_twice(db, snapshot_at(50.03885, 8.5605, 10, "FFM"));
    EXPECT_EQ(listed_identifiers(db, db.published.runway, NAV_FILE_APT),
              std::vector<std::string>{"EDDF"});
    // FFM is nearer than WIB, about 3 nm against nearly 10, but as the tuned station it is
    // published apart from the list.
    EXPECT_EQ(listed_identifiers(db, db.published.vor, NAV_FILE_VOR),
              std::vector<std::string>{"WIB"});
    EXPECT_EQ(db.published.tuned_station.valid, 1);
    EXPECT_EQ(identifier(db, NAV_FILE_VOR, db.published.tuned_station.line), "FFM");
}

// Values the display never reads never cost a station its line, nor break the file's lines: the
// South Pole TACAN's declination is wider than its column, a name holds a line break.
TEST_F(NavdataBuilder, WideDeclinationsAndLineBreaksInNamesKeepTheStation) {
    const std::string navaids =
        header_row(NAVAIDS) +
        "1,\"f\",\"ZSP\",\"Amundsen-Scott\",\"TACAN\",115300,"
        "-89.99520111083984,120.92900085449219,9327,\"AQ\",,,,,,-155.011,"
        "-149.447,,,\n"
        "2,\"f\",\"BRK\",\"Line\nBreak\r\nName\",\"NDB\",300,1,2,,,,,,,,,,,,\n";
    folder.write("wide/navaids.csv", navaids);
    folder.write("wide/runways.csv", header_row(RUNWAYS));
    std::string error;
    ASSERT_TRUE(navdata::build_database(folder.path() + "/wide", folder.path() + "/NavData",
                                        &report, &error))
        << error;
    // The report still held SetUp's 3, 2 and 3, so these counts also require a second build to
    // replace the earlier numbers, not add to them.
    EXPECT_EQ(report.vor_lines, 1u);
    EXPECT_EQ(report.ndb_lines, 1u);
    EXPECT_EQ(report.navaids_left_out, 0u);

    std::string vor = file("vor.dat");
    ASSERT_EQ(vor.size(), 95u * 2);
    // With three decimals -155.011 needs eight characters and the column has seven, so the last
    // decimal is given up.
    EXPECT_EQ(vor.substr(95, 95), fixed_line(95, {{0, std::string("ZSP\0\0", 5)},
                                                  {6, "Amundsen-Scott"},
                                                  {33, "D"},
                                                  {35, " 115300"},
                                                  {43, "-155.01"},
                                                  {51, "  9327"},
                                                  {62, " -89.9952011108"},
                                                  {78, "  120.9290008545"}}));
    std::string ndb = file("ndb.dat");
    ASSERT_EQ(ndb.size(), 95u * 2);
    // Each line break byte becomes one blank, so \r\n gives two. The name keeps its 16 characters
    // and the 95-byte steps stay true.
    EXPECT_EQ(ndb.substr(95 + 6, 16), "Line Break  Name");

    nav_db_open(db);
    EXPECT_EQ(db.nav_db_error, 0);
}

TEST(NavdataBuilderErrors, MissingSourceTable) {
    temp_folder folder;
    folder.write("source/runways.csv", RUNWAYS);
    navdata::build_report report;
    std::string error;
    EXPECT_FALSE(navdata::build_database(folder.path() + "/source", folder.path() + "/out", &report,
                                         &error));
    EXPECT_NE(error.find("navaids.csv"), std::string::npos) << error;
}

TEST(NavdataCsv, QuotedFieldsAndShortRows) {
    navdata::csv_table table;
    std::string error;
    // Mixes both line ends, quoted and bare names, and a line end inside quotes, which must not
    // start a new row. The header is not counted as a row.
    ASSERT_TRUE(table.parse("\"a\",\"b\",c\r\n\"x, \"\"y\"\"\",,3\r\n\"line\nbreak\"\n", &error));
    ASSERT_EQ(table.row_count(), 2u);
    EXPECT_EQ(table.field(0, table.column("a")), "x, \"y\"");
    EXPECT_EQ(table.field(0, table.column("b")), "");
    EXPECT_EQ(table.field(0, table.column("c")), "3");
    EXPECT_EQ(table.field(1, table.column("a")), "line\nbreak");
    EXPECT_EQ(table.field(1, table.column("c")), ""); // the row ends before column c
    EXPECT_EQ(table.column("d"), -1);
    // Text without a header row is an error, whereas a header without rows, as the runways have
    // above, is accepted.
    EXPECT_FALSE(table.parse("", &error));
}

} // namespace
} // namespace navdb_test
