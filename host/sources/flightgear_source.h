// The variables from a running FlightGear: its generic protocol streams the properties of the
// table (flightgear_map.h) over UDP to the panel, and the panel writes back, to FlightGear's
// input port (the panel's port + 1 on FlightGear's machine), what the gauges' events changed.
//
// Only packets from FlightGear's address are taken; the newest one before a frame sets the
// variables. Short, long, foreign or broken packets and those from another address are dropped
// and counted. With no packet for FG_STALE_SECONDS the source says so and the host's failures of
// the displays are active until packets come again.
#pragma once

#include "core/variable_source.h"
#include "flightgear_map.h"
#include "flightgear_packet.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace host {

class panel;

constexpr double FG_STALE_SECONDS = 2;
// The failures that blank or freeze the displays (1 the displays' power, 7 the air data
// instruments, 8 the standby attitude) while FlightGear is silent.
constexpr u32 FG_STALE_FAILURES[] = {1, 7, 8};

struct fg_address {
    std::string host = "127.0.0.1"; // FlightGear's machine; the panel listens on all addresses
                                    // only when this is not the loopback
    int port = 0;                   // the panel listens here; FlightGear's input is port + 1
};
// Reads [HOST:]PORT (HOST a dotted IPv4 address or localhost); "" when it reads, else why not.
std::string fg_address_parse(const std::string& text, fg_address* address);

struct fg_counts {
    std::uint64_t taken = 0;        // packets that set the variables
    std::uint64_t dropped[6] = {};  // by fg_fault (none unused)
    std::uint64_t other_sender = 0; // from an address other than FlightGear's
    std::uint64_t sent = 0;         // packets written back to FlightGear
    std::uint64_t dropped_total() const;
};

class flightgear_source : public variable_source {
public:
    flightgear_source(panel& host, fg_address address);
    ~flightgear_source() override;
    flightgear_source(const flightgear_source&) = delete;
    flightgear_source& operator=(const flightgear_source&) = delete;

    std::string name() const override;
    std::string start() override;          // opens the socket; names what FlightGear cannot give
    void advance(double seconds) override; // takes the packets that arrived
    void after_frame() override;           // writes back what the frame's events changed
    std::string status() const override;

    // Waits up to `seconds` of real time until `count` more packets were taken; how many were.
    int wait_packets(int count, double seconds);
    const fg_counts& counts() const { return counts_; }
    const fg_table* table() const { return table_; } // the table of the last packet, or none
    int local_port() const; // the port bound (the one asked for, or the system's for 0)

    // Lines said once (what FlightGear cannot give, the aircraft's lacks); the host's notices by
    // default.
    std::function<void(const std::string&)> say;

private:
    bool receive(int timeout_ms); // one datagram, if any arrives in time; true when one was read
    void take(const char* data, std::size_t size);
    void write_back(); // a packet to FlightGear when a written-back token changed
    void show_stale(bool stale);

    panel& host_;
    fg_address address_;
    int socket_ = -1;
    std::uint32_t peer_ = 0; // FlightGear's IPv4 address, network order
    fg_counts counts_;
    fg_packet newest_;
    bool have_newest_ = false;
    const fg_table* table_ = nullptr;
    std::uint32_t last_packet_ms_ = 0;
    bool any_packet_ = false, stale_ = false;
    std::set<u32> failures_set_;  // the failures this source made active
    std::map<u32, double> given_; // written-back tokens as FlightGear last gave them
    std::map<u32, std::pair<double, std::uint32_t>> pending_; // sent values held until echoed
    std::set<std::string> tables_said_;
};

// The started source a front end's `--flightgear [HOST:]PORT` names; nullptr, with why not in
// `why`, when the address does not read or its port cannot be opened.
std::shared_ptr<flightgear_source> flightgear_source_open(panel& host, const std::string& address,
                                                          std::string* why);

} // namespace host
