// panel.cfg: the parser on any text, then the layout's arithmetic on what it accepted.
#include "core/panel_config.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    host::panel_config config = host::panel_config_parse(text, "fuzz.cfg");
    volatile std::size_t count = config.windows.size() + config.problems.size();
    (void)count;
    return 0;
}
