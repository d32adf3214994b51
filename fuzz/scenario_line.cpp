// The scenario language's line splitter on any line.
#include "core/scenario.h"

#include <cstdint>
#include <string>

// Feeds the input to scenario_split as a single line and traps if a returned text is longer than
// it; a scenario_error is an accepted outcome.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    try {
        host::scenario_args args = host::scenario_split(line);
        for (const host::scenario_arg& a : args)
            if (a.text.size() > line.size()) __builtin_trap();
    } catch (const host::scenario_error&) {
    }
    return 0;
}
