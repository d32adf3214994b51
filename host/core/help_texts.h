// The help texts the host shows over a mouse region, by the region's help id.
#pragma once

#include "runtime/gauge.h"

namespace host {

struct help_text_entry {
    u32 id;
    const char* text;
};

// Every help id the gauges use, with its text.
extern const help_text_entry HELP_TEXTS[];
extern const int HELP_TEXT_COUNT;

// The text for a help id; nullptr for 0 or an id the host has no text for.
const char* help_text(u32 id);

} // namespace host
