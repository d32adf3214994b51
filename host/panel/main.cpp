// panel: the development host's program. `panel help` lists its commands and options.
#include "serve.h"
#include "show.h"

#include "core/scenario.h"

#include "platform/input_file.h"
#include "platform/path.h"
#include "platform/shared_memory.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// Returns an empty string when the file can be read, else the reason for the message. It stands
// outside the unnamed namespace because the parsers of panel serve and panel show call it too.
std::string unreadable_file(const std::string& path) {
    const platform::input_file file =
        platform::input_file_check(path, UINT64_MAX); // its reader bounds it
    return file.missing ? "no such file" : file.problem;
}

namespace {

// The simulator folder beside the program's own folder (build/<preset>/sim next to bin/).
std::string default_sim_folder() {
    // The link names the running binary wherever it was started from. If it cannot be read, or the
    // folder found has no Gauges in it, the folder compiled in as PANEL_DEFAULT_SIM_DIR is used.
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto sim = exe.parent_path().parent_path() / "sim";
        if (std::filesystem::is_directory(sim / "Gauges")) return sim.string();
    }
    return PANEL_DEFAULT_SIM_DIR;
}

// `arguments` is an empty string, not null, for a command without any: print_help looks at its
// first character.
struct command_row {
    const char* name;
    const char* arguments;
    const char* help;
};
const command_row COMMANDS[] = {
    {"run", "FILE.scn [OPTION]...", "run a scenario (exit status 1 when it fails)"},
    {"show", "[OPTION]...",
     "the panel in a window (with no display, or with --png, drawn to a PNG picture)"},
    {"serve", "[OPTION]...",
     "the panel in web browsers: / the whole panel, /display/NAME one gauge"},
    {"commands", "", "list the scenario commands"},
    {"help", "", "this list (also --help, -h)"},
};
// Each row here has a value name. run() counts on that: it takes the word after an option as its
// value and prints row->value when there is none, so an option without a value would need a branch
// of its own there.
const option_row RUN_OPTIONS[] = {
    {"--sim", "DIR", "the simulator folder (default: sim/ beside the program's bin/)"},
    {"--out", "DIR", "where the scenario's pictures go"},
    {"--shared-namespace", "NAME",
     "the run's named records live in this namespace, so other programs can open them"},
};

// A row whose `value` is null is a plain switch and prints its name alone. Names shorter than 24
// characters are padded so that the help texts line up.
void print_option(std::FILE* out, const option_row& row) {
    std::string name = std::string(row.name) + (row.value ? std::string(" ") + row.value : "");
    std::fprintf(out, "    %-24s %s\n", name.c_str(), row.help);
}

// The caller picks the stream: stdout when help was asked for, stderr when the program was started
// with no command.
void print_help(std::FILE* out) {
    std::fprintf(out, "usage: panel COMMAND [OPTION]...\n\ncommands:\n");
    for (const command_row& c : COMMANDS) {
        std::string call =
            std::string("panel ") + c.name + (c.arguments[0] ? std::string(" ") + c.arguments : "");
        std::fprintf(out, "  %-34s %s\n", call.c_str(), c.help);
    }
    std::fprintf(out, "\noptions of panel run:\n");
    for (const option_row& row : RUN_OPTIONS)
        print_option(out, row);
    std::fprintf(out, "\noptions of panel show:\n");
    for (const option_row& row : show_options_table())
        print_option(out, row);
    std::fprintf(out, "\noptions of panel serve:\n");
    for (const option_row& row : serve_options_table())
        print_option(out, row);
}

// A bad command line: the message, what is accepted, and the exit status 2.
int bad(const std::string& message) {
    std::fprintf(stderr, "panel: %s (panel help lists the commands and options)\n",
                 message.c_str());
    return 2;
}

// The scenario file comes first and the options after it, so a first word starting with "--" is
// taken as a missing file. Returns 2 for a bad command line, 1 for a scenario that fails or
// throws, 0 otherwise.
int run(const std::vector<std::string>& args) {
    if (args.empty() || args[0].rfind("--", 0) == 0)
        return bad("run needs a scenario file: panel run FILE.scn");
    const std::string& file = args[0];
    if (std::string why = unreadable_file(file); !why.empty())
        return bad("run '" + file + "': " + why);
    std::string sim = default_sim_folder();
    std::string out;
    // Each pass takes an option and its value; an option given twice keeps the last value.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        const option_row* row = nullptr;
        for (const option_row& r : RUN_OPTIONS)
            if (option == r.name) row = &r;
        if (row == nullptr)
            return bad("unknown option '" + option +
                       "' for run; accepted: --sim, --out, --shared-namespace");
        if (i + 1 >= args.size())
            return bad(option + " needs a value: " + option + " " + row->value);
        const std::string& value = args[++i];
        // The table lookup has already refused unknown names, so the last branch can only be
        // --shared-namespace. It takes effect at once, before the panel is built below.
        if (option == "--sim")
            sim = value;
        else if (option == "--out")
            out = value;
        else if (!platform::shared_memory_set_namespace(value.c_str()))
            // Named records of this run live in this namespace, so other programs can open them.
            return bad("--shared-namespace '" + value +
                       "': letters, digits, '.', '_' and '-', at most 100 characters");
    }
    if (std::error_code ec; !std::filesystem::is_directory(sim, ec))
        return bad("--sim '" + sim + "': no such folder");
    // Made absolute first, so that the base folder and the panel get the same path, which no
    // longer depends on the current folder.
    sim = std::filesystem::absolute(sim).string();
    platform::path_set_base(sim);
    // Building the panel and running the scenario may both throw; either way the user gets one
    // FAILED line and status 1.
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

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        print_help(stderr);
        return 2;
    }
    const std::string& verb = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // The bare word "help" counts only as the command, but --help and -h count anywhere: `panel
    // run x.scn --help` prints the list and runs nothing.
    bool help = verb == "help";
    for (const std::string& word : args)
        help = help || word == "--help" || word == "-h";
    if (help) {
        print_help(stdout);
        return 0;
    }
    if (verb == "commands") {
        if (!rest.empty()) return bad("commands takes no options, found '" + rest[0] + "'");
        // Needs no panel or simulator folder, so the list can be printed before either is looked
        // for.
        for (const auto& [name, command] : host::scenario_commands().all())
            std::printf("%s\n", command.usage.c_str());
        return 0;
    }
    // Checked before the stale records are reclaimed, so a mistyped command touches nothing. Past
    // this point the command is one of three, which is why run() needs no test at the end.
    if (verb != "run" && verb != "show" && verb != "serve")
        return bad("unknown command '" + verb + "'; commands: run, show, serve, commands, help");
    // Records that earlier runs left behind when they died go first.
    platform::shared_memory_reclaim_stale();
    if (verb == "show") return panel_show(rest, default_sim_folder());
    if (verb == "serve") return panel_serve(rest, default_sim_folder());
    return run(rest);
}
