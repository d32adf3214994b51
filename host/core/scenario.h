// Scenario files: a line-based language that loads gauges, sets variables, clicks, drags, presses
// keys, advances time, runs frames, writes pictures and states expectations. Its commands are
// documented in host/SCENARIOS.md; the syntax is kept stable.
//
// A line is a command and its arguments separated by blanks; "double quotes" hold an argument
// with blanks (\" and \\ inside); # starts a comment. Commands of two words ("expect event",
// "write shared") are looked up before commands of one.
#pragma once

#include "panel.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

struct scenario_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct scenario_arg {
    std::string text;
    bool quoted = false;
};

struct scenario_context;
struct scenario_database; // scenario_navdb.cpp
class aircraft;
class variable_source;
using scenario_args = std::vector<scenario_arg>;
using scenario_command_fn = std::function<void(scenario_context&, const scenario_args&)>;

struct scenario_command {
    std::string name;  // "frame", "expect event"
    std::string usage; // "frame [N]"
    scenario_command_fn run;
};

// Sets up, when a run starts, what an area's commands need for the run (a recorder of message
// boxes); the function it returns, if any, undoes it when the run ends.
using scenario_run_hook = std::function<std::function<void()>(scenario_context&)>;

class scenario_registry {
public:
    void add(scenario_command command);
    const scenario_command* find(const std::string& name) const;
    // The command a line's arguments name (two words before one; a quoted first argument names
    // none) and how many arguments its name takes; nullptr when none.
    const scenario_command* lookup(const scenario_args& args, std::size_t* words) const;
    // "unknown command 'WORDS'" for arguments that name no command.
    std::string unknown(const scenario_args& args) const;
    const std::map<std::string, scenario_command>& all() const { return commands_; }

    void add_run_hook(scenario_run_hook hook) { run_hooks_.push_back(std::move(hook)); }
    const std::vector<scenario_run_hook>& run_hooks() const { return run_hooks_; }

private:
    std::map<std::string, scenario_command> commands_;
    std::vector<scenario_run_hook> run_hooks_;
};

// A message box a gauge showed.
struct shown_message {
    std::string text, caption;
};

// The message boxes shown during a run (gauges may show them from their own threads), and how
// many of them expectations have passed over.
struct message_log {
    std::mutex lock;
    std::vector<shown_message> boxes;
    std::size_t seen = 0;
};

// What a running scenario knows.
struct scenario_context {
    panel& host;
    std::string file; // the scenario file, for messages
    int line = 0;
    std::string out_folder;      // where relative picture paths go
    std::size_t events_seen = 0; // events before this index were matched by expectations
    const scenario_command* command = nullptr;

    // Helpers for commands.
    [[noreturn]] void fail(const std::string& message) const;
    gauge_instance& gauge(const std::string& name) const;
    // A whole number, decimal or 0x hexadecimal, within min..max (by default the range of the
    // 32-bit int most arguments land in).
    long long integer(const scenario_arg& arg, const char* what, long long min = INT32_MIN,
                      long long max = INT32_MAX) const;
    long long unsigned32(const scenario_arg& arg, const char* what) const {
        return integer(arg, what, 0, UINT32_MAX);
    }
    double number(const scenario_arg& arg, const char* what) const;
    u32 token(const scenario_arg& arg) const;        // number or table name
    u32 event_id(const scenario_arg& arg) const;     // number or table name
    std::string path(const std::string& name) const; // relative to out_folder
    void need(const scenario_args& args, std::size_t min, std::size_t max) const;
    // Element N of a gauge (depth first, root 0).
    element_state& element(gauge_instance& g, const scenario_arg& number) const;
    // The same, failing "element N is not a slider, moving picture or sprite" unless it is of one
    // of the types (ELEMENT_*) given.
    element_state& element(gauge_instance& g, const scenario_arg& number,
                           std::initializer_list<u32> types) const;
    // Loads a gauge, places it and installs it.
    gauge_instance& add_gauge(const std::string& name, int x, int y, int width) const;
    // Runs one command with its arguments (the command's name left out).
    void run(const scenario_command& command, const scenario_args& args);
    // Fails with "WHAT is r g b, expected R G B" unless `have` (0x00RRGGBB) is the colour given as
    // R G B [TOLERANCE] by the arguments from `first` on.
    void colour(std::uint32_t have, const scenario_args& args, std::size_t first,
                const std::string& what) const;

    // What the run's commands keep between lines; it ends with the run.
    std::map<std::string, std::string> settings;
    message_log messages;
    // Objects a command keeps open until the scenario ends (a shared record it created), by name.
    std::map<std::string, std::shared_ptr<void>> held;

    // For commands followed by lines of their own (file NAME ... end): reads the scenario's next
    // line as it stands, counting it in `line`; false at the end of the scenario.
    std::function<bool(std::string&)> read_line;
    // Run once the scenario has ended, however it ended, the last added first.
    std::vector<std::function<void()>> at_end;
    // The navigation database of the navdb commands, open from `navdb open` to `navdb close` or
    // the end of the run (scenario_navdb.cpp).
    std::shared_ptr<scenario_database> navdb;
    std::shared_ptr<host::aircraft>
        aircraft; // the run's simulated aircraft, once a command needs it
    // Where the variables come from: the scenario's own settings until a command picks another
    // source (the aircraft, FlightGear). It takes what arrived at the start of every frame and
    // passes on what the frame's events changed at its end; a `time` line moves it on.
    std::shared_ptr<variable_source> source;
    void use_source(std::shared_ptr<variable_source> next); // nullptr: none, as at the start
};

// Every command the host offers.
scenario_registry& scenario_commands();

// Splits one line into its arguments; throws scenario_error on an unclosed quote.
scenario_args scenario_split(const std::string& line);

struct scenario_result {
    bool ok = false;
    std::string message; // "file:line: what went wrong" on failure
    int commands = 0;
};

// The platform clock's time at the start of every run.
constexpr std::uint64_t SCENARIO_CLOCK_START_MS = 0;

// Runs a scenario file (or text) against a panel.
scenario_result scenario_run_file(panel& host, const std::string& file,
                                  const std::string& out_folder);
scenario_result scenario_run_text(panel& host, const std::string& text, const std::string& name,
                                  const std::string& out_folder);

// Registration of each area's commands (scenario_*.cpp); listed once in scenario_registry.cpp.
void add_core_commands(scenario_registry& registry);
void add_shared_commands(scenario_registry& registry);
void add_navdb_commands(scenario_registry& registry);
void add_placement_commands(scenario_registry& registry);
void add_sound_commands(scenario_registry& registry);
void add_panel_commands(scenario_registry& registry);
void add_file_commands(scenario_registry& registry);

} // namespace host
