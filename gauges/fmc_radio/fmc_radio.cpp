// Radio and clock panel, drawn like the control and display unit of a flight-management computer:
// six screen rows (NAV1, NAV2, ADF, COM, transponder with the auxiliary setting, clock with the
// chronometer), six line-select keys on each side and five keys below the screen.
//
// The active frequencies, the transponder code, the clock and the auxiliary setting belong to the
// simulator: the panel selects one there with a select pair (its increase, then its decrease) and
// then sends the simulator's generic increase and decrease. The standby frequencies are the
// panel's own registers, stepped digit group by digit group and exchanged with the active ones by
// the swap key.
#include "layout.h"

#include "runtime/frame.h"
#include "runtime/sound.h"
#include "runtime/text.h"
#include "runtime/vocabulary/events.h"
#include "runtime/vocabulary/help.h"
#include "runtime/vocabulary/selections.h"
#include "runtime/vocabulary/tokens.h"
#include "tuning/frequency_step.h"

#include <cstdio>

namespace {

using namespace fmc_radio;
using tuning::direction;

// Values of radio_selection: the field selected for tuning.
enum selection : int {
    // The numbers carry meaning: the keys step through a row by adding 1, and the standby
    // templates take WHOLE + 1 as the fraction. The parts of one field therefore have to stay next
    // to each other, in the order in which their keys visit them.
    NONE = 0,
    NAV1_WHOLE = 1,
    NAV1_FRACTION = 2,
    NAV2_WHOLE = 3,
    NAV2_FRACTION = 4,
    ADF_HUNDREDS = 5,
    ADF_TENS = 6,
    ADF_UNITS = 7,
    COM_WHOLE = 8,
    COM_FRACTION = 9,
    XPDR_DIGIT_1 = 10,
    XPDR_DIGIT_2 = 11,
    XPDR_DIGIT_3 = 12,
    XPDR_DIGIT_4 = 13,
    CLOCK_HOURS_FIELD = 14,
    CLOCK_MINUTES_FIELD = 15,
    CLOCK_SECONDS_FIELD = 16,
    // Values 17 to 19 select nothing. next_key reaches 17 by counting up from the clock seconds
    // and jumps from there to 20.
    FIRST_UNUSED = 17,
    // The standby parts form the unbroken range 20 to 28, which standby_part tests by its two ends
    // alone.
    NAV1_STANDBY_WHOLE = 20,
    NAV1_STANDBY_FRACTION = 21,
    NAV2_STANDBY_WHOLE = 22,
    NAV2_STANDBY_FRACTION = 23,
    ADF_STANDBY_HUNDREDS = 24,
    ADF_STANDBY_TENS = 25,
    ADF_STANDBY_UNITS = 26,
    COM_STANDBY_WHOLE = 27,
    COM_STANDBY_FRACTION = 28,
    // A simulator item that lies outside the range 1 to 13 of the others, so simulator_item has to
    // name it separately.
    AUX_SETTING_FIELD = 29,
    // Never left in radio_selection: next_key turns it into NAV1_WHOLE before it returns.
    PAST_LAST = 30,
};

// Four BCD digits without the leading 1 that all NAV and COM frequencies share; print_frequency
// puts it back.
constexpr tuning::bcd NAV_STANDBY_START = 0x0800; // 108.00
constexpr tuning::bcd COM_STANDBY_START = 0x1800; // 118.00
// Three BCD digits. The thousands digit and the tenths live in the separate extension register.
constexpr tuning::bcd ADF_STANDBY_START = 0x200;  // 200 kHz
// Lies outside the seconds 0 to 59, so it cannot be mistaken for a second at which the chronometer
// started.
constexpr int CHRONO_NOT_STARTED = 100;
// Transponder digits are octal, 0 to 7.
constexpr int TRANSPONDER_DIGIT_VALUES = 8; // eight increases bring a digit back

// ---------------------------------------------------------------------------------------------
// Gauge state

int radio_selection = NONE;
// BCD registers. Zero means not set yet: the callback of the standby text replaces it with the
// start value before it prints.
u32 nav1_standby = 0, nav2_standby = 0, com_standby = 0;
// adf_standby holds the hundreds, tens and units in BCD. The extension holds the thousands digit
// in its high byte and the tenths in its low byte: 1200.5 kHz is 0x200 with 0x0105.
u32 adf_standby = 0, adf_standby_ext = 0;

// The register value last written into a standby text; `known` false makes the next update
// rewrite the text.
struct shown_value {
    // Starts false so that the first update writes the text whatever the register holds.
    bool known = false;
    u32 value = 0;
    // Used by the ADF only; the NAV and COM texts store 0 here.
    u32 extension = 0;
};
// One record for each standby text. refresh_standby_texts clears all four together.
shown_value nav1_shown, nav2_shown, com_shown, adf_shown;

// The simulator second at which the count began, or CHRONO_NOT_STARTED to make the next update
// take the current second.
int chrono_base_second = CHRONO_NOT_STARTED;
int chrono_minutes = 0;
// Set once the count has gone beyond 30 and cleared when the minute is counted, so that one wrap
// adds one minute however many updates fall into it.
int chrono_minute_armed = 0;

// ---------------------------------------------------------------------------------------------
// Element records

constexpr u32 GREEN = 0x0000FF00; // 0x00BBGGRR
constexpr u32 BLACK = 0x00000000;
constexpr u32 YELLOW = 0x0000FFFF;
// Read as 0x00BBGGRR: blue 0, green 0x80, red 0xFF. Orange marks fields whose highlight the panel
// sets itself, yellow those highlighted by the simulator's selection.
constexpr u32 ORANGE = 0x000080FF;

// All lists share the entry {1, 3, 0}. Each radio's list adds one entry of its own, and a zero
// entry closes every list.
failure_entry power_failures[] = {{1, 3, 0}, {0, 0, 0}};
failure_entry nav1_failures[] = {{1, 3, 0}, {14, 1, 0}, {0, 0, 0}};
failure_entry nav2_failures[] = {{1, 3, 0}, {15, 1, 0}, {0, 0, 0}};
failure_entry adf_failures[] = {{1, 3, 0}, {5, 1, 0}, {0, 0, 0}};
failure_entry com_failures[] = {{1, 3, 0}, {9, 1, 0}, {0, 0, 0}};
failure_entry xpdr_failures[] = {{1, 3, 0}, {17, 1, 0}, {0, 0, 0}};

// The simulator's own selections of the active fields: {selection id, first, last character}.
highlight_range nav1_selections[] = {
    {selection_id::NAV1_WHOLE, 0, 2}, {selection_id::NAV1_FRACTION, 4, 5}, {0, 0, 0}};
// Character positions count from 0 in a text such as 108.00: 0 to 2 are the whole MHz, 3 is the
// point and 4 to 5 are the fraction.
highlight_range nav2_selections[] = {
    {selection_id::NAV2_WHOLE, 0, 2}, {selection_id::NAV2_FRACTION, 4, 5}, {0, 0, 0}};
// The ranges fit both ADF layouts. In extended mode "1200.5" has its thousands digit at 0 and its
// tenths at 5, so the hundreds range takes in the former and the units range the latter. In
// standard mode position 0 is a blank and nothing follows position 3.
highlight_range adf_selections[] = {{selection_id::ADF_100, 0, 1},
                                    {selection_id::ADF_10, 2, 2},
                                    {selection_id::ADF_1, 3, 5},
                                    {0, 0, 0}};
highlight_range com_selections[] = {
    {selection_id::COM_WHOLE, 0, 2}, {selection_id::COM_FRACTION, 4, 5}, {0, 0, 0}};
// One character for each digit; the two blanks that transponder_code prints behind the code belong
// to no range.
highlight_range xpdr_selections[] = {{selection_id::XPDR_1000, 0, 0},
                                     {selection_id::XPDR_100, 1, 1},
                                     {selection_id::XPDR_10, 2, 2},
                                     {selection_id::XPDR_1, 3, 3},
                                     {0, 0, 0}};
// Covers the four characters of a value below 10, such as 1.50.
highlight_range aux_selections[] = {{selection_id::AUX_SETTING, 0, 3}, {0, 0, 0}};

// Builds one string element. Arguments left at token 0 name no variable. SELECTIONS is the table
// for fields the simulator highlights; with nullptr the text stays plain unless its callback calls
// set_highlight. A callback with several template arguments has to be passed in parentheses, since
// the preprocessor would otherwise split it at the commas.
#define TEXT(X, Y, W, CHARS, TOKEN_1, TOKEN_2, TOKEN_3, SHOW, HIGHLIGHT, FAILURES, SELECTIONS)     \
    {                                                                                              \
        .header = {.element_type = ELEMENT_STRING,                                                 \
                   .resource_id = -1,                                                              \
                   .position = {X, Y},                                                             \
                   .gauge = &module_gauge,                                                         \
                   .failures = FAILURES,                                                           \
                   .image_flags = 0x6},                                                            \
        .vars = {{.token = TOKEN_1}, {.token = TOKEN_2}, {.token = TOKEN_3}}, .callback = SHOW,    \
        .box_width = W, .box_height = 18, .text_colour = GREEN, .background_colour = BLACK,        \
        .highlight_colour = HIGHLIGHT, .font_face = "Courier New", .font_weight = 400,             \
        .char_set = 1, .placement = TEXT_CENTRE_X | TEXT_CENTRE_Y | TEXT_SINGLE_LINE,              \
        .char_count = CHARS, .highlight_first = -1, .highlight_last = -1,                          \
        .highlight_table = SELECTIONS                                                              \
    }

// Declared ahead of their definitions because the callbacks name these elements, while each
// definition in turn names its callback.
extern string_element nav1_caption, nav1_active, nav1_standby_text;
extern string_element nav2_caption, nav2_active, nav2_standby_text;
extern string_element adf_caption, adf_active, adf_standby_text;
extern string_element com_caption, com_active, com_standby_text;
extern string_element xpdr_caption, xpdr_code, clock_text, chrono_text, aux_text;

// ---------------------------------------------------------------------------------------------
// Texts

void set_highlight(string_element& text, int first, int last) {
    // Both ends are inclusive, counted from 0; -1 for both means no highlight.
    text.highlight_first = static_cast<i16>(first);
    text.highlight_last = static_cast<i16>(last);
}

// "1%04X" with a point after the third character: 0x0800 is 108.00.
void print_frequency(string_element& text, u32 frequency) {
    // Room for the 1, up to eight hexadecimal digits of a 32-bit value and the terminating zero.
    char digits[16];
    // Printing BCD in hexadecimal gives its decimal digits: 0x1030 becomes "11030", which the next
    // line splits into "110" and "30" for 110.30.
    std::snprintf(digits, sizeof digits, "1%04X", frequency);
    text_format(text, "%.3s.%s", digits, digits + 3);
}

// " %03X" in standard mode; in extended mode the thousands digit, "%03X" and the tenths.
void print_adf(string_element& text, u32 khz, u32 extension, bool extended) {
    // With khz 0x200 and extension 0x0105 standard mode gives " 200" and extended mode "1200.5". A
    // value above 255 means that the high byte, the thousands digit, is not zero; the low byte is
    // printed as the tenths. Standard mode leaves the extension out of the text but does not
    // change it.
    if (!extended)
        text_format(text, " %03X", khz);
    else
        text_format(text, "%c%03X.%d", extension > 255 ? '1' : '0', khz,
                    static_cast<int>(extension & 0xFF));
}

bool adf_extended_mode() {
    // Index 1 is the ADF_EXTENDED variable in the definition of adf_active. The standby text and
    // the standby steps ask here too, so both ADF fields follow one mode.
    return adf_active.vars[1].value.real != 0;
}

// The text never changes; the value only passes through to the caller. CAPTION is a template
// argument, which a string literal cannot be, hence the named arrays below.
template <string_element& TEXT, const char* CAPTION> double HOST_CALL caption(double value) {
    text_format(TEXT, "%s", CAPTION);
    return value;
}
// Padded with blanks to five characters, the width of the caption fields.
constexpr char NAV1_CAPTION[] = "NAV1 ", NAV2_CAPTION[] = "NAV2 ", ADF_CAPTION[] = "ADF  ",
               COM_CAPTION[] = "COM  ", XPDR_CAPTION[] = "XPDR ";

// The frequency is BCD, so it is taken from the integer member of the element's variable and not
// from the floating-point argument.
template <string_element& TEXT> double HOST_CALL active_frequency(double value) {
    print_frequency(TEXT, static_cast<u32>(TEXT.vars[0].value.integer));
    return value;
}

double HOST_CALL adf_active_frequency(double value) {
    // Variables 0 and 2 are the BCD kHz and the extension, in the order of the tokens in the
    // definition of adf_active.
    print_adf(adf_active, static_cast<u32>(adf_active.vars[0].value.integer),
              static_cast<u32>(adf_active.vars[2].value.integer), adf_extended_mode());
    return value;
}

double HOST_CALL transponder_code(double value) {
    // The code is BCD as well, so hexadecimal output shows its digits as they are. Two blanks fill
    // the field of six and keep the digits at positions 0 to 3, where the selection table expects
    // them.
    text_format(xpdr_code, "%04X  ", static_cast<u32>(xpdr_code.vars[0].value.integer));
    return value;
}

// A NAV or COM standby text: rewritten only when its register changed since it was last shown.
template <string_element& TEXT, u32& REGISTER, shown_value& SHOWN, u32 START, int WHOLE>
double HOST_CALL standby_frequency(double) {
    // Happens at the first update, and again if a swap ever brings a zero back from the active
    // side.
    if (REGISTER == 0) REGISTER = START;
    // Leaves the highlight as it is, too. A change of radio_selection alone therefore shows only
    // after refresh_standby_texts has cleared `known`; a stepped or swapped register is noticed
    // here without help.
    if (SHOWN.known && SHOWN.value == REGISTER) return 0;
    print_frequency(TEXT, REGISTER);
    // Recorded after START has been applied, so the next update compares against the value really
    // printed.
    SHOWN = {true, REGISTER, 0};
    if (radio_selection == WHOLE)
        set_highlight(TEXT, 0, 2);
    else if (radio_selection == WHOLE + 1)
        set_highlight(TEXT, 4, 5);
    else
        set_highlight(TEXT, -1, -1);
    // 1 reports a rewritten text, 0 above an untouched one.
    return 1;
}

double HOST_CALL adf_standby_frequency(double) {
    // Both registers have to be zero: 1000.0 kHz is kHz 0x000 with extension 0x0100 and must not
    // be replaced by the start value.
    if (adf_standby == 0 && adf_standby_ext == 0) adf_standby = ADF_STANDBY_START;
    // Both halves are compared, because a step of the tenths or of the thousands can leave the
    // three kHz digits alone.
    if (adf_shown.known && adf_shown.value == adf_standby && adf_shown.extension == adf_standby_ext)
        return 0;
    print_adf(adf_standby_text, adf_standby, adf_standby_ext, adf_extended_mode());
    adf_shown = {true, adf_standby, adf_standby_ext};
    // The same character ranges as in adf_selections, so the standby highlights line up with the
    // active ones.
    switch (radio_selection) {
    case ADF_STANDBY_HUNDREDS:
        set_highlight(adf_standby_text, 0, 1);
        break;
    case ADF_STANDBY_TENS:
        set_highlight(adf_standby_text, 2, 2);
        break;
    case ADF_STANDBY_UNITS:
        set_highlight(adf_standby_text, 3, 5);
        break;
    default:
        set_highlight(adf_standby_text, -1, -1);
        break;
    }
    return 1;
}

double HOST_CALL clock(double value) {
    // Eight characters and a blank fill the field of nine, which gives each character 10 pixels of
    // the 90-pixel box; the clock's mouse areas rely on that.
    text_format(clock_text, "%02d:%02d:%02d ", whole_part(clock_text.vars[0].value.real),
                whole_part(clock_text.vars[1].value.real),
                whole_part(clock_text.vars[2].value.real));
    // Set on every call, unlike the standby texts, so the highlight follows radio_selection
    // without a refresh. The colons at positions 2 and 5 are skipped.
    switch (radio_selection) {
    case CLOCK_HOURS_FIELD:
        set_highlight(clock_text, 0, 1);
        break;
    case CLOCK_MINUTES_FIELD:
        set_highlight(clock_text, 3, 4);
        break;
    case CLOCK_SECONDS_FIELD:
        set_highlight(clock_text, 6, 7);
        break;
    default:
        set_highlight(clock_text, -1, -1);
        break;
    }
    return value;
}

// Counts the seconds since its start within the simulator minute, and a minute at the first
// update after the count wrapped past 0 having gone beyond 30.
double HOST_CALL chronometer(double seconds) {
    // The argument is the simulator's clock second, the first variable of chrono_text.
    int s = whole_part(seconds);
    // The first update after a start takes the current second as its base and so shows 00.
    if (chrono_base_second == CHRONO_NOT_STARTED) chrono_base_second = s;
    int elapsed = s - chrono_base_second;
    // The clock second falls back to 0 each minute. Started at 50, the count at second 10 is 10 -
    // 50 = -40, which becomes 20.
    if (elapsed < 0) elapsed += 60;
    // A window of ten seconds, not a test for 0, so that a minute still counts when no update
    // falls on the exact second. Started at 50, the count reads 59 at second 49 and 0 at second
    // 50, where the minute is added.
    if (elapsed < 10 && chrono_minute_armed) {
        // Disarmed at once; otherwise each update in the first ten seconds would add another
        // minute.
        chrono_minute_armed = 0;
        // There is no hour digit: 59:59 is followed by 00:00.
        if (++chrono_minutes == 60) chrono_minutes = 0;
    }
    // Arms from 31 on, well away from the window below 10, so the minute cannot be counted twice
    // at one wrap.
    if (elapsed > 30) chrono_minute_armed = 1;
    text_format(chrono_text, "%02d:%02d", chrono_minutes, elapsed);
    return seconds;
}

// Two decimals: 1.5 shows 1.50. Values of 10 and more take five characters, which the field
// holds (see aux_text).
double HOST_CALL auxiliary_setting(double value) {
    i32 whole = whole_part(value);
    // The whole part is taken off after scaling: 12.25 gives 1225 - 1200 = 25. The factor 100.0
    // keeps the product in floating point, so it cannot overflow an integer.
    text_format(aux_text, "%d.%02d", whole, whole_part(value * 100 - whole * 100.0));
    return value;
}

// No token: a caption depends on no variable. It shares the failure list of its radio, as do the
// other texts of the row.
string_element nav1_caption = TEXT(30, 9, 40, 5, 0, 0, 0, (caption<nav1_caption, NAV1_CAPTION>),
                                   YELLOW, nav1_failures, nullptr);
// Variable 0 is the BCD frequency that active_frequency prints and swap_frequency reads.
string_element nav1_active =
    TEXT(70, 9, 60, 6, token::NAV1_FREQUENCY, 0, 0, active_frequency<nav1_active>, YELLOW,
         nav1_failures, nav1_selections);
// No token, since the value is the panel's register, and no selection table, since the simulator
// knows nothing of the standby; standby_frequency sets the highlight.
string_element nav1_standby_text =
    TEXT(138, 9, 60, 6, 0, 0, 0,
         (standby_frequency<nav1_standby_text, nav1_standby, nav1_shown, NAV_STANDBY_START,
                            NAV1_STANDBY_WHOLE>),
         ORANGE, nav1_failures, nullptr);
string_element nav2_caption = TEXT(30, 34, 40, 5, 0, 0, 0, (caption<nav2_caption, NAV2_CAPTION>),
                                   YELLOW, nav2_failures, nullptr);
string_element nav2_active =
    TEXT(70, 34, 60, 6, token::NAV2_FREQUENCY, 0, 0, active_frequency<nav2_active>, YELLOW,
         nav2_failures, nav2_selections);
string_element nav2_standby_text =
    TEXT(138, 34, 60, 6, 0, 0, 0,
         (standby_frequency<nav2_standby_text, nav2_standby, nav2_shown, NAV_STANDBY_START,
                            NAV2_STANDBY_WHOLE>),
         ORANGE, nav2_failures, nullptr);
string_element adf_caption = TEXT(30, 59, 40, 5, 0, 0, 0, (caption<adf_caption, ADF_CAPTION>),
                                  YELLOW, adf_failures, nullptr);
// The order of the three tokens is fixed by the code that reads them by index: frequency at 0,
// extended mode at 1, extension at 2.
string_element adf_active =
    TEXT(70, 59, 60, 6, token::ADF_FREQUENCY, token::ADF_EXTENDED, token::ADF_EXTENSION,
         adf_active_frequency, YELLOW, adf_failures, adf_selections);
string_element adf_standby_text =
    TEXT(138, 59, 60, 6, 0, 0, 0, adf_standby_frequency, ORANGE, adf_failures, nullptr);
// The only caption with a token. Its value passes through the callback and does not alter the
// text.
string_element com_caption =
    TEXT(30, 84, 40, 5, token::COM_CAPTION_VALUE, 0, 0, (caption<com_caption, COM_CAPTION>), YELLOW,
         com_failures, nullptr);
string_element com_active =
    TEXT(70, 84, 60, 6, token::COM_FREQUENCY, 0, 0, active_frequency<com_active>, YELLOW,
         com_failures, com_selections);
string_element com_standby_text = TEXT(138, 84, 60, 6, 0, 0, 0,
                                       (standby_frequency<com_standby_text, com_standby, com_shown,
                                                          COM_STANDBY_START, COM_STANDBY_WHOLE>),
                                       ORANGE, com_failures, nullptr);
string_element xpdr_caption = TEXT(30, 109, 40, 5, 0, 0, 0, (caption<xpdr_caption, XPDR_CAPTION>),
                                   YELLOW, xpdr_failures, nullptr);
string_element xpdr_code = TEXT(70, 109, 60, 6, token::TRANSPONDER_CODE, 0, 0, transponder_code,
                                YELLOW, xpdr_failures, xpdr_selections);
// The callback reads hours, minutes and seconds by index in this order. The simulator has no
// selection for them here, so the highlight comes from radio_selection.
string_element clock_text = TEXT(30, 134, 90, 9, token::CLOCK_HOURS, token::CLOCK_MINUTES,
                                 token::CLOCK_SECONDS, clock, ORANGE, power_failures, nullptr);
// Reads the same seconds variable as the clock; the minutes are counted by the panel.
string_element chrono_text =
    TEXT(138, 134, 50, 5, token::CLOCK_SECONDS, 0, 0, chronometer, YELLOW, power_failures, nullptr);
// "%d.%02d" takes five characters from 10 on: the field holds five, in a box widened by 10 pixels
// about the same centre, so the characters keep their size and place for the four-character
// values and a value of 10 or more shows whole instead of losing its last digit.
string_element aux_text = TEXT(133, 109, 50, 5, token::AUX_SETTING, 0, 0, auxiliary_setting, YELLOW,
                               power_failures, aux_selections);

// Takes part in the power failure like the clock texts, while the panel picture below has no
// failure list.
static_element legends = {.header = {.element_type = ELEMENT_STATIC,
                                     .resource_id = PICTURE_LEGENDS,
                                     .position = {0, 0},
                                     .gauge = &module_gauge,
                                     .failures = power_failures,
                                     .image_flags = 0x5}};

// Only elements in this list are reached from the panel, so a new text has to be entered here as
// well as defined. The list ends at the null pointer.
element_header* panel_children[] = {&legends.header,
                                    &nav1_caption.header,
                                    &nav1_active.header,
                                    &nav1_standby_text.header,
                                    &nav2_caption.header,
                                    &nav2_active.header,
                                    &nav2_standby_text.header,
                                    &adf_caption.header,
                                    &adf_active.header,
                                    &adf_standby_text.header,
                                    &com_caption.header,
                                    &com_active.header,
                                    &com_standby_text.header,
                                    &xpdr_caption.header,
                                    &xpdr_code.header,
                                    &clock_text.header,
                                    &chrono_text.header,
                                    &aux_text.header,
                                    nullptr};

// The root of the element tree: elements leads to it, and its children lead to all the texts.
static_element radio_panel = {.header = {.element_type = ELEMENT_STATIC,
                                         .resource_id = PICTURE_PANEL,
                                         .position = {0, 0},
                                         .gauge = &module_gauge,
                                         .children = panel_children,
                                         .image_flags = 0x1}};

element_header* elements[] = {&radio_panel.header, nullptr};

// ---------------------------------------------------------------------------------------------
// Selection

void send(u32 event) {
    // For events without a value. The swap calls the host directly because its set events carry a
    // frequency.
    host_send_event(event, 0);
}

// Every standby text is rewritten, with its current highlight, at the next update.
void refresh_standby_texts() {
    // Needed whenever radio_selection may change, because the standby callbacks look at the
    // registers only and would keep the old highlight.
    nav1_shown.known = nav2_shown.known = com_shown.known = adf_shown.known = false;
}

void release_selection() {
    // Leaves radio_selection alone. Callers that go on to select a simulator item have to do so
    // after this call, or the new selection would be released again.
    send(event::RELEASE_INC);
    send(event::RELEASE_DEC);
    refresh_standby_texts();
}

struct select_pair {
    // Sent one after the other, the two events cancel out in the value and leave the item
    // selected.
    int selection;
    u32 increase, decrease;
};
// The clock fields and the standby parts are absent because the panel keeps those selections to
// itself; the transponder digits follow a different scheme.
constexpr select_pair SELECT_PAIRS[] = {
    {NAV1_WHOLE, event::NAV1_WHOLE_INC, event::NAV1_WHOLE_DEC},
    {NAV1_FRACTION, event::NAV1_FRACT_INC, event::NAV1_FRACT_DEC},
    {NAV2_WHOLE, event::NAV2_WHOLE_INC, event::NAV2_WHOLE_DEC},
    {NAV2_FRACTION, event::NAV2_FRACT_INC, event::NAV2_FRACT_DEC},
    {ADF_HUNDREDS, event::ADF_100_INC, event::ADF_100_DEC},
    {ADF_TENS, event::ADF_10_INC, event::ADF_10_DEC},
    {ADF_UNITS, event::ADF_1_INC, event::ADF_1_DEC},
    {COM_WHOLE, event::COM_WHOLE_INC, event::COM_WHOLE_DEC},
    {COM_FRACTION, event::COM_FRACT_INC, event::COM_FRACT_DEC},
    {AUX_SETTING_FIELD, event::AUX_SETTING_INC, event::AUX_SETTING_DEC},
};
// Indexed by selection - XPDR_DIGIT_1, so the order has to match the enumeration, thousands first.
constexpr u32 TRANSPONDER_DIGIT_INC[] = {event::XPDR_1000_INC, event::XPDR_100_INC,
                                         event::XPDR_10_INC, event::XPDR_1_INC};

// Selects a simulator item in the simulator: its select pair, or for a transponder digit its
// increase eight times, which brings the code back to what it was. Other selections send nothing.
void select_in_simulator(int selected) {
    for (const select_pair& pair : SELECT_PAIRS)
        if (pair.selection == selected) {
            // Both have to go out: the increase alone would leave the item one step higher.
            send(pair.increase);
            send(pair.decrease);
            return;
        }
    // XPDR_DIGIT_3 is 12, so index 2 sends XPDR_10_INC eight times: a digit 5 runs through 6, 7,
    // 0, 1, 2, 3, 4 and is 5 again.
    if (selected >= XPDR_DIGIT_1 && selected <= XPDR_DIGIT_4)
        for (int i = 0; i < TRANSPONDER_DIGIT_VALUES; ++i)
            send(TRANSPONDER_DIGIT_INC[selected - XPDR_DIGIT_1]);
}

void select_and_send(int selected) {
    // Both sides are set together because step_key sends only a generic step for these items,
    // which acts on whatever the simulator has selected.
    radio_selection = selected;
    select_in_simulator(selected);
}

// Steps the standby part `selected` (20 to 28) one up or down.
void step_standby(int selected, direction way) {
    // The ADF steps work on kHz and extension as one value, since a step may carry from one to the
    // other. They change this copy, which is written back at the end.
    tuning::adf_frequency adf{adf_standby, adf_standby_ext};
    switch (selected) {
    case NAV1_STANDBY_WHOLE:
        // Whole MHz are stepped within the limits of the radio's band; the fraction steps take no
        // band.
        nav1_standby = tuning::step_whole(nav1_standby, tuning::NAV_BAND, way);
        break;
    case NAV1_STANDBY_FRACTION:
        nav1_standby = tuning::step_fraction(nav1_standby, way);
        break;
    case NAV2_STANDBY_WHOLE:
        nav2_standby = tuning::step_whole(nav2_standby, tuning::NAV_BAND, way);
        break;
    case NAV2_STANDBY_FRACTION:
        nav2_standby = tuning::step_fraction(nav2_standby, way);
        break;
    case COM_STANDBY_WHOLE:
        com_standby = tuning::step_whole(com_standby, tuning::COM_BAND, way);
        break;
    case COM_STANDBY_FRACTION:
        com_standby = tuning::step_fraction(com_standby, way);
        break;
    case ADF_STANDBY_HUNDREDS:
        // Hundreds and units behave differently in extended mode, where the thousands and tenths
        // exist; the tens do not depend on it.
        tuning::step_adf_hundreds(adf, adf_extended_mode(), way);
        break;
    case ADF_STANDBY_TENS:
        tuning::step_adf_tens(adf, way);
        break;
    case ADF_STANDBY_UNITS:
        tuning::step_adf_units(adf, adf_extended_mode(), way);
        break;
    default:
        // Any other selection leaves all registers as they were.
        return;
    }
    // After a NAV or COM step this stores the unchanged values. No refresh is needed, since the
    // standby callbacks compare the registers themselves.
    adf_standby = adf.khz;
    adf_standby_ext = adf.extension;
}

// ---------------------------------------------------------------------------------------------
// Keys and areas

void click() {
    sound_play(SOUND_CLICK_ID);
}

// Left keys of the radio rows: step through the parts of the row's active field.
template <int FIRST, int LAST> i32 HOST_CALL radio_left_key(mouse_position*, u32) {
    // The key only moves the selection; the value is changed by the step keys or the digit areas.
    click();
    // Removes the orange highlight of a standby part that may have been selected before.
    refresh_standby_texts();
    // From outside the row, or from its last part, it goes to the first. For the ADF that is 5, 6,
    // 7, 5; for NAV1 it is 1, 2, 1.
    int selected = radio_selection >= FIRST && radio_selection < LAST ? radio_selection + 1 : FIRST;
    select_and_send(selected);
    return 0;
}

// Left key of the clock row: hours, minutes, seconds. Right key of the ADF row: hundreds, tens,
// units of the standby. Right keys of NAV1, NAV2 and COM: whole MHz and fraction of the standby.
template <int FIRST, int LAST> i32 HOST_CALL cycling_key(mouse_position*, u32) {
    click();
    // The fields reached by this key have no selection in the simulator, so whatever is selected
    // there is let go and its highlight disappears.
    release_selection();
    // For the clock this runs 14, 15, 16, 14. The standby texts pick up the new value at the next
    // update, because the release has marked them for rewriting.
    radio_selection =
        radio_selection >= FIRST && radio_selection < LAST ? radio_selection + 1 : FIRST;
    return 0;
}

// Right key of the transponder row: the auxiliary setting.
i32 HOST_CALL aux_key(mouse_position*, u32) {
    click();
    // Comes before the selection, which it would otherwise undo.
    release_selection();
    select_and_send(AUX_SETTING_FIELD);
    return 0;
}

// Right key of the clock row: the chronometer starts again at the next update.
i32 HOST_CALL chrono_key(mouse_position*, u32) {
    click();
    // The chronometer callback finds this mark and takes the second of that update as its new
    // base.
    chrono_base_second = CHRONO_NOT_STARTED;
    chrono_minutes = 0;
    // Without this, a restart after more than 30 seconds would find the flag set at a count of 0
    // and show 01:00 at once.
    chrono_minute_armed = 0;
    return 0;
}

// Digits of an active field or of the auxiliary setting: the simulator's own step.
template <u32 EVENT, int SELECTION> i32 HOST_CALL active_area(mouse_position*, u32) {
    // Clears a standby highlight, as the selection moves to an active field.
    refresh_standby_texts();
    // No select pair is needed: the event steps the field and is itself of the kind that selects
    // it in the simulator.
    send(EVENT);
    radio_selection = SELECTION;
    return 0;
}

template <int SELECTION, direction WAY> i32 HOST_CALL standby_area(mouse_position*, u32) {
    // Steps the panel's own register, then makes this part the selected one so that the step keys
    // and the swap key go on with it.
    step_standby(SELECTION, WAY);
    radio_selection = SELECTION;
    // Also marks the standby texts, so the highlight moves here from any other part.
    release_selection();
    return 0;
}

template <u32 EVENT, int SELECTION> i32 HOST_CALL clock_area(mouse_position*, u32) {
    // Lets go of the simulator's selection first; from here on only radio_selection names the
    // clock field.
    release_selection();
    send(EVENT);
    radio_selection = SELECTION;
    return 0;
}

// 1, 2, ..., 16, 20, ..., 29, 1.
i32 HOST_CALL next_key(mouse_position*, u32) {
    click();
    // The bound keeps the value from passing 30; the next two lines then close the gap at 17 and
    // wrap 30 to 1. From NONE the first press gives NAV1_WHOLE.
    if (radio_selection < PAST_LAST) ++radio_selection;
    if (radio_selection == FIRST_UNUSED) radio_selection = NAV1_STANDBY_WHOLE;
    if (radio_selection == PAST_LAST) radio_selection = NAV1_WHOLE;
    // The old selection has to be released before the new one is made.
    release_selection();
    // Sends nothing for the clock fields and the standby parts, which leaves the simulator without
    // a selection there.
    select_in_simulator(radio_selection);
    return 0;
}

i32 HOST_CALL clear_key(mouse_position*, u32) {
    // With NONE the step keys and the swap key do nothing but click.
    radio_selection = NONE;
    click();
    release_selection();
    return 0;
}

// The active frequency goes to the simulator, the standby takes what was active.
void swap_frequency(u32& standby, const string_element& active, u32 set_event) {
    // Read before the set event goes out, so that the standby gets the old frequency even if the
    // event changes the variable at once.
    u32 was_active = static_cast<u32>(active.vars[0].value.integer);
    // The register goes out as BCD, unconverted. With 0x1030 on standby and 0x0800 active, 110.30
    // becomes active and 108.00 the standby.
    host_send_event(set_event, static_cast<i32>(standby));
    standby = was_active;
}

i32 HOST_CALL swap_key(mouse_position*, u32) {
    click();
    // Any part of a radio, active or standby, picks that radio, and the selection stays where it
    // was. The changed register makes the standby text rewrite itself.
    switch (radio_selection) {
    case NAV1_WHOLE:
    case NAV1_FRACTION:
    case NAV1_STANDBY_WHOLE:
    case NAV1_STANDBY_FRACTION:
        swap_frequency(nav1_standby, nav1_active, event::NAV1_SET);
        break;
    case NAV2_WHOLE:
    case NAV2_FRACTION:
    case NAV2_STANDBY_WHOLE:
    case NAV2_STANDBY_FRACTION:
        swap_frequency(nav2_standby, nav2_active, event::NAV2_SET);
        break;
    case ADF_HUNDREDS:
    case ADF_TENS:
    case ADF_UNITS:
    case ADF_STANDBY_HUNDREDS:
    case ADF_STANDBY_TENS:
    case ADF_STANDBY_UNITS: {
        // Both halves are read before either event is sent, since together they form one
        // frequency.
        u32 was_khz = static_cast<u32>(adf_active.vars[0].value.integer);
        u32 was_extension = static_cast<u32>(adf_active.vars[2].value.integer);
        // The ADF needs two set events, which is why it does not use swap_frequency.
        host_send_event(event::ADF_SET, static_cast<i32>(adf_standby));
        host_send_event(event::ADF_EXT_SET, static_cast<i32>(adf_standby_ext));
        adf_standby = was_khz;
        adf_standby_ext = was_extension;
        break;
    }
    case COM_WHOLE:
    case COM_FRACTION:
    case COM_STANDBY_WHOLE:
    case COM_STANDBY_FRACTION:
        swap_frequency(com_standby, com_active, event::COM_SET);
        break;
    // The transponder, the clock, the auxiliary setting and NONE have no standby to exchange.
    default:
        break;
    }
    return 0;
}

bool simulator_item(int selected) {
    // Items for which the simulator holds its own selection, 1 to 13 and 29. The clock fields 14
    // to 16 are not among them and have their own events.
    return (selected >= NAV1_WHOLE && selected <= XPDR_DIGIT_4) || selected == AUX_SETTING_FIELD;
}

bool standby_part(int selected) {
    // Selections that step_standby can handle, 20 to 28.
    return selected >= NAV1_STANDBY_WHOLE && selected <= COM_STANDBY_FRACTION;
}

template <direction WAY> i32 HOST_CALL step_key(mouse_position*, u32) {
    constexpr bool up = WAY == direction::up;
    click();
    // The generic event names no field, so it relies on the simulator's selection agreeing with
    // radio_selection. The clock fields send their own events, the seconds being set to zero by
    // both keys, and the standby parts are stepped within the panel. NONE matches no branch.
    if (simulator_item(radio_selection))
        send(up ? event::INCREASE_SELECTED : event::DECREASE_SELECTED);
    else if (radio_selection == CLOCK_HOURS_FIELD)
        send(up ? event::CLOCK_HOURS_INC : event::CLOCK_HOURS_DEC);
    else if (radio_selection == CLOCK_MINUTES_FIELD)
        send(up ? event::CLOCK_MINUTES_INC : event::CLOCK_MINUTES_DEC);
    else if (radio_selection == CLOCK_SECONDS_FIELD)
        send(event::CLOCK_SECONDS_ZERO);
    else if (standby_part(radio_selection))
        step_standby(radio_selection, WAY);
    return 0;
}

// Help ids of the panel's controls; the host has a text for each.

constexpr u32 ONCE = MOUSE_LEFT_CLICK;
// For controls that step a value while the button is held. The selecting keys and the swap use
// ONCE, since repeats would run through the fields or exchange the frequencies back and forth.
constexpr u32 HELD = MOUSE_LEFT_CLICK | MOUSE_REPEAT;

// One clickable child area, in the gauge's pixel coordinates.
#define AREA(X, Y, W, H, CURSOR, FLAGS, HELP, FUNCTION)                                            \
    {                                                                                              \
        .type = MOUSE_CHILD, .x = X, .y = Y, .width = W, .height = H, .cursor = CURSOR,            \
        .help_id = HELP, .flags = FLAGS, .function = FUNCTION                                      \
    }
// BOX is evaluated four times, so it has to be an expression without side effects, such as
// left_key(0).
#define KEY(BOX, CURSOR, FLAGS, HELP, FUNCTION)                                                    \
    AREA(BOX.x, BOX.y, BOX.width, BOX.height, CURSOR, FLAGS, HELP, FUNCTION)
// Four 15 x 18 areas of a NAV or COM field: whole down, up, fraction down, up.
#define DIGITS_4(X, Y, HELP, WHOLE_DOWN, WHOLE_UP, FRACTION_DOWN, FRACTION_UP)                     \
    AREA(X, Y, 15, 18, CURSOR_DOWN, HELD, HELP, WHOLE_DOWN),                                       \
        AREA(X + 15, Y, 15, 18, CURSOR_UP, HELD, HELP, WHOLE_UP),                                  \
        AREA(X + 30, Y, 15, 18, CURSOR_DOWN, HELD, HELP, FRACTION_DOWN),                           \
        AREA(X + 45, Y, 15, 18, CURSOR_UP, HELD, HELP, FRACTION_UP)
// Each event is paired with the selection it leaves behind: SEL_1 for the left half of the field,
// SEL_2 for the right. The parentheses keep the commas of the template arguments together.
#define ACTIVE_DIGITS(X, Y, HELP, DOWN_1, UP_1, SEL_1, DOWN_2, UP_2, SEL_2)                        \
    DIGITS_4(X, Y, HELP, (active_area<DOWN_1, SEL_1>), (active_area<UP_1, SEL_1>),                 \
             (active_area<DOWN_2, SEL_2>), (active_area<UP_2, SEL_2>))
// Takes the whole-MHz part only and derives the fraction as WHOLE + 1, which holds as long as the
// enumeration keeps them adjacent.
#define STANDBY_DIGITS(X, Y, HELP, WHOLE)                                                          \
    DIGITS_4(X, Y, HELP, (standby_area<WHOLE, direction::down>),                                   \
             (standby_area<WHOLE, direction::up>), (standby_area<WHOLE + 1, direction::down>),     \
             (standby_area<WHOLE + 1, direction::up>))

// The areas follow the characters, 10 pixels each. The ADF text starts at x = 70 with its
// thousands place, so the hundreds, tens and units lie at 80, 90 and 100. The clock starts at 30:
// hours at 30 and 40, a colon at 50, minutes at 60 and 70, seconds from 90. The auxiliary box is
// centred on 158, where its down and up halves meet. Areas have to stand between the region entry
// and MOUSE_END.
mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},
    // NAV1
    KEY(left_key(0), CURSOR_HAND, ONCE, help::RADIO_NAV1,
        (radio_left_key<NAV1_WHOLE, NAV1_FRACTION>)),
    ACTIVE_DIGITS(70, 10, help::RADIO_NAV1, event::NAV1_WHOLE_DEC, event::NAV1_WHOLE_INC,
                  NAV1_WHOLE, event::NAV1_FRACT_DEC, event::NAV1_FRACT_INC, NAV1_FRACTION),
    KEY(right_key(0), CURSOR_HAND, ONCE, help::RADIO_NAV1,
        (cycling_key<NAV1_STANDBY_WHOLE, NAV1_STANDBY_FRACTION>)),
    STANDBY_DIGITS(138, 10, help::RADIO_NAV1, NAV1_STANDBY_WHOLE),
    // NAV2
    KEY(left_key(1), CURSOR_HAND, ONCE, help::RADIO_NAV2,
        (radio_left_key<NAV2_WHOLE, NAV2_FRACTION>)),
    ACTIVE_DIGITS(70, 35, help::RADIO_NAV2, event::NAV2_WHOLE_DEC, event::NAV2_WHOLE_INC,
                  NAV2_WHOLE, event::NAV2_FRACT_DEC, event::NAV2_FRACT_INC, NAV2_FRACTION),
    KEY(right_key(1), CURSOR_HAND, ONCE, help::RADIO_NAV2,
        (cycling_key<NAV2_STANDBY_WHOLE, NAV2_STANDBY_FRACTION>)),
    STANDBY_DIGITS(138, 35, help::RADIO_NAV2, NAV2_STANDBY_WHOLE),
    // ADF
    KEY(left_key(2), CURSOR_HAND, ONCE, help::RADIO_ADF, (radio_left_key<ADF_HUNDREDS, ADF_UNITS>)),
    AREA(80, 60, 10, 18, CURSOR_UP, HELD, help::RADIO_ADF,
         (active_area<event::ADF_100_INC, ADF_HUNDREDS>)),
    AREA(90, 60, 10, 18, CURSOR_UP, HELD, help::RADIO_ADF,
         (active_area<event::ADF_10_INC, ADF_TENS>)),
    AREA(100, 60, 10, 18, CURSOR_UP, HELD, help::RADIO_ADF,
         (active_area<event::ADF_1_INC, ADF_UNITS>)),
    KEY(right_key(2), CURSOR_HAND, ONCE, help::RADIO_ADF,
        (cycling_key<ADF_STANDBY_HUNDREDS, ADF_STANDBY_UNITS>)),
    AREA(148, 60, 10, 18, CURSOR_UP, HELD, help::RADIO_ADF,
         (standby_area<ADF_STANDBY_HUNDREDS, direction::up>)),
    AREA(158, 60, 10, 18, CURSOR_UP, HELD, help::RADIO_ADF,
         (standby_area<ADF_STANDBY_TENS, direction::up>)),
    AREA(168, 60, 10, 18, CURSOR_UP, HELD, help::RADIO_ADF,
         (standby_area<ADF_STANDBY_UNITS, direction::up>)),
    // COM
    KEY(left_key(3), CURSOR_HAND, ONCE, help::RADIO_COM, (radio_left_key<COM_WHOLE, COM_FRACTION>)),
    ACTIVE_DIGITS(70, 85, help::RADIO_COM, event::COM_WHOLE_DEC, event::COM_WHOLE_INC, COM_WHOLE,
                  event::COM_FRACT_DEC, event::COM_FRACT_INC, COM_FRACTION),
    KEY(right_key(3), CURSOR_HAND, ONCE, help::RADIO_COM,
        (cycling_key<COM_STANDBY_WHOLE, COM_STANDBY_FRACTION>)),
    STANDBY_DIGITS(138, 85, help::RADIO_COM, COM_STANDBY_WHOLE),
    // Transponder
    KEY(left_key(4), CURSOR_HAND, ONCE, help::RADIO_TRANSPONDER,
        (radio_left_key<XPDR_DIGIT_1, XPDR_DIGIT_4>)),
    AREA(70, 110, 10, 18, CURSOR_UP, HELD, help::RADIO_TRANSPONDER,
         (active_area<event::XPDR_1000_INC, XPDR_DIGIT_1>)),
    AREA(80, 110, 10, 18, CURSOR_UP, HELD, help::RADIO_TRANSPONDER,
         (active_area<event::XPDR_100_INC, XPDR_DIGIT_2>)),
    AREA(90, 110, 10, 18, CURSOR_UP, HELD, help::RADIO_TRANSPONDER,
         (active_area<event::XPDR_10_INC, XPDR_DIGIT_3>)),
    AREA(100, 110, 10, 18, CURSOR_UP, HELD, help::RADIO_TRANSPONDER,
         (active_area<event::XPDR_1_INC, XPDR_DIGIT_4>)),
    // Clock
    KEY(left_key(5), CURSOR_HAND, ONCE, help::RADIO_CLOCK,
        (cycling_key<CLOCK_HOURS_FIELD, CLOCK_SECONDS_FIELD>)),
    AREA(30, 135, 10, 18, CURSOR_DOWN, HELD, help::RADIO_CLOCK,
         (clock_area<event::CLOCK_HOURS_DEC, CLOCK_HOURS_FIELD>)),
    AREA(40, 135, 10, 18, CURSOR_UP, HELD, help::RADIO_CLOCK,
         (clock_area<event::CLOCK_HOURS_INC, CLOCK_HOURS_FIELD>)),
    AREA(60, 135, 10, 18, CURSOR_DOWN, HELD, help::RADIO_CLOCK,
         (clock_area<event::CLOCK_MINUTES_DEC, CLOCK_MINUTES_FIELD>)),
    AREA(70, 135, 10, 18, CURSOR_UP, HELD, help::RADIO_CLOCK,
         (clock_area<event::CLOCK_MINUTES_INC, CLOCK_MINUTES_FIELD>)),
    AREA(90, 135, 20, 18, CURSOR_HAND, ONCE, help::RADIO_CLOCK,
         (clock_area<event::CLOCK_SECONDS_ZERO, CLOCK_SECONDS_FIELD>)),
    KEY(right_key(5), CURSOR_HAND, ONCE, help::RADIO_CHRONO, chrono_key),
    // Auxiliary setting
    KEY(right_key(4), CURSOR_HAND, ONCE, help::RADIO_AUX, aux_key),
    AREA(138, 110, 20, 18, CURSOR_DOWN, HELD, help::RADIO_AUX,
         (active_area<event::AUX_SETTING_DEC, AUX_SETTING_FIELD>)),
    AREA(158, 110, 20, 18, CURSOR_UP, HELD, help::RADIO_AUX,
         (active_area<event::AUX_SETTING_INC, AUX_SETTING_FIELD>)),
    // The keys below the screen
    KEY(lower_key(INCREASE_KEY_X), CURSOR_UP, HELD, help::RADIO_INCREASE, step_key<direction::up>),
    KEY(lower_key(DECREASE_KEY_X), CURSOR_DOWN, HELD, help::RADIO_DECREASE,
        step_key<direction::down>),
    KEY(lower_key(SWAP_KEY_X), CURSOR_HAND, ONCE, help::RADIO_SWAP, swap_key),
    KEY(lower_key(NEXT_KEY_X), CURSOR_HAND, ONCE, help::RADIO_NEXT, next_key),
    KEY(lower_key(CLEAR_KEY_X), CURSOR_HAND, ONCE, help::RADIO_CLEAR, clear_key),
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};
// The number has to be changed along with the table; a lost or doubled entry then stops the build.
static_assert(sizeof rects / sizeof rects[0] == 58 + 3,
              "the whole-gauge region, 58 areas, its end and the list end");

} // namespace

// Uses the common frame functions throughout: the panel's own work is done in the element
// callbacks and the mouse functions, and the registers get their start values at the first update.
gauge_header module_gauge = {.version = GAUGE_HEADER_VERSION,
                             .name = "Korvan-AIRBUS-FMC-2K-v1s",
                             .elements = elements,
                             .query = frame_query,
                             .install = frame_install,
                             .initialize = frame_initialize,
                             .update = frame_update,
                             .generate = frame_generate,
                             .draw = frame_draw,
                             .kill = frame_kill,
                             .size_x_mm = 140};

// No variables of its own at gauge level, as the texts bring theirs with them in their element
// records.
const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
