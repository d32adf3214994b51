/*
 * Plays a scenario text against the panel a slice of time at a time. The constructor splits the
 * text into lines, and each call to advance takes the flown seconds off the wait and runs lines
 * until a `time` line leaves some wait over, the lines end or one fails. All commands share one
 * scenario context, so what one line sets up there is available to the next.
 */
#include "flight_script.h"

#include "aircraft.h"
#include "platform/input_file.h"

#include <fstream>
#include <sstream>

namespace host {

// 1 MiB, the size limit handed to the file reader.
constexpr std::uint64_t FLIGHT_SCRIPT_SIZE_MAX = 1u << 20;

flight_script::flight_script(panel& host, std::shared_ptr<aircraft> plane, const std::string& text,
                             const std::string& name)
    : context_{host, name, 0, ""} {
    context_.aircraft = std::move(plane);
    std::istringstream in(text);
    // Blank lines are kept, so that an index plus one is the line number in an error message.
    for (std::string line; std::getline(in, line);)
        lines_.push_back(line);
}

// A source a line picked (`aircraft start`) ends with the script: the panel's frames no longer
// call it.
flight_script::~flight_script() {
    if (context_.source) context_.use_source(nullptr);
}

bool flight_script::advance(double seconds) {
    // The message doubles as the failure flag: once it is set, no later call runs another line.
    if (failed()) return false;
    waiting_ -= seconds;
    const scenario_registry& registry = scenario_commands();
    while (waiting_ <= 0 && next_ < lines_.size()) {
        context_.line = static_cast<int>(next_ + 1);
        // The index moves on before the line runs, so no line is run twice.
        const std::string& line = lines_[next_++];
        try {
            scenario_args args = scenario_split(line);
            if (args.empty()) continue;
            std::size_t words = 0;
            // `words` receives how many words the command's name took; the rest are its arguments.
            const scenario_command* command = registry.lookup(args, &words);
            if (command == nullptr) throw scenario_error(registry.unknown(args));
            scenario_args rest(args.begin() + static_cast<long>(words), args.end());
            if (command->name == "time") { // flown by the front end; the script waits
                if (rest.size() != 1 || rest[0].text.empty() || rest[0].text[0] != '+')
                    throw scenario_error("usage: " + command->usage);
                double wait = context_.number(scenario_arg{rest[0].text.substr(1)}, "seconds");
                if (wait < 0) throw scenario_error("time only goes forward");
                // Added, not assigned, so that time flown past the last wait counts towards this
                // one: with 0.25 seconds over, `time +1` leaves 0.75 to wait.
                waiting_ += wait;
                continue;
            }
            // A gauge the panel shows already is the one the script acts on.
            if (command->name == "gauge" && !rest.empty() &&
                context_.host.find(rest[0].text) != nullptr)
                continue;
            context_.run(*command, rest);
        } catch (const std::exception& e) {
            message_ = context_.file + ":" + std::to_string(context_.line) + ": " + e.what();
            return false;
        }
    }
    // A script that ends in a `time` line goes on returning true until that wait has been flown.
    return !finished();
}

std::string flight_script_read(const std::string& path) {
    platform::input_file file = platform::input_file_read(path, FLIGHT_SCRIPT_SIZE_MAX);
    if (!file.problem.empty())
        throw host_error(path + ": cannot read the flight script: " + file.problem);
    return std::move(file.bytes);
}

} // namespace host
