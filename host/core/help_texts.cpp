/*
 * Maps a numeric help id to a fixed English text by scanning one constant table from the front.
 */
#include "help_texts.h"

namespace host {

// The order of entries is free because the lookup is linear, but an id entered twice would show
// only its first text. The header's extern declaration must be seen before this definition: a
// const array at namespace scope is otherwise private to its source file.
const help_text_entry HELP_TEXTS[] = {
    {41012, "Altimeter setting (left half lowers, right half raises)"},
    {41251, "Spoilers (speedbrake lever)"},
    {41984, "Altimeter"},
    {41994, "Attitude indicator"},
    {42004, "Flaps lever"},
    {42024, "Throttle quadrant and elevator trim"},
    {42030, "Course (NAV1 OBS)"},
    {42031, "Autopilot heading"},
    {42032, "Autopilot altitude"},
    {42039, "Autopilot speed (knots or Mach)"},
    {42049, "Autopilot vertical speed"},
    // Radio and clock panel
    {42060, "NAV1: left key selects the active frequency, right key the standby; click digits to tune"},
    {42061, "NAV2: left key selects the active frequency, right key the standby; click digits to tune"},
    {42062, "ADF: left key selects the active frequency, right key the standby; click digits to tune"},
    {42063, "COM: left key selects the active frequency, right key the standby; click digits to tune"},
    {42064, "Transponder: left key selects a digit; click a digit to step it"},
    {42065, "Auxiliary setting: right key selects it; click to lower or raise"},
    {42066, "Clock: left key selects hours, minutes, seconds; click to set"},
    {42067, "Chronometer: restart"},
    {42068, "Increase the selected field"},
    {42069, "Decrease the selected field"},
    {42070, "Swap standby and active frequency"},
    {42071, "Select the next field"},
    {42072, "Clear the selection"},
    // GPS unit keys
    {42160, "GPS: ACTIVE (steers the autopilot) or STANDBY"},
    {42161, "GPS: course or heading to steer"},
    {42162, "GPS: ground speed instead of the time, for four seconds"},
    {42163, "GPS: at the end of the route (Of: standby, Ps: standby and an event, Ci: circle)"},
    {42164, "GPS: fly the current leg only (single destination)"},
    {42165, "GPS: minutes and seconds or decimal minutes"},
    {42166, "GPS: next leg"},
    {42167, "GPS: previous leg"},
    {42168, "GPS: edit the flight plan (reloaded when the dialog closes)"},
};
// Taken from the array itself, so a new entry needs no change here. It has to be computed where
// the entries are visible, since the header declares the array without a size.
const int HELP_TEXT_COUNT = static_cast<int>(sizeof HELP_TEXTS / sizeof HELP_TEXTS[0]);

// The result points to a string literal, so it lasts for the whole run and must not be freed.
// Callers have to test for nullptr before using it.
const char* help_text(u32 id) {
    if (id == 0) return nullptr;
    for (const help_text_entry& entry : HELP_TEXTS)
        if (entry.id == id) return entry.text;
    return nullptr;
}

} // namespace host
