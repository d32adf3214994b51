// Message boxes. Gauges call message_box as they would the platform's; the host decides how a box
// is shown (printed, recorded for a test, drawn in its window).
#pragma once

#include <functional>
#include <string>

namespace platform {

using message_sink =
    std::function<void(const std::string& text, const std::string& caption, unsigned flags)>;

// Shows a box; returns 1 (the "OK" answer). Without a sink the box is written to stderr.
int message_box(const char* text, const char* caption, unsigned flags);
void message_set_sink(message_sink sink);

} // namespace platform
