// The primary flight display's configuration file: any text read as crt_pfd.cfg; every speed and
// the decision height come out as 32-bit numbers, whatever the file holds.
#include "gauges/crt_pfd/pfd.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The configuration file in a folder of its own: in memory where the machine has a memory file
// system, as a file is written for every input.
const std::string& config_path() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* path = [] {
        char in_memory[] = "/dev/shm/fuzz-pfd-config-XXXXXX";
        char on_disk[] = "/tmp/fuzz-pfd-config-XXXXXX";
        const char* made = mkdtemp(in_memory);
        if (made == nullptr) made = mkdtemp(on_disk);
        auto* file = new std::string(std::string(made ? made : "/tmp") + "/crt_pfd.cfg");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(std::filesystem::path(config_path()).parent_path(),
                                        ignored);
        });
        return file;
    }();
    return *path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(config_path().c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    pfd_config config;
    pfd_config_load(config, config_path(), "crt_pfd");
    volatile i32 seen = config.decision_height;
    for (i32 v : config.stall_speed)
        seen = seen ^ v;
    for (i32 v : config.max_speed)
        seen = seen ^ v;
    return 0;
}
