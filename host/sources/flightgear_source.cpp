/*
 * Exchanges variables with FlightGear over one non-blocking UDP socket. Each frame, advance()
 * first sends local changes, then drains the socket, applies the newest good packet and updates
 * the stale state; after_frame() sends what the frame changed. Two maps keep the directions apart:
 * given_ holds the values a change is measured against, and pending_ holds sent values that
 * packets still under way must not undo. start() must succeed before packets can flow, and the
 * panel must outlive the source, which keeps a reference to it.
 */
#include "flightgear_source.h"

#include "core/panel.h"

#include "platform/clock.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace host {
namespace {

constexpr std::uint32_t HOLD_SENT_MS =
    1000; // a value sent is kept until FlightGear echoes it, this long at most
// The top port is 65535, so the panel's own may be 65534 at most.
constexpr int PORT_MAX = 65534; // FlightGear's input is the port + 1

bool loopback(std::uint32_t address_network) {
    return (ntohl(address_network) >> 24) == 127;
}

std::string join(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names)
        text += (text.empty() ? "" : ", ") + n;
    return text;
}

bool same(double a, double b) {
    // The tolerance is 1e-6 up to a magnitude of 1 and grows with `a` beyond it: at 30000 it is
    // 0.03. It keeps rounding on the way through text from looking like a change.
    return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(a));
}

} // namespace

std::uint64_t fg_counts::dropped_total() const {
    std::uint64_t total = other_sender;
    for (std::uint64_t d : dropped)
        total += d;
    return total;
}

std::string fg_address_parse(const std::string& text, fg_address* address) {
    fg_address a;
    std::string port = text;
    // Without a colon the whole text is the port and the host stays at the loopback default;
    // ":5500" has an empty host and is refused.
    if (std::size_t colon = text.rfind(':'); colon != std::string::npos) {
        a.host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (a.host == "localhost") a.host = "127.0.0.1";
        in_addr parsed{};
        if (inet_pton(AF_INET, a.host.c_str(), &parsed) != 1)
            return "'" + a.host + "' is not an IPv4 address (such as 192.168.1.20) or localhost";
    }
    char* end = nullptr;
    long n = std::strtol(port.c_str(), &end, 10);
    // A number too large for strtol comes back as LONG_MAX and so fails the range check; *address
    // is written only when everything has passed.
    if (port.empty() || *end != 0 || n < 1 || n > PORT_MAX)
        return "the port is a number from 1 to " + std::to_string(PORT_MAX) + ", not '" + port +
               "'";
    a.port = static_cast<int>(n);
    *address = a;
    return {};
}

flightgear_source::flightgear_source(panel& host, fg_address address)
    : host_(host), address_(std::move(address)) {
    say = [&host](const std::string& line) { host.notice(line); };
}

flightgear_source::~flightgear_source() {
    // Takes back the failures this source set, or they would stay active in the panel after it is
    // gone.
    show_stale(false);
    if (socket_ >= 0) close(socket_);
}

std::string flightgear_source::name() const {
    return "FlightGear at " + address_.host + ":" + std::to_string(address_.port);
}

// Returns an empty text on success, else the reason. The address is parsed again because a source
// can be constructed without fg_address_parse.
std::string flightgear_source::start() {
    in_addr peer{};
    if (inet_pton(AF_INET, address_.host.c_str(), &peer) != 1)
        return "'" + address_.host + "' is not an IPv4 address";
    peer_ = peer.s_addr;
    socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket_ < 0) return std::string("no UDP socket: ") + std::strerror(errno);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(address_.port));
    // Only a FlightGear on another machine needs the panel to listen beyond the loopback.
    local.sin_addr.s_addr = loopback(peer_) ? htonl(INADDR_LOOPBACK) : htonl(INADDR_ANY);
    if (bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        // The reason is saved first because close() may change errno; the -1 then keeps the
        // destructor from closing the descriptor a second time.
        std::string why = std::strerror(errno);
        close(socket_);
        socket_ = -1;
        return "cannot listen on UDP port " + std::to_string(address_.port) + ": " + why;
    }
    std::vector<std::string> missing;
    // Only the first table is checked here; what another table lacks is said in advance() once a
    // packet names it.
    const fg_table& generic = fg_tables().front();
    for (const token_info& info : token_table()) {
        bool given = false;
        for (const fg_row& row : generic.rows)
            given = given || (row.out && row.token == info.token);
        if (!given) missing.push_back(info.name);
    }
    if (!missing.empty())
        say("FlightGear gives no value for " + std::to_string(missing.size()) +
            " tokens, which keep their defaults: " + join(missing));
    last_packet_ms_ = platform::clock_ms();
    show_stale(true); // failed until the first packet
    return {};
}

int flightgear_source::local_port() const {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    if (socket_ < 0 || getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &size) != 0)
        return 0;
    return ntohs(local.sin_port);
}

// True means a datagram was read, even one that was dropped, so that a caller's loop goes on to
// those behind it. With a timeout of 0 there is no poll, and the non-blocking recvfrom returns at
// once on an empty queue.
bool flightgear_source::receive(int timeout_ms) {
    if (socket_ < 0) return false;
    if (timeout_ms > 0) {
        pollfd p{socket_, POLLIN, 0};
        if (poll(&p, 1, timeout_ms) <= 0) return false;
    }
    char buffer[FG_PACKET_MAX + 1];
    sockaddr_in from{};
    socklen_t from_size = sizeof from;
    ssize_t n = recvfrom(socket_, buffer, sizeof buffer, MSG_TRUNC,
                         reinterpret_cast<sockaddr*>(&from), &from_size);
    if (n < 0) return false;
    // The socket is not connected, so any host that reaches the port can send to it; the sender is
    // compared by address, and its port may be any.
    if (from_size < sizeof from || from.sin_family != AF_INET || from.sin_addr.s_addr != peer_) {
        ++counts_.other_sender;
        return true;
    }
    // MSG_TRUNC gives the datagram's whole size: one longer than the buffer is dropped as long.
    take(buffer, static_cast<std::size_t>(n));
    return true;
}

void flightgear_source::take(const char* data, std::size_t size) {
    fg_packet packet;
    fg_fault fault = fg_packet_read(data, size, &packet);
    if (fault != fg_fault::none) {
        ++counts_.dropped[static_cast<int>(fault)];
        return;
    }
    ++counts_.taken;
    // A later packet replaces one not yet applied: of three that arrive between frames, all count
    // as taken but only the third reaches the variables.
    newest_ = std::move(packet);
    have_newest_ = true;
    last_packet_ms_ = platform::clock_ms();
    any_packet_ = true;
}

void flightgear_source::advance(double) {
    // Must come before the packet is applied, which would overwrite a local change before it was
    // noticed.
    write_back(); // what changed since the last frame (a key between frames)
    while (receive(0)) {
    }
    if (have_newest_) {
        have_newest_ = false;
        table_ = newest_.table;
        if (tables_said_.insert(table_->name).second && !table_->lacking.empty())
            say("FlightGear's table " + table_->name + " has no property for " +
                join(table_->lacking) + ": they keep their defaults");
        // This overwrites the tokens with a value just sent as well; the loop below puts those
        // back where needed.
        fg_packet_apply(newest_, host_.vars());
        const std::uint32_t now = platform::clock_ms();
        for (auto it = pending_.begin(); it != pending_.end();) {
            const bool echoed = same(host_.vars().read_number(it->first), it->second.first);
            // Example: 250 is sent at 5000 ms and a packet at 5400 still says 240, so 250 is put
            // back; at 6001 the hold is over and the packet's value stands. The unsigned
            // difference stays right when the clock wraps.
            const bool expired = now - it->second.second > HOLD_SENT_MS;
            if (!echoed && !expired) host_.vars().set_number(it->first, it->second.first);
            it = echoed || expired ? pending_.erase(it) : std::next(it);
        }
        // Rebuilt after the held values are back, so they do not count as new changes, and from
        // empty, as the table may differ from the last one.
        given_.clear();
        for (const fg_row* field : table_->in_fields())
            for (const fg_row& row : table_->rows)
                if (row.in &&
                    (&row == field || (row.type == fg_type::mode && row.path == field->path)))
                    given_[row.token] = host_.vars().read_number(row.token);
    }
    // With FG_STALE_SECONDS at 2, the silence turns stale at exactly 2000 ms.
    show_stale(!any_packet_ || platform::clock_ms() - last_packet_ms_ >= FG_STALE_SECONDS * 1000);
}

void flightgear_source::after_frame() {
    write_back();
}

void flightgear_source::write_back() {
    // Until a first packet has been applied there is no table to lay out a line, nor a given value
    // to compare with.
    if (table_ == nullptr || socket_ < 0) return;
    std::vector<u32> changed;
    for (auto& [token, value] : given_)
        if (!same(host_.vars().read_number(token), value)) changed.push_back(token);
    if (changed.empty()) return;
    const std::uint32_t now = platform::clock_ms();
    for (u32 token : changed) {
        // Moving the reference to the new value keeps the next call from sending the same change
        // again.
        given_[token] = host_.vars().read_number(token);
        pending_[token] = {given_[token], now};
    }
    // One changed token sends the whole line, since the format has a field for each in field of
    // the table.
    const std::string line = fg_packet_write(*table_, host_.vars());
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(address_.port + 1));
    to.sin_addr.s_addr = peer_;
    if (sendto(socket_, line.data(), line.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
        static_cast<ssize_t>(line.size()))
        ++counts_.sent;
}

void flightgear_source::show_stale(bool stale) {
    if (stale == stale_) return;
    stale_ = stale;
    if (stale) {
        for (u32 key : FG_STALE_FAILURES)
            if (host_.failures().insert(key).second) failures_set_.insert(key);
    } else {
        for (u32 key : failures_set_)
            host_.failures().erase(key);
        failures_set_.clear();
    }
}

std::string flightgear_source::status() const {
    if (!any_packet_) return "waiting for FlightGear on UDP port " + std::to_string(address_.port);
    if (!stale_) return {};
    const double silent = (platform::clock_ms() - last_packet_ms_) / 1000.0;
    char text[80];
    // Without floor, "%.0f" would round 3.7 s up to 4.
    std::snprintf(text, sizeof text, "no packet from FlightGear for %.0f s", std::floor(silent));
    return text;
}

int flightgear_source::wait_packets(int count, double seconds) {
    const std::uint64_t before = counts_.taken;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Dropped datagrams use up time but do not count. Packets are only taken here; the variables
    // change at the next advance().
    while (counts_.taken - before < static_cast<std::uint64_t>(count)) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is cut to whole milliseconds, so less than one ends the wait.
        if (left.count() <= 0) break;
        receive(static_cast<int>(left.count()));
    }
    return static_cast<int>(counts_.taken - before);
}

std::shared_ptr<flightgear_source> flightgear_source_open(panel& host, const std::string& address,
                                                          std::string* why) {
    fg_address a;
    *why = fg_address_parse(address, &a);
    if (!why->empty()) return nullptr;
    auto source = std::make_shared<flightgear_source>(host, a);
    *why = source->start();
    // On failure the only reference goes out of scope, and the source is destroyed with it.
    return why->empty() ? source : nullptr;
}

} // namespace host
