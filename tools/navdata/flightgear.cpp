/*
 * Turns the text of nav.dat and fix.dat into records, after a reader that loads either file whole,
 * compressed or not. Both parsers work alike: they check the two heading lines, then split each
 * line at blanks, skip the empty ones and stop with success at the "99" line. A malformed record
 * adds a message to the refused list and parsing goes on, while a wrong heading or a missing "99"
 * fails the whole call. The numbers are kept as the file has them; the packed glideslope value is
 * taken apart by two separate functions.
 */
#include "flightgear.h"

#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

namespace navdata {
namespace {

// The columns of one line, split at blanks (tabs and a carriage return count as blanks).
std::vector<std::string> columns_of(const std::string& line) {
    std::vector<std::string> columns;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r'))
            ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
            ++end;
        // Blanks at the end of the line leave an empty stretch here, which must not become a
        // column.
        if (end > at) columns.push_back(line.substr(at, end - at));
        at = end;
    }
    return columns;
}

// The columns from `first` on, joined by single blanks.
std::string rest_of(const std::vector<std::string>& columns, std::size_t first) {
    std::string rest;
    for (std::size_t i = first; i < columns.size(); ++i)
        rest += (rest.empty() ? "" : " ") + columns[i];
    return rest;
}

// Succeeds only if the whole text is one finite number. from_chars takes no leading plus sign, so
// that is skipped first; it does accept "inf" and "nan", which the last test turns away.
bool real_of(const std::string& text, double* out) {
    const char* begin = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    auto [end, failure] = std::from_chars(begin, text.data() + text.size(), *out);
    return failure == std::errc() && end == text.data() + text.size() && std::isfinite(*out);
}

// The number must fill the whole text: "110.5" stops at the point and fails, as does an empty text
// or a value too large for a long.
bool whole_of(const std::string& text, long* out) {
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return failure == std::errc() && end == text.data() + text.size();
}

bool on_globe(double lat, double lon) {
    return lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180;
}

// The file's lines, each without its line feed (a carriage return before it is left to the
// column split), and the read position of the caller.
class line_reader {
public:
    // Keeps a reference to the text, not a copy, so the text must outlive the reader.
    explicit line_reader(const std::string& text) : text_(text) {}
    bool next(std::string* line) {
        if (at_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', at_);
        if (end == std::string::npos) end = text_.size();
        *line = text_.substr(at_, end - at_);
        // Steps over the line feed. After a last line without one this lands past the end, which
        // the test at the top of next() covers; a line feed at the very end gives no extra empty
        // line.
        at_ = end + 1;
        ++number_;
        return true;
    }
    // The number of the line last returned, counted from 1; 0 before the first call to next().
    std::size_t number() const { return number_; }

private:
    const std::string& text_;
    std::size_t at_ = 0;
    std::size_t number_ = 0;
};

std::string at_line(const std::string& file, std::size_t line, const std::string& what) {
    return file + ":" + std::to_string(line) + ": " + what;
}

// The two lines before the records: the byte-order letter (left blank in FlightGear's nav.dat)
// and the version line, whose version
// must be `version`. The cycle and licence are taken from the version line.
bool read_heading(line_reader& lines, const std::string& file, const char* version,
                  fg_source* source, std::string* error) {
    std::string line;
    std::vector<std::string> columns;
    // A blank first line splits into no columns and passes; a single column must be one of the two
    // letters.
    if (!lines.next(&line) || (columns = columns_of(line)).size() > 1 ||
        (columns.size() == 1 && columns[0] != "I" && columns[0] != "A")) {
        *error = at_line(file, 1, "not an X-Plane data file (no \"I\" or \"A\" line)");
        return false;
    }
    if (!lines.next(&line) || (columns = columns_of(line)).empty() || columns[0] != version) {
        *error = at_line(file, 2, std::string("not version ") + version + " data");
        return false;
    }
    *source = {};
    const std::string cycle = "data cycle ";
    std::size_t at = line.find(cycle);
    if (at != std::string::npos) {
        at += cycle.size();
        // The cycle runs to the next comma or blank, so "data cycle 2013.10, build" gives
        // "2013.10"; with neither it runs to the end of the line.
        std::size_t end = line.find_first_of(", ", at);
        source->cycle = line.substr(at, end == std::string::npos ? end : end - at);
    }
    // The fuller wording is tested first, since the shorter test below would match it too.
    if (line.find("GNU General Public License") != std::string::npos &&
        line.find("version 2 of the License, or (at your option) any later version") !=
            std::string::npos)
        source->licence = "GNU GPL 2 or later";
    else if (line.find("GNU General Public License") != std::string::npos)
        source->licence = "GNU GPL";
    else
        source->licence = "as its header says";
    return true;
}

// A line that starts with 99 but has more columns is not the end mark; it goes on to be checked as
// a record.
bool is_end(const std::vector<std::string>& columns) {
    return columns.size() == 1 && columns[0] == "99";
}

// Codes 2 to 9 without a gap, then 12 and 13; 10 and 11 are refused.
bool known_code(int code) {
    return (code >= fg_code::NDB && code <= fg_code::INNER_MARKER) || code == fg_code::DME_PART ||
           code == fg_code::DME_ALONE;
}

bool has_runway(int code) {
    return code >= fg_code::ILS && code <= fg_code::INNER_MARKER;
}

// One record line of nav.dat; an empty return is success, else what is wrong with it.
std::string navaid_of(const std::vector<std::string>& c, fg_navaid* n) {
    // The caller has skipped blank lines, so the first column is there to read.
    long code = 0;
    if (!whole_of(c[0], &code) || !known_code(static_cast<int>(code)))
        return "unknown record code \"" + c[0] + "\"";
    n->code = static_cast<int>(code);
    // Seven numbers and the identifier make eight columns. Codes 4 to 9 add airport, runway and at
    // least one word of name, which makes 11; the others add just the name, which makes 9.
    // Checking this first keeps every index below within the line.
    std::size_t needed = has_runway(n->code) ? 11 : 9;
    if (c.size() < needed)
        return "record of code " + c[0] + " has " + std::to_string(c.size()) + " columns, needs " +
               std::to_string(needed);
    if (!real_of(c[1], &n->lat) || !real_of(c[2], &n->lon) || !on_globe(n->lat, n->lon))
        return "no position on the globe";
    // Elevation, frequency and range must be whole numbers; the value alone may have a fraction.
    if (!whole_of(c[3], &n->elevation_ft) || !whole_of(c[4], &n->frequency) ||
        !whole_of(c[5], &n->range_nm) || !real_of(c[6], &n->value))
        return "elevation, frequency, range or value is not a number";
    n->ident = c[7];
    if (has_runway(n->code)) {
        n->airport = c[8];
        n->runway = c[9];
        n->name = rest_of(c, 10);
    } else {
        n->name = rest_of(c, 8);
    }
    return {};
}

} // namespace

// zlib's gzread passes a file without a gzip header through unchanged, so one loop serves both
// kinds. The unique_ptr closes the file on every way out.
bool read_gzip_or_plain(const std::string& path, std::string* text, std::string* error) {
    std::unique_ptr<gzFile_s, int (*)(gzFile)> in(gzopen(path.c_str(), "rb"), gzclose);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    text->clear();
    char buffer[65536];
    for (;;) {
        int got = gzread(in.get(), buffer, sizeof buffer);
        if (got < 0) {
            int code = 0;
            *error = path + ": " + gzerror(in.get(), &code);
            return false;
        }
        if (got == 0) break;
        text->append(buffer, static_cast<std::size_t>(got));
    }
    // A compressed stream that stops before its end reads as an end of file with an error set.
    int code = Z_OK;
    const char* message = gzerror(in.get(), &code);
    if (code != Z_OK && code != Z_STREAM_END) {
        *error = path + ": " + message;
        return false;
    }
    return true;
}

// Records are appended to the list, which is not cleared first. On failure it may already hold
// those read before the text broke off, so the result counts only when this returns true.
bool parse_nav810(const std::string& text, const std::string& file, std::vector<fg_navaid>* out,
                  fg_source* source, std::vector<std::string>* refused, std::string* error) {
    line_reader lines(text);
    if (!read_heading(lines, file, "810", source, error)) return false;
    std::string line;
    while (lines.next(&line)) {
        std::vector<std::string> c = columns_of(line);
        if (c.empty()) continue;
        // Tested before the record is parsed, which would refuse 99 as an unknown code. Text after
        // this line is not read.
        if (is_end(c)) return true;
        fg_navaid n;
        n.line = lines.number();
        std::string wrong = navaid_of(c, &n);
        if (wrong.empty())
            out->push_back(std::move(n));
        else
            refused->push_back(at_line(file, lines.number(), wrong));
    }
    *error = at_line(file, lines.number(), "cut short: the data ends without its \"99\" line");
    return false;
}

// Follows the same course as parse_nav810, and likewise appends to the list and may leave it
// partly filled on failure.
bool parse_fix600(const std::string& text, const std::string& file, std::vector<fg_fix>* out,
                  fg_source* source, std::vector<std::string>* refused, std::string* error) {
    line_reader lines(text);
    if (!read_heading(lines, file, "600", source, error)) return false;
    std::string line;
    while (lines.next(&line)) {
        std::vector<std::string> c = columns_of(line);
        if (c.empty()) continue;
        if (is_end(c)) return true;
        fg_fix f;
        // The count must match exactly, so a line with a fourth column is refused as well.
        if (c.size() != 3)
            refused->push_back(at_line(
                file, lines.number(), "fix has " + std::to_string(c.size()) + " columns, needs 3"));
        else if (!real_of(c[0], &f.lat) || !real_of(c[1], &f.lon) || !on_globe(f.lat, f.lon))
            refused->push_back(at_line(file, lines.number(), "no position on the globe"));
        else
            out->push_back({f.lat, f.lon, c[2]});
    }
    *error = at_line(file, lines.number(), "cut short: the data ends without its \"99\" line");
    return false;
}

// The thousands hold the angle in hundredths of a degree: 325041.5 / 1000 is 325.0415, floored to
// 325, which gives 3.25 degrees.
double glideslope_angle(double value) {
    return std::floor(value / 1000) / 100;
}

// What remains below the thousands is the course: 325041.5 less 325000 gives 41.5 degrees.
double glideslope_course(double value) {
    return value - std::floor(value / 1000) * 1000;
}

} // namespace navdata
