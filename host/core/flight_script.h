// A scripted flight: a scenario file run in the panel's own time, for the window and for pictures.
// Every line runs when it is reached, except `time +SECONDS`, which waits while the aircraft flies
// those seconds (the front end flies it, frame by frame). The script shares the front end's
// aircraft, so `aircraft start ground` starts the aircraft being flown; a `gauge NAME` line for a
// gauge the panel already shows uses that one, so a script that clicks a control runs both with
// the whole panel and on its own.
#pragma once

#include "scenario.h"

#include <memory>
#include <string>
#include <vector>

namespace host {

class flight_script {
public:
    flight_script(panel& host, std::shared_ptr<aircraft> plane, const std::string& text,
                  const std::string& name);
    ~flight_script();
    flight_script(const flight_script&) = delete;
    flight_script& operator=(const flight_script&) = delete;

    // Runs the lines due once `seconds` more have been flown; false once the script has ended
    // (failed() says whether a line failed, message() why).
    bool advance(double seconds);
    bool finished() const { return next_ >= lines_.size() && waiting_ <= 0; }
    bool failed() const { return !message_.empty(); }
    const std::string& message() const { return message_; }

private:
    scenario_context context_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    double waiting_ = 0;
    std::string message_;
};

// Reads a script file; throws host_error when it cannot be read.
std::string flight_script_read(const std::string& path);

} // namespace host
