// One scenario run of any text against the built simulator folder. Inputs that name a path
// ('/' or '\') are passed over, so that a run only ever writes inside its own output folder.
#include "core/scenario.h"

#include "platform/path.h"

#include <unistd.h>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find_first_of("/\\") != std::string::npos || size > 4096) return 0;
    platform::path_set_base(SCENARIO_SIM_DIR);
    host::panel panel(SCENARIO_SIM_DIR);
    host::scenario_run_text(panel, text, "fuzz.scn", out_folder());
    return 0;
}
