/*
 * Runs scenario text against a panel, one line at a time, and turns the first failure into a
 * message with its file and line. A line is split into arguments, looked up in the registry and
 * run with the shared context; problems the panel gathered meanwhile count as failures too. The
 * context's helpers convert and check arguments for the commands and report trouble by throwing,
 * which the run loop catches. Two scope objects clean up however the run ends: first the
 * scenario's closing actions and variable source, then what the run hooks set up.
 */
#include "scenario.h"

#include "compositor.h"

#include "element_kind.h"
#include "variable_source.h"

#include "platform/clock.h"
#include "platform/input_file.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace host {

void scenario_registry::add(scenario_command command) {
    // The key is a copy because the command itself is moved into the map. Adding a name again
    // replaces its command.
    std::string name = command.name;
    commands_[name] = std::move(command);
}

const scenario_command* scenario_registry::find(const std::string& name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

const scenario_command* scenario_registry::lookup(const scenario_args& args,
                                                  std::size_t* words) const {
    const scenario_command* command = nullptr;
    if (args.empty() || args[0].quoted) return nullptr;
    if (args.size() >= 2 && (command = find(args[0].text + " " + args[1].text)))
        *words = 2;
    else if ((command = find(args[0].text)))
        *words = 1;
    return command;
}

std::string scenario_registry::unknown(const scenario_args& args) const {
    std::string what = args.empty() ? std::string() : args[0].text;
    // The second word is reported only if some command starts with the first. With "expect event"
    // registered, "expect foo 1" gives 'expect foo', while "bogus foo" gives just 'bogus'.
    bool has_two_word_form = false;
    for (const auto& [known, unused] : commands_)
        has_two_word_form |= known.rfind(what + " ", 0) == 0;
    if (has_two_word_form && args.size() >= 2) what += " " + args[1].text;
    return "unknown command '" + what + "'";
}

element_state& scenario_context::element(gauge_instance& g, const scenario_arg& number) const {
    element_state* state = g.element(static_cast<int>(integer(number, "element number")));
    if (state == nullptr)
        fail(g.name + " has no element " + number.text + " (it has " +
             std::to_string(g.elements.size()) + ", numbered depth first from the root 0)");
    return *state;
}

element_state& scenario_context::element(gauge_instance& g, const scenario_arg& number,
                                         std::initializer_list<u32> types) const {
    element_state& state = element(g, number);
    // The list of kinds grows during the search and is used only if no type matches. Three types
    // read "a X, Y or Z": the article follows the first noun alone, and the last type is joined
    // with " or ".
    std::string kinds;
    std::size_t i = 0;
    for (u32 type : types) {
        if (state.element->element_type == type) return state;
        const char* noun = element_kind_of(type)->noun;
        if (i == 0)
            kinds = std::strchr("aeiou", noun[0]) ? "an " : "a ";
        else
            kinds += i + 1 == types.size() ? " or " : ", ";
        kinds += noun;
        ++i;
    }
    fail("element " + number.text + " is not " + kinds);
}

gauge_instance& scenario_context::add_gauge(const std::string& name, int x, int y,
                                            int width) const {
    gauge_instance& g = host.load(name);
    g.x = x;
    g.y = y;
    g.width = width;
    // A gauge that fails to install, or proves too large below, is unloaded before the error goes
    // on, so the failed command does not leave it on the panel.
    try {
        host.install(g);
    } catch (const host_error&) {
        host.unload(g);
        throw;
    }
    // The panel picture holds every gauge, so a gauge's far edge bounds its size.
    if (g.x + g.width > PANEL_COORDINATE_MAX || g.y + g.height > PANEL_COORDINATE_MAX) {
        // Built before the unload because it reads g, which must not be used afterwards.
        std::string where = std::to_string(g.x) + " " + std::to_string(g.y) + ", " +
                            std::to_string(g.width) + " x " + std::to_string(g.height);
        host.unload(g);
        fail(name + " at " + where + " pixels reaches beyond the panel picture's " +
             std::to_string(PANEL_COORDINATE_MAX) + " pixels");
    }
    return g;
}

void scenario_context::run(const scenario_command& next, const scenario_args& args) {
    // Puts the outer command back whether the inner one returns or throws, since expect error runs
    // another command from within its own.
    struct restore {
        scenario_context& c;
        const scenario_command* saved;
        ~restore() { c.command = saved; }
    } keep{*this, command};
    command = &next;
    next.run(*this, args);
}

void scenario_context::fail(const std::string& message) const {
    throw scenario_error(message);
}

void scenario_context::use_source(std::shared_ptr<variable_source> next) {
    // The hooks hold a bare pointer to the source, so they are cleared before the old source is
    // let go. The new pointer stays good for as long as source holds the object.
    host.on_frame_start = nullptr;
    host.on_frame_end = nullptr;
    source = std::move(next);
    if (variable_source* s = source.get()) {
        host.on_frame_start = [s] { s->advance(0); };
        host.on_frame_end = [s] { s->after_frame(); };
    }
}

gauge_instance& scenario_context::gauge(const std::string& name) const {
    gauge_instance* g = host.find(name);
    if (g == nullptr) fail("no gauge " + name + " on the panel (load it with: gauge " + name + ")");
    host.compositor().draw_waiting(*g); // its picture is read as it stands now
    return *g;
}

long long scenario_context::integer(const scenario_arg& arg, const char* what, long long min,
                                    long long max) const {
    const std::string& s = arg.text;
    errno = 0;
    char* end = nullptr;
    long long value =
        std::strtoll(s.c_str(), &end, 0); // decimal, 0x hexadecimal (64 bits everywhere)
    // Malformed text is told apart from a number that does not fit: "12x" is bad, while
    // "99999999999" parses whole and then falls outside the default range.
    if (s.empty() || *end != '\0') fail(std::string("bad ") + what + " '" + s + "'");
    if (errno == ERANGE || value < min || value > max)
        fail(std::string(what) + " '" + s + "' is out of range (" + std::to_string(min) + " to " +
             std::to_string(max) + ")");
    return value;
}

double scenario_context::number(const scenario_arg& arg, const char* what) const {
    const std::string& s = arg.text;
    // Hexadecimal goes through integer, so fractional forms such as 0x1.8p1 are refused. A bare
    // "0x" is too short for this branch: strtod stops at the x and the text is reported as bad.
    if (s.size() > 2 && (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')))
        return static_cast<double>(integer(arg, what));
    if (s.size() > 3 && s[0] == '-' && s[1] == '0' && (s[2] == 'x' || s[2] == 'X'))
        return static_cast<double>(integer(arg, what));
    char* end = nullptr;
    double value = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0' || !std::isfinite(value))
        fail(std::string("bad ") + what + " '" + s + "'");
    return value;
}

namespace {

constexpr std::uint64_t SCENARIO_FILE_SIZE_MAX = 16u << 20;

// A token or event number, decimal or 0x hexadecimal, that fits in 32 bits; false for text.
bool id_number(const std::string& text, u32* id) {
    // strtoul accepts a sign and would turn -1 into a huge unsigned value, so signed text is
    // refused here and the callers look it up as a name.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long n = std::strtoul(text.c_str(), &end, 0);
    if (*end != '\0' || errno == ERANGE || n > UINT32_MAX) return false;
    *id = static_cast<u32>(n);
    return true;
}

} // namespace

u32 scenario_context::token(const scenario_arg& arg) const {
    u32 n = 0;
    // A number must be in the token table just as a name must, so commands look the result up
    // again without a null test.
    const token_info* info = id_number(arg.text, &n) ? token_lookup(n) : token_lookup(arg.text);
    if (info == nullptr)
        fail("unknown token '" + arg.text + "' (the host's token table does not list it)");
    return info->token;
}

u32 scenario_context::event_id(const scenario_arg& arg) const {
    u32 n = 0;
    // Unlike a token, an event number is taken as it stands, whether or not the event table lists
    // it.
    if (id_number(arg.text, &n)) return n;
    const event_info* info = event_lookup(arg.text);
    if (info == nullptr) fail("unknown event '" + arg.text + "'");
    return info->id;
}

std::string scenario_context::path(const std::string& name) const {
    namespace fs = std::filesystem;
    fs::path p(name);
    if (p.is_relative() && !out_folder.empty()) p = fs::path(out_folder) / p;
    return p.string();
}

void scenario_context::need(const scenario_args& args, std::size_t min, std::size_t max) const {
    if (args.size() < min || args.size() > max)
        fail("usage: " + (command ? command->usage : std::string("?")));
}

void scenario_context::colour(std::uint32_t have, const scenario_args& args, std::size_t first,
                              const std::string& what) const {
    long r = integer(args[first], "red", 0, 255), g = integer(args[first + 1], "green", 0, 255),
         b = integer(args[first + 2], "blue", 0, 255);
    long tolerance = args.size() > first + 3 ? integer(args[first + 3], "tolerance", 0, 255) : 0;
    // Channels are compared one by one and the top byte is ignored. 0x00FF8000 splits into 255 128
    // 0, so 250 128 0 matches with tolerance 5 but not with 4.
    long hr = (have >> 16) & 0xFF, hg = (have >> 8) & 0xFF, hb = have & 0xFF;
    if (std::labs(hr - r) > tolerance || std::labs(hg - g) > tolerance ||
        std::labs(hb - b) > tolerance) {
        char message[80];
        std::snprintf(message, sizeof message, " is %ld %ld %ld, expected %ld %ld %ld", hr, hg, hb,
                      r, g, b);
        fail(what + message);
    }
}

scenario_args scenario_split(const std::string& line) {
    scenario_args args;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        // A # starts a comment only where an argument could begin; in a#b it is an ordinary
        // character.
        if (c == '#') break;
        scenario_arg arg;
        // A quote opens a quoted argument only at its start: ab"c is one plain argument, and "a"b
        // gives two, a and b. An empty pair of quotes still gives an argument, with empty text.
        if (c == '"') {
            arg.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                // A backslash takes the next character as it is, so \n yields the letter n and not
                // a line break.
                if (q == '\\' && i < line.size()) {
                    arg.text += line[i++];
                } else if (q == '"') {
                    closed = true;
                    break;
                } else {
                    arg.text += q;
                }
            }
            if (!closed) throw scenario_error("unclosed quote");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '\n')
                arg.text += line[i++];
        }
        args.push_back(std::move(arg));
    }
    return args;
}

scenario_result scenario_run_text(panel& host, const std::string& text, const std::string& name,
                                  const std::string& out_folder) {
    scenario_result result;
    scenario_context context{host, name, 0, out_folder};
    const scenario_registry& registry = scenario_commands();
    // What the hooks set up for this run is undone when it ends, however it ends.
    struct run_scope {
        // This scope is declared before finish_scenario and so ends after it: the scenario's
        // closing actions run before the hooks' work is undone.
        std::vector<std::function<void()>> undo;
        ~run_scope() {
            for (auto it = undo.rbegin(); it != undo.rend(); ++it)
                (*it)();
        }
    } scope;
    for (const scenario_run_hook& hook : registry.run_hooks())
        if (auto undo = hook(context)) scope.undo.push_back(std::move(undo));
    // Every run starts at the same time of the platform clock, so that what a gauge does at a whole
    // second (the displays' start-up hold) falls at the same line however long start-up took.
    platform::clock_set_manual_at(SCENARIO_CLOCK_START_MS);
    host.clock().resync();
    if (!out_folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(out_folder, ec);
    }
    std::istringstream in(text);
    std::string line;
    // Shares the stream with the main loop, so lines a command takes for itself are not run as
    // commands and the line count stays right.
    context.read_line = [&](std::string& next) {
        if (!std::getline(in, next)) return false;
        ++context.line;
        return true;
    };
    struct finish {
        scenario_context& c;
        ~finish() {
            // An action leaves the list before it runs, so it may add another and that one runs
            // too. None may throw: an exception leaving this destructor ends the program.
            while (!c.at_end.empty()) {
                auto last = std::move(c.at_end.back());
                c.at_end.pop_back();
                last();
            }
            // Passing nullptr also clears the panel's frame hooks, which would otherwise outlive
            // the source they point to.
            if (c.source) c.use_source(nullptr); // the source ends with the run
        }
    } finish_scenario{context};
    auto where = [&] { return name + ":" + std::to_string(context.line) + ": "; };
    try {
        while (std::getline(in, line)) {
            ++context.line;
            scenario_args args = scenario_split(line);
            if (args.empty()) continue;
            std::size_t words = 0;
            const scenario_command* command = registry.lookup(args, &words);
            if (command == nullptr) throw scenario_error(registry.unknown(args));
            context.run(*command,
                        scenario_args(args.begin() + static_cast<long>(words), args.end()));
            ++result.commands;
            // Problems fail the line even though its command returned, and only the first is
            // reported. Taking them after each command ties them to the right line.
            std::vector<std::string> problems = host.take_problems();
            if (!problems.empty()) throw scenario_error(problems.front());
        }
    } catch (const scenario_error& e) {
        result.message = where() + e.what();
        return result;
    } catch (const host_error& e) {
        result.message = where() + e.what();
        return result;
    }
    result.ok = true;
    return result;
}

scenario_result scenario_run_file(panel& host, const std::string& file,
                                  const std::string& out_folder) {
    const platform::input_file text = platform::input_file_read(file, SCENARIO_FILE_SIZE_MAX);
    if (!text.problem.empty()) {
        scenario_result result;
        result.message = file + ": cannot read the scenario file: " + text.problem;
        return result;
    }
    return scenario_run_text(host, text.bytes, file, out_folder);
}

} // namespace host
