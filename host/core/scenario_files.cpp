// Scenario commands on the files of the simulator folder, as the gauges find them there: a file
// written before a gauge loads (the GPS unit's flight plan), or taken away.
//
// The real folder is never changed. The first such command of a scenario gives the scenario a
// private simulator folder: a new folder holding a link to every entry of the real one, which
// becomes the folder the gauges' relative paths resolve against. Files are written (and links
// taken away) there, so scenarios that run at the same time never see each other's files. Gauges
// still load from the real folder's Gauges. At the end of the scenario the private folder goes
// and relative paths resolve against the folder they did before.
#include "scenario.h"

#include "platform/path.h"

#include <filesystem>
#include <fstream>

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr const char* PRIVATE_FOLDER = "private sim folder";

fs::path make_private_folder(scenario_context& c) {
    const std::string made = platform::folder_make_temporary("panel-sim-");
    if (made.empty()) c.fail("cannot make a private simulator folder");
    fs::path folder = made;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(c.host.sim_folder(), ec)) {
        const fs::path link = folder / entry.path().filename();
        if (!platform::path_link(fs::absolute(entry.path()).string(), link.string())) {
            fs::remove_all(folder, ec);
            c.fail("cannot link " + entry.path().string() + " into the private simulator folder");
        }
    }
    return folder;
}

// The scenario's private simulator folder, made on first use.
fs::path private_folder(scenario_context& c) {
    auto known = c.settings.find(PRIVATE_FOLDER);
    if (known != c.settings.end()) return known->second;
    fs::path folder = make_private_folder(c);
    std::string previous_base = platform::path_base();
    platform::path_set_base(folder.string());
    c.settings[PRIVATE_FOLDER] = folder.string();
    c.at_end.push_back([folder, previous_base] {
        platform::path_set_base(previous_base);
        std::error_code ec;
        fs::remove_all(folder, ec);
    });
    return folder;
}

// A plain file name in the simulator folder: no folder part, nothing that climbs out of it.
fs::path file_in(scenario_context& c, const std::string& name) {
    fs::path relative(name);
    if (name.empty() || relative.is_absolute() || relative.has_parent_path() || name == "." ||
        name == "..")
        c.fail("'" + name + "' is not a file name of the simulator folder");
    return private_folder(c) / relative;
}

void cmd_file(scenario_context& c, const scenario_args& a) {
    // file NAME [crlf] [unterminated], then the file's lines, then a line "end"
    if (a.empty() || a.size() > 3) c.fail("usage: " + c.command->usage);
    bool crlf = false, unterminated = false;
    for (std::size_t i = 1; i < a.size(); ++i) {
        if (a[i].text == "crlf")
            crlf = true;
        else if (a[i].text == "unterminated")
            unterminated = true;
        else
            c.fail("usage: " + c.command->usage);
    }
    int first_line = c.line;
    std::string content, line;
    bool ended = false;
    while (c.read_line && c.read_line(line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "end") {
            ended = true;
            break;
        }
        content += line;
        content += crlf ? "\r\n" : "\n";
    }
    if (!ended) {
        c.line = first_line;
        c.fail("file " + a[0].text + " has no line \"end\"");
    }
    if (unterminated && !content.empty()) content.resize(content.size() - (crlf ? 2 : 1));

    fs::path path = file_in(c, a[0].text);
    std::error_code ec;
    fs::remove(path, ec); // a link to the real folder's file: replace the link, not the file
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (!out.flush()) c.fail("cannot write " + path.string());
}

void cmd_remove(scenario_context& c, const scenario_args& a) {
    c.need(a, 1, 1);
    fs::path path = file_in(c, a[0].text);
    std::error_code ec;
    fs::remove(path, ec);
}

} // namespace

void add_file_commands(scenario_registry& r) {
    r.add({"file", "file NAME [crlf] [unterminated], its lines, then end", cmd_file});
    r.add({"remove", "remove NAME", cmd_remove});
}

} // namespace host
