#include "help_texts.h"

namespace host {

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
    {42039, "Autopilot airspeed"},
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
};
const int HELP_TEXT_COUNT = static_cast<int>(sizeof HELP_TEXTS / sizeof HELP_TEXTS[0]);

const char* help_text(u32 id) {
    if (id == 0) return nullptr;
    for (const help_text_entry& entry : HELP_TEXTS)
        if (entry.id == id) return entry.text;
    return nullptr;
}

} // namespace host
