#include "gauges/gps_unit/flight_plan.h"

#include "platform/path.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads one line into `line` without its end (LF or CR LF). Returns 1 for a line (a last line
// without a line end included), 0 at the end of the file, 999 on a read error and 100 for a line
// that fills 255 characters without a line end.
i32 read_plan_line(std::FILE* file, char (&line)[PLAN_LINE_BUFFER]) {
    int length = 0;
    while (length < PLAN_LINE_BUFFER - 1) {
        int c = std::getc(file);
        if (c == EOF) {
            if (std::ferror(file)) return PLAN_READ_ERROR;
            if (length == 0) return PLAN_END;
            break;
        }
        if (c == '\n') break;
        if (c == '\r') {
            int next = std::getc(file);
            if (next == '\n') break;
            if (next != EOF) std::ungetc(next, file);
        }
        line[length++] = static_cast<char>(c);
    }
    line[length] = '\0';
    return length == PLAN_LINE_BUFFER - 1 ? PLAN_LINE_TOO_LONG : PLAN_OK;
}

// Copies at most `chars` characters of `line` and a NUL into `field`; returns the length kept.
std::size_t copy_cut(char* field, const char* line, std::size_t chars) {
    std::size_t length = strnlen(line, chars);
    std::memcpy(field, line, length);
    field[length] = '\0';
    return length;
}

// Every character of the line as kept: n counts them over the whole file, the sum weights each
// signed 8-bit code by its count, with 32-bit wrapping.
void add_to_checksum(i32& checksum, u32& counter, const char* text, std::size_t length) {
    u32 sum = static_cast<u32>(checksum);
    for (std::size_t k = 0; k < length; ++k) {
        ++counter;
        sum += counter * static_cast<u32>(static_cast<i32>(static_cast<signed char>(text[k])));
    }
    checksum = static_cast<i32>(sum);
}

void show_error(flight_plan& plan, const char* text) {
    copy_cut(plan.leg_table[plan.current_leg].name, text, LEG_NAME_CHARS);
    plan.leg_count = 1;
}

} // namespace

i32 parse_coordinate(coord_record& record, const char* line, coordinate_form form, i32 status) {
    const char first = line[0];
    bool fits =
        form == LONGITUDE_FORM ? (first == 'W' || first == 'E') : (first == 'N' || first == 'S');
    if (!fits) return PLAN_WRONG_HEMISPHERE;
    record.hemisphere = first;

    const char* p = line + 1;
    while (*p != '\0' && !is_digit(*p))
        ++p;
    if (*p == '\0') return PLAN_DIGITS_MISSING;

    i32 degrees = 0;
    for (int k = 0; k < 3 && is_digit(*p); ++k, ++p)
        degrees = degrees * 10 + (*p - '0');
    const i32 limit = form == LONGITUDE_FORM ? 180 : 90;
    if (degrees > limit)
        return form == LONGITUDE_FORM ? PLAN_LONGITUDE_ABOVE_180 : PLAN_LATITUDE_ABOVE_90;
    record.degrees = degrees;
    const bool at_limit = degrees == limit;

    if (*p == '\0') return PLAN_DIGITS_MISSING;
    while (*p != '\0' && !is_digit(*p))
        ++p;
    if (*p == '\0') return PLAN_DIGITS_MISSING;

    // The minutes run is bounded only by the line: keep its characters, not a fixed buffer.
    const char* start = p;
    while (is_digit(*p))
        ++p;
    if (*p == '.') {
        ++p;
        if (!is_digit(*p)) return PLAN_POINT_WITHOUT_DIGIT;
        while (is_digit(*p))
            ++p;
    }
    const double minutes = std::strtod(std::string(start, p).c_str(), nullptr);
    if (minutes >= 60 || (at_limit && minutes != 0)) return PLAN_MINUTES_OUT_OF_RANGE;

    record.decimal_minutes = minutes;
    record.minutes = static_cast<i32>(minutes);
    record.seconds = static_cast<i32>((minutes - record.minutes) * 60);
    return status;
}

i32 load_flight_plan(flight_plan& plan, std::FILE* file, i32* final_status) {
    plan.plan_checksum = 0;
    u32 counter = 0;
    i32 status = PLAN_OK;
    int legs = 0;
    int i = 0; // lines accepted in the leg being read
    char line[PLAN_LINE_BUFFER];

    while (legs < LEG_TABLE_SIZE && status == PLAN_OK) {
        leg_record& leg = plan.leg_table[legs];
        i = 0;
        while (i < PLAN_LINES_PER_LEG && status == PLAN_OK) {
            status = read_plan_line(file, line);
            if (status != PLAN_OK) break;
            std::size_t kept = std::strlen(line);
            switch (i) {
            case 0:
                kept = copy_cut(leg.ident, line, LEG_IDENT_CHARS);
                break;
            case 1:
                kept = copy_cut(leg.name, line, LEG_NAME_CHARS);
                break;
            case 2:
                status = parse_coordinate(leg.longitude, line, LONGITUDE_FORM, status);
                break;
            case 3:
                status = parse_coordinate(leg.latitude, line, LATITUDE_FORM, status);
                break;
            default:
                break; // the separator: only its characters count
            }
            if (status == PLAN_OK) ++i;
            add_to_checksum(plan.plan_checksum, counter, line, kept);
        }
        if (i >= 4) ++legs;
    }
    if (legs == LEG_TABLE_SIZE && status == PLAN_OK) {
        status = read_plan_line(file, line);
        if (status == PLAN_OK) status = PLAN_TOO_MANY_LEGS;
        i = 0;
    }

    if (i != 0 && i != 4 && status == PLAN_END) status = PLAN_ENDS_INSIDE_LEG;
    // A file without one complete leg would leave no leg to fly: it ends before its first leg.
    if (status == PLAN_END && legs == 0) status = PLAN_ENDS_INSIDE_LEG;
    if (final_status != nullptr) *final_status = status;

    if (status != PLAN_END) {
        char text[48]; // any three numbers; the name keeps the first 20 characters
        std::snprintf(text, sizeof text, "Leg %d Line %d (%03d)", legs + 1, i + 1, status);
        show_error(plan, text);
        return 0;
    }
    plan.leg_count = legs;
    if (plan.current_leg > legs - 1) plan.current_leg = legs - 1;
    return 1;
}

i32 load_flight_plan(flight_plan& plan, const char* path) {
    plan.plan_checksum = 0;
    std::FILE* file = platform::file_open(path, "r");
    if (file == nullptr) {
        show_error(plan, "Open data file error");
        return 0;
    }
    i32 result = load_flight_plan(plan, file);
    std::fclose(file);
    return result;
}
