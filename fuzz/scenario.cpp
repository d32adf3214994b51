// One scenario run of any text against the built simulator folder. Inputs that name a path
// ('/' or '\') are passed over, so that a run only ever writes inside its own output folder; so
// are runs that ask for more than two simulated minutes or 2000 frames in all: legal, but each
// simulated hour takes seconds under the sanitizers, which the fuzzer would report as a hang.
#include "core/scenario.h"

#include "platform/path.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string out_folder() {
    static std::string folder = [] {
        char pattern[] = "/tmp/fuzz-scenario-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

// The simulated seconds and frames the lines of a run ask for, as far as they are numbers.
bool asks_for_long_run(const std::string& text) {
    double seconds = 0, frames = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        host::scenario_args args;
        try {
            args = host::scenario_split(text.substr(start, end - start));
        } catch (const host::scenario_error&) {
        }
        start = end + 1;
        for (std::size_t i = 0; i + 1 < args.size(); ++i) {
            const std::string& word = args[i].text;
            const std::string& next = args[i + 1].text;
            double n = std::strtod(
                next.c_str() + (word == "time" && !next.empty() && next[0] == '+'), nullptr);
            if (!(n == n)) n = 0; // NaN
            if (word == "time") seconds += std::abs(n);
            if (word == "frame" || word == "hold" || word == "steps") frames += std::abs(n);
        }
    }
    return seconds > 120 || frames > 2000;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find_first_of("/\\") != std::string::npos || size > 4096 || asks_for_long_run(text))
        return 0;
    platform::path_set_base(SCENARIO_SIM_DIR);
    host::panel panel(SCENARIO_SIM_DIR);
    host::scenario_run_text(panel, text, "fuzz.scn", out_folder());
    return 0;
}
