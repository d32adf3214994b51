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
    {42039, "Autopilot speed (knots or Mach)"},
    {42049, "Autopilot vertical speed"},
};
const int HELP_TEXT_COUNT = static_cast<int>(sizeof HELP_TEXTS / sizeof HELP_TEXTS[0]);

const char* help_text(u32 id) {
    if (id == 0) return nullptr;
    for (const help_text_entry& entry : HELP_TEXTS)
        if (entry.id == id) return entry.text;
    return nullptr;
}

} // namespace host
