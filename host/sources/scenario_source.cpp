// Scenario commands of the variable sources: `source flightgear [HOST:]PORT` follows a running
// FlightGear from the next frame on (the built-in aircraft stops flying), `source settings` goes
// back to the scenario's own settings, and `wait packets N [SECONDS]` waits until N packets from
// FlightGear have been taken and sets the variables from the newest.
#include "core/scenario.h"

#include "flightgear_source.h"

namespace host {
namespace {

constexpr double WAIT_SECONDS_DEFAULT = 10, WAIT_SECONDS_MAX = 600;

void cmd_source(scenario_context& c, const scenario_args& a) {
    c.need(a, 1, 2);
    if (a[0].text == "settings" && a.size() == 1)
        return c.use_source(std::make_shared<settings_source>());
    if (a[0].text != "flightgear" || a.size() != 2) c.fail("usage: " + c.command->usage);
    c.use_source(nullptr); // the source followed before lets go of its port first
    std::string why;
    std::shared_ptr<flightgear_source> source = flightgear_source_open(c.host, a[1].text, &why);
    if (!source) c.fail(why);
    c.use_source(source); // the built-in aircraft no longer flies
}

void cmd_wait_packets(scenario_context& c, const scenario_args& a) {
    c.need(a, 1, 2);
    auto* source = dynamic_cast<flightgear_source*>(c.source.get());
    if (source == nullptr) c.fail("no FlightGear is followed: source flightgear [HOST:]PORT first");
    long long count = c.integer(a[0], "packet count", 1, 100000);
    double seconds = a.size() == 2 ? c.number(a[1], "seconds") : WAIT_SECONDS_DEFAULT;
    if (seconds <= 0 || seconds > WAIT_SECONDS_MAX)
        c.fail("the wait is more than 0 and at most " +
               std::to_string(static_cast<int>(WAIT_SECONDS_MAX)) + " seconds");
    int taken = source->wait_packets(static_cast<int>(count), seconds);
    source->advance(0); // the newest sets the variables now
    if (taken < count)
        c.fail(std::to_string(taken) + " of " + std::to_string(count) +
               " packets came from FlightGear in " + a[a.size() == 2 ? 1 : 0].text +
               (a.size() == 2 ? " s" : "") + " (" +
               std::to_string(source->counts().dropped_total()) + " dropped)");
}

} // namespace

void add_source_commands(scenario_registry& r) {
    r.add({"source", "source flightgear [HOST:]PORT | source settings", cmd_source});
    r.add({"wait packets", "wait packets N [SECONDS]", cmd_wait_packets});
}

} // namespace host
