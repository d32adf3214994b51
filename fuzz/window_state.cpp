// The window state file (panel_window.state beside panel.cfg): any text read, held to a screen
// (the displays' windows too), written back and read again, which must give the same state.
#include "window/window_state.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const host::window_state state =
        host::window_state_fit(host::window_state_parse(text), 1024, 768);
    if (state.width < 0 || state.width > 1024 || state.height < 0 || state.height > 768)
        std::abort();
    for (const auto& [number, at] : state.windows)
        if (number < 0 || number > 99 || std::abs(at.x) > host::STATE_COORDINATE_MAX ||
            std::abs(at.y) > host::STATE_COORDINATE_MAX)
            std::abort();
    for (const auto& [name, place] : state.displays)
        if (name.empty() || name.size() > host::DISPLAY_NAME_MAX || place.width < 1 ||
            place.width > 1024 || place.height < 1 || place.height > 768 ||
            place.x + place.width < host::DISPLAY_KEEP || place.x > 1024 - host::DISPLAY_KEEP ||
            place.y < 0 || place.y > 768 - host::DISPLAY_KEEP)
            std::abort();
    const host::window_state again = host::window_state_parse(host::window_state_text(state));
    if (again.width != state.width || again.height != state.height ||
        again.windows != state.windows || again.displays != state.displays)
        std::abort();
    return 0;
}
