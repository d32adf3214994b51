// The panel served to web browsers (Boost.Beast over Boost.Asio, on the thread that drives the
// panel): the pages of the whole panel and of each gauge alone, and a WebSocket for each open page
// that carries the picture's changed rectangles out and the page's pointer and keys in.
//
// After each frame publish() sends every page what changed on its picture since it was last sent,
// as one message; a page whose last message is still being written, or that has not said it drew
// it ("drawn"), gets nothing more until then, and then the rectangles changed since, from the
// picture as it is then: a slow page or network gets the latest picture, never a queue. A still
// picture sends nothing.
//
// A message (little-endian): "PF", u16 version 1, u32 frame, f64 the time of that frame (ms since
// 1970), u16 width, u16 height, u16 rectangle count, u16 0, then per rectangle u16 x, y, w, h,
// u32 byte count and the rectangle as a PNG.
#pragma once

#include "core/panel_layout.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace host {

struct web_options {
    std::string address = "127.0.0.1"; // where it listens
    unsigned short port = 8080;        // 0: a free port the system picks
    std::string page_folder;           // the page's files (host/web/page)
    std::string token; // "": none asked for (a server listening beyond the machine has one)
    std::size_t max_connections = 16; // open connections, pages and sockets together
};

// What the server did and refused since it started.
struct web_counts {
    std::uint64_t requests = 0, sockets = 0;
    std::uint64_t refused_token = 0;       // no token, or a wrong one
    std::uint64_t refused_host = 0;        // a Host or Origin of another site
    std::uint64_t refused_path = 0;        // a path that could leave the page's folder
    std::uint64_t refused_size = 0;        // a request or its header too long
    std::uint64_t refused_method = 0;      // anything but GET
    std::uint64_t refused_connections = 0; // beyond max_connections
    std::uint64_t refused_flood = 0;       // a socket that sent too much, too fast
    std::uint64_t not_found = 0;
    std::uint64_t bad_messages = 0; // socket messages that are not the page's inputs
    std::uint64_t messages_sent = 0, bytes_sent = 0;
    std::uint64_t refused() const {
        return refused_token + refused_host + refused_path + refused_size + refused_method +
               refused_connections + refused_flood;
    }
};

// The most a page may send: a burst of this many messages, then this many a second.
constexpr int WEB_INPUT_BURST = 240;
constexpr int WEB_INPUT_PER_SECOND = 120;
constexpr std::size_t WEB_HEADER_MAX = 8192;

class web_server {
public:
    // Listens; throws std::runtime_error when it cannot (the address in use, not this machine's).
    web_server(panel& host, panel_layout& layout, const web_options& options);
    ~web_server();
    web_server(const web_server&) = delete;
    web_server& operator=(const web_server&) = delete;

    unsigned short port() const;
    // The address to open: http://ADDRESS:PORT/, with ?token= when one is asked for.
    std::string url() const;

    // Serves requests and sockets for `time` (at least what is ready now).
    void serve_for(std::chrono::steady_clock::duration time);
    // After a frame: each page's changed rectangles out.
    void publish();

    const web_counts& counts() const;
    std::size_t connections() const;
    // Sockets open now, and bytes of their messages not yet taken by the system.
    std::size_t sockets() const;
    std::size_t bytes_waiting() const;

    struct impl; // the sessions reach it

private:
    std::unique_ptr<impl> impl_;
};

} // namespace host
