// panel: the development host's program.
//
//   panel run FILE.scn [--sim DIR] [--out DIR] [--shared-namespace NAME]
//                                                run a scenario (exit status 1 when it fails)
//   panel show [--cfg FILE] [--sim DIR] [--png FILE] ...
//                                                the panel in a window (see show.cpp)
//   panel commands                               list the scenario commands
#include "show.h"

#include "core/scenario.h"

#include "platform/path.h"
#include "platform/shared_memory.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The simulator folder beside the program's own folder (build/<preset>/sim next to bin/).
std::string default_sim_folder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto sim = exe.parent_path().parent_path() / "sim";
        if (std::filesystem::is_directory(sim / "Gauges")) return sim.string();
    }
    return PANEL_DEFAULT_SIM_DIR;
}

int usage() {
    std::fprintf(stderr,
                 "usage: panel run FILE.scn [--sim DIR] [--out DIR] [--shared-namespace NAME]\n"
                 "       panel show [--cfg FILE] [--sim DIR] [--png FILE] [--seconds N] [--size WxH]\n"
                 "                  [--open WINDOW]...\n"
                 "       panel commands\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string verb = argv[1];
    if (verb == "commands") {
        for (const auto& [name, command] : host::scenario_commands().all())
            std::printf("%s\n", command.usage.c_str());
        return 0;
    }
    // Records that earlier runs left behind when they died go first.
    platform::shared_memory_reclaim_stale();
    if (verb == "show") return panel_show(std::vector<std::string>(argv + 2, argv + argc), default_sim_folder());
    if (verb != "run" || argc < 3) return usage();
    std::string file = argv[2];
    std::string sim = default_sim_folder();
    std::string out;
    for (int i = 3; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--sim" && i + 1 < argc) sim = argv[++i];
        else if (option == "--out" && i + 1 < argc) out = argv[++i];
        else if (option == "--shared-namespace" && i + 1 < argc) {
            // Named records of this run live in this namespace, so other programs can open them.
            if (!platform::shared_memory_set_namespace(argv[++i])) {
                std::fprintf(stderr, "panel: bad shared-memory namespace '%s'\n", argv[i]);
                return 2;
            }
        } else return usage();
    }
    sim = std::filesystem::absolute(sim).string();
    platform::path_set_base(sim);
    try {
        host::panel panel(sim);
        host::scenario_result result = host::scenario_run_file(panel, file, out);
        if (!result.ok) {
            std::fprintf(stderr, "FAILED %s\n", result.message.c_str());
            return 1;
        }
        std::printf("ok %s (%d commands)\n", file.c_str(), result.commands);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "FAILED %s: %s\n", file.c_str(), e.what());
        return 1;
    }
    return 0;
}
