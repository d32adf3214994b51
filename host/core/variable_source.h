// Where the host's variables come from, one source at a time: the built-in aircraft, a scenario's
// own settings, or a running FlightGear. A front end (the window, a picture, a scenario) starts
// the source once, and around every frame it lets the source move the variables on before the
// frame and take back what the frame's events changed after it.
#pragma once

#include <memory>
#include <string>

namespace host {

class aircraft;
class variable_store;

class variable_source {
public:
    virtual ~variable_source() = default;

    virtual std::string name() const = 0;
    // Once, before the first frame; "" when it started, else why not.
    virtual std::string start() { return {}; }
    // Before a frame: the variables moved on by `seconds` of panel time.
    virtual void advance(double seconds) = 0;
    // After a frame: what the frame's events (clicks, keys) changed is passed on.
    virtual void after_frame() {}
    // "" while the source is sound, else what is wrong ("no packet from FlightGear for 2 s").
    virtual std::string status() const { return {}; }
};

// The built-in aircraft flies the variables (a flight script shares the same aircraft).
class aircraft_source : public variable_source {
public:
    explicit aircraft_source(std::shared_ptr<host::aircraft> plane) : plane_(std::move(plane)) {}
    std::string name() const override { return "the built-in aircraft"; }
    void advance(double seconds) override;
    const std::shared_ptr<host::aircraft>& plane() const { return plane_; }

private:
    std::shared_ptr<host::aircraft> plane_;
};

// The variables stay as they were set (a scenario's `set` lines, events): nothing flies them.
class settings_source : public variable_source {
public:
    std::string name() const override { return "the scenario's settings"; }
    void advance(double) override {}
};

} // namespace host
