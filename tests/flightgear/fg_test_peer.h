// What the tests send in FlightGear's place: its packets (in the panel's protocol) from a UDP
// socket of their own on a loopback address.
#pragma once

#include "sources/flightgear_map.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace fg_test {

// A packet of a table with every field 0 (or empty text) except the properties given.
inline std::string packet_of(const host::fg_table& table,
                             const std::map<std::string, std::string>& values = {},
                             const std::string& version = "") {
    char v[16];
    std::snprintf(v, sizeof v, "%08x", table.version());
    std::string line = std::string(host::FG_PROTOCOL_MAGIC) + "," + table.name + "," +
                       (version.empty() ? v : version);
    for (const host::fg_row* row : table.out_rows()) {
        auto it = values.find(row->path);
        const bool text = row->type == host::fg_type::text || row->type == host::fg_type::mode;
        line += "," + (it != values.end() ? it->second : text ? "" : "0");
    }
    return line + "\n";
}

// A UDP socket of the test's own, standing in for FlightGear.
class udp_peer {
public:
    explicit udp_peer(const char* address, int port = 0) {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, address, &local.sin_addr);
        bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
    }
    ~udp_peer() { close(fd_); }
    bool bound() const { return bound_; }
    void send(int port, const std::string& text) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sendto(fd_, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    // One datagram within a second, or "".
    std::string receive() {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0) return "";
        char buffer[65536];
        ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : "";
    }

private:
    int fd_ = -1;
    bool bound_ = false;
};

} // namespace fg_test
