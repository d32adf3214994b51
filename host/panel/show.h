// panel show: the panel of a panel.cfg in a window, or drawn to a PNG picture.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace host {
class panel;
class panel_layout;
class variable_source;
} // namespace host

// An option of a command: its name, the name of its value (nullptr for none) and what it does.
struct option_row {
    const char* name;
    const char* value;
    const char* help;
};

// The options of `panel show`, in the order the help lists them.
const std::vector<option_row>& show_options_table();

// The panel.cfg's problems on stderr: the gauge modules that are missing in one line (each in
// detail with `verbose`), every other problem as it is.
void report_problems(const std::vector<std::string>& problems, bool verbose);

// The simulator folder (--sim, else the build's) and the panel.cfg (--cfg, else the A320's in
// that folder); the gauges' relative paths resolve against the folder from here on.
struct panel_files {
    std::string sim, cfg;
};
panel_files panel_files_for(const std::string& sim_option, const std::string& cfg_option,
                            const std::string& default_sim);

// The layout's problems reported; 1, with the message, when the panel.cfg has no windows.
int check_layout(const host::panel_layout& layout, const std::string& cfg, bool verbose);

// Opens the windows --open names by the keys' numbers (Shift+N opens window N); 2, with the
// message, for a number the panel lacks.
int open_windows(host::panel_layout& layout, const std::vector<int>& open);

// FlightGear at --flightgear's [HOST:]PORT as the panel's variable source; nullptr, with the
// message on stderr, when it cannot be followed.
std::shared_ptr<host::variable_source> follow_flightgear(host::panel& panel,
                                                         const std::string& address);

// Why a file named on the command line cannot be read ("no such file", "a FIFO, not a regular
// file", "cannot be opened: File name too long"); "" when it is a regular file.
std::string unreadable_file(const std::string& path);

// `args` are the words after "show"; returns the program's exit status (2 for a bad command
// line, with a message on stderr that names the word and says what is accepted).
int panel_show(const std::vector<std::string>& args, const std::string& default_sim);
