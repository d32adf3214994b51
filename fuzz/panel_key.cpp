// The CRT displays' reader of the host's configuration file: any text as Fltsim98.cfg, read for
// both displays' entries.
#include "crt/panel_key.h"

#include "platform/path.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A folder of its own, made the host folder, that holds the configuration file: in memory where
// the machine has a memory file system, as a file is written for every input.
const std::string& host_folder() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* folder = [] {
        char in_memory[] = "/dev/shm/fuzz-panel-key-XXXXXX";
        char on_disk[] = "/tmp/fuzz-panel-key-XXXXXX";
        const char* made = mkdtemp(in_memory);
        if (made == nullptr) made = mkdtemp(on_disk);
        auto* path = new std::string(made ? made : "/tmp");
        platform::path_set_base(*path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(host_folder(), ignored);
        });
        return path;
    }();
    return *folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen((host_folder() + "/Fltsim98.cfg").c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    for (const char* entry : {PFD_KEY_ENTRY, ND_KEY_ENTRY}) {
        panel_key key = PFD_KEY_BUILT_IN;
        host_cfg_panel_key(entry, &key.key, &key.modifier_bits);
        volatile i32 seen = key.key ^ key.modifier_bits;
        (void)seen;
    }
    return 0;
}
