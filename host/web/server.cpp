/*
 * Serves the panel's page over HTTP and, over a WebSocket, sends it the changed parts of a picture
 * and takes its pointer and key input. An http_session checks each request and hands its
 * connection to a socket_session when the page asks for a WebSocket. publish() takes each picture
 * once per frame and offers the changes to the sockets showing it; input goes the other way,
 * through act() to the panel. The sessions share web_server::impl without a lock: handlers run
 * only inside serve_for(), so it and publish() must be called from one thread, in turn.
 */
#include "server.h"

#include "access.h"
#include "client_input.h"
#include "encode.h"
#include "frame_source.h"

#include "core/knob_wheel.h"
#include "platform/keys.h"

#include <utility> // before Asio, whose awaitable.hpp uses std::exchange without it

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace host {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using namespace std::chrono_literals;

constexpr auto REQUEST_TIMEOUT = 15s; // to read a request, and to write its answer
constexpr auto STALLED_WRITE = 30s;   // a message not taken in this time closes its socket
constexpr std::size_t PAGE_FILE_MAX = 1 << 20;
constexpr std::size_t DIRTY_MAX = 32; // rectangles kept apart per page; more become their box
constexpr int BAD_MESSAGES_MAX = 32;  // a socket that sends more bad messages is closed

struct content_type_row {
    const char* extension;
    const char* type;
};
constexpr content_type_row CONTENT_TYPES[] = {
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
};

struct page_file {
    std::string type, body;
};

// The page's folder read once: only these files are ever served.
std::map<std::string, page_file> read_page_folder(const std::string& folder) {
    std::map<std::string, page_file> files;
    std::error_code ec;
    // With an error code a folder that cannot be opened gives no entries instead of an exception,
    // so it ends in the index.html error below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.file_size() > PAGE_FILE_MAX) continue;
        const std::string name = entry.path().filename().string();
        const std::string extension = entry.path().extension().string();
        for (const content_type_row& row : CONTENT_TYPES) {
            if (extension != row.extension ||
                route_of("/page/" + name).what != request_route::page_file)
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream body;
            body << in.rdbuf();
            files[name] = {row.type, body.str()};
        }
    }
    // handle() takes index.html from the map with at(), so the server must not start without it.
    if (files.find("index.html") == files.end())
        throw std::runtime_error("the web page's folder " + folder + " has no index.html");
    return files;
}

// Low byte first, whatever the machine: 0x0102 goes out as 02 01.
void put_u16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void put_u32(std::string& out, std::uint32_t v) {
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}
// The eight bytes go out in the machine's own order.
void put_f64(std::string& out, double v) {
    char bytes[8];
    std::memcpy(bytes, &v, 8);
    out.append(bytes, 8);
}

// The system clock, so the value counts from 1970, but it can jump when the clock is set; timeouts
// use steady_clock instead.
double wall_ms() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Adds rectangles to a page's list of what it has not been sent, within the picture; a list grown
// long becomes the one box around it.
void add_dirty(std::vector<platform::rect>& dirty, const std::vector<platform::rect>& changed,
               int w, int h) {
    const platform::rect all{0, 0, w, h};
    for (const platform::rect& r : changed) {
        const platform::rect clipped = r.intersected(all);
        if (clipped.empty()) continue;
        // Only an equal rectangle is left out; overlapping ones are both kept, and their common
        // pixels are sent twice.
        if (std::find(dirty.begin(), dirty.end(), clipped) == dirty.end()) dirty.push_back(clipped);
    }
    if (dirty.size() <= DIRTY_MAX) return;
    // With a 33rd rectangle the list shrinks to one box, which may cover unchanged pixels too:
    // more to encode, but nothing changed is lost.
    platform::rect box = dirty[0];
    for (const platform::rect& r : dirty)
        box = {std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
               std::max(box.bottom, r.bottom)};
    dirty.assign(1, box);
}

} // namespace

class socket_session;

// The state the sessions share. They keep a plain reference to it, so it must outlive them; ~impl
// sees to that order.
struct web_server::impl {
    panel& host;
    panel_layout& layout;
    web_options options;
    std::map<std::string, page_file> files;
    // First, so that the sessions its handlers hold go while the rest is still there (~impl).
    std::unique_ptr<net::io_context> io = std::make_unique<net::io_context>();
    std::optional<tcp::acceptor> acceptor{std::in_place, *io};
    web_counts counts;
    // Shared with each connection_slot, so a slot can count itself down whatever the order in
    // which it and this struct go.
    std::shared_ptr<std::size_t> connections = std::make_shared<std::size_t>(0);
    std::uint32_t frame = 0;
    double frame_ms = 0; // when the last frame was published (ms since 1970)
    // Set first when the server goes down; from then on handlers start no new work and a session's
    // destructor leaves the lists alone.
    bool stopping = false;

    // A picture pages show and the sockets that show it.
    struct source_entry {
        frame_source source;
        std::set<socket_session*> sockets;
        source_entry(panel& host, panel_layout& layout, const std::string& name)
            : source(host, layout, name) {}
    };
    // By gauge name, "" for the whole panel. An entry is made when a socket first asks for it and
    // is not erased while the server lives, so a session may keep a plain pointer to it.
    std::map<std::string, std::unique_ptr<source_entry>> sources;
    // Not owners: join() adds a session and leave() takes it out, before the session is destroyed.
    std::set<socket_session*> all_sockets;
    socket_session* mouse_holder = nullptr; // the socket whose press the panel holds
    socket_session* frame_holder = nullptr; // the socket moving a sub-panel by its title bar

    impl(panel& h, panel_layout& l, const web_options& o) : host(h), layout(l), options(o) {}
    ~impl() {
        // The acceptor works on the io_context and so goes before it. Destroying the context
        // destroys the handlers still waiting and with them the sessions they keep alive, whose
        // destructors read this struct.
        acceptor.reset();
        io.reset();
    }

    void accept();
    // Pages that show the same picture get the same entry, so its changes are taken once per frame
    // and given to each of them.
    source_entry* source(const std::string& name) {
        auto it = sources.find(name);
        if (it == sources.end())
            it = sources.emplace(name, std::make_unique<source_entry>(host, layout, name)).first;
        return it->second.get();
    }
    // Asks the panel rather than source(), which would make an entry for a name that does not
    // exist.
    bool gauge_exists(const std::string& name) { return host.find(name) != nullptr; }
    std::string gauge_names() const {
        std::string names;
        for (const auto& g : host.gauges())
            names += (names.empty() ? "" : ", ") + g->name;
        return names;
    }
};

// Holds a place among the server's connections while a connection lives.
struct connection_slot {
    // The http_session passes its slot on to the socket_session it turns into, so a connection
    // keeps one place through the upgrade.
    std::shared_ptr<std::size_t> count;
    explicit connection_slot(std::shared_ptr<std::size_t> c) : count(std::move(c)) { ++*count; }
    ~connection_slot() { --*count; }
};

// One page's WebSocket.
class socket_session : public std::enable_shared_from_this<socket_session> {
public:
    // The allowance of messages starts full, so a page may send a burst at once.
    socket_session(web_server::impl& server, tcp::socket socket,
                   std::shared_ptr<connection_slot> slot, web_server::impl::source_entry* entry)
        : server_(server), ws_(std::move(socket)), slot_(std::move(slot)), entry_(entry),
          tokens_(WEB_INPUT_BURST), refilled_(std::chrono::steady_clock::now()) {}

    ~socket_session() {
        // A session can go without close() having run; its plain pointers must then still be taken
        // out of the server's lists.
        if (!server_.stopping) leave();
    }

    void start(http::request<http::empty_body> request) {
        // From here on the waiting handlers own the session: each holds self, and when the last
        // one ends without starting another, the session is destroyed.
        request_ = std::move(request);
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        ws_.read_message_max(CLIENT_MESSAGE_MAX);
        ws_.binary(true);
        // A picture in one frame, not in 4 KB pieces: sending a whole panel's message then takes
        // 26 us of processor time, not 64-71 us (bench_web_libraries).
        ws_.auto_fragment(false);
        // The session joins the lists only once the handshake is done; a failed one has nothing to
        // undo.
        ws_.async_accept(request_, [self = shared_from_this()](beast::error_code ec) {
            if (ec) return;
            self->join();
            self->read();
        });
    }

    // After a frame: what changed on the picture is added to what the page has not been sent.
    void changed(const std::vector<platform::rect>& rects, int w, int h) {
        // The rectangles tell the difference from the frame before, which a page that has just
        // joined never got; its first message is therefore the whole picture.
        if (whole_) {
            rects_.assign(1, platform::rect{0, 0, w, h});
            whole_ = false;
        } else {
            add_dirty(rects_, rects, w, h);
        }
    }

    // Sends what the page has not been sent, unless a message is on its way or not drawn yet.
    void send() {
        // Called after each frame, after each finished write and when the page says it has drawn.
        // While a write is under way message_ must stay untouched, and until the page has drawn,
        // the changes gather in rects_.
        if (writing_ || drawing_ || rects_.empty() || !joined_) return;
        // The picture as it is now, not as it was when the rectangles were gathered: a slow page
        // skips the frames between and gets the newest pixels.
        const image& picture = entry_->source.picture();
        // A header of 24 bytes comes first, with the count of rectangles at byte 20; each
        // rectangle then takes 12 bytes for its place, size and PNG length, followed by the PNG.
        std::string out = "PF";
        put_u16(out, 1);
        put_u32(out, server_.frame);
        put_f64(out, server_.frame_ms);
        put_u16(out, static_cast<unsigned>(picture.width));
        put_u16(out, static_cast<unsigned>(picture.height));
        // The count is known only after the empty rectangles are left out, so its place is kept
        // and filled in after the loop.
        std::size_t count_at = out.size();
        put_u16(out, 0);
        put_u16(out, 0);
        unsigned count = 0;
        for (const platform::rect& r : rects_) {
            // Rectangles gathered before the picture shrank can reach beyond it, so they are
            // clipped again to its present size.
            const platform::rect clipped = r.intersected({0, 0, picture.width, picture.height});
            if (clipped.empty()) continue;
            const std::string png = encode_png(picture, clipped);
            put_u16(out, static_cast<unsigned>(clipped.left));
            put_u16(out, static_cast<unsigned>(clipped.top));
            put_u16(out, static_cast<unsigned>(clipped.width()));
            put_u16(out, static_cast<unsigned>(clipped.height()));
            put_u32(out, static_cast<std::uint32_t>(png.size()));
            out += png;
            ++count;
        }
        rects_.clear();
        if (count == 0) return;
        out[count_at] = static_cast<char>(count & 0xFF);
        out[count_at + 1] = static_cast<char>(count >> 8);
        message_ = std::move(out);
        // Two waits begin together: writing_ ends when the system has taken the bytes, drawing_
        // when the page answers "drawn". The next message needs both to have ended.
        writing_ = drawing_ = true;
        write_since_ = std::chrono::steady_clock::now();
        ws_.async_write(net::buffer(message_),
                        [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                            self->writing_ = false;
                            if (ec) return self->close();
                            ++self->server_.counts.messages_sent;
                            self->server_.counts.bytes_sent += n;
                            // Does nothing while "drawn" is still to come. It matters when that
                            // answer was handled before this handler ran: send() was then held
                            // back by writing_.
                            if (!self->server_.stopping) self->send();
                        });
    }

    // A message the system has not taken, or the page not drawn, for long: the page is gone or
    // stalled; it costs no more.
    void close_if_stalled(std::chrono::steady_clock::time_point now) {
        // write_since_ is the start of the write and is not renewed when the write ends, so the 30
        // seconds cover the sending and the drawing together.
        if ((writing_ || drawing_) && now - write_since_ > STALLED_WRITE) close();
    }

    // message_ keeps its bytes after the write, so its size counts only while writing_ is set.
    std::size_t bytes_waiting() const { return writing_ ? message_.size() : 0; }

    // May run more than once: closing the socket ends the waiting read and write with an error,
    // and their handlers call close() again. The error codes are ignored and leave() acts only the
    // first time.
    void close() {
        beast::error_code ec;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ec);
        beast::get_lowest_layer(ws_).socket().close(ec);
        leave();
    }

private:
    void join() {
        joined_ = true;
        // Nothing is sent yet, as rects_ is empty; the next publish() fills it with the whole
        // picture and sends it.
        whole_ = true;
        ++server_.counts.sockets;
        entry_->sockets.insert(this);
        server_.all_sockets.insert(this);
    }

    // The page is gone: what it held is let go.
    void leave() {
        if (!joined_) return;
        // Cleared before the rest, so that a second call returns at once and send() does nothing
        // more for this page.
        joined_ = false;
        release_all();
        entry_->sockets.erase(this);
        server_.all_sockets.erase(this);
    }

    void read() {
        ws_.async_read(in_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) {
                // A message longer than the limit set in start() ends the read with this error, so
                // it closes the socket at once instead of counting towards BAD_MESSAGES_MAX.
                if (ec == websocket::error::message_too_big) ++self->server_.counts.bad_messages;
                return self->close();
            }
            const std::string text = beast::buffers_to_string(self->in_.data());
            // The buffer is emptied before the next read, which would otherwise append its message
            // to this one.
            self->in_.consume(self->in_.size());
            // Each message costs a token, good or bad, before it is parsed. Running out closes the
            // socket at once, while bad messages are borne up to 32 and the 33rd closes it.
            if (!self->take_token()) {
                ++self->server_.counts.refused_flood;
                return self->close();
            }
            if (!self->ws_.got_text() || !self->act(text)) {
                ++self->server_.counts.bad_messages;
                if (++self->bad_ > BAD_MESSAGES_MAX) return self->close();
            }
            // The next read starts only when this message has been acted on, so a page's input is
            // handled in the order it was sent.
            self->read();
        });
    }

    // The page's allowance of messages: a burst, refilled at a steady rate.
    bool take_token() {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - refilled_).count();
        refilled_ = now;
        // Half a second adds half of WEB_INPUT_PER_SECOND, and parts of a token are kept. The cap
        // means that a long silence earns no more than one burst.
        tokens_ = std::min<double>(WEB_INPUT_BURST, tokens_ + seconds * WEB_INPUT_PER_SECOND);
        if (tokens_ < 1) return false;
        tokens_ -= 1;
        return true;
    }

    // False only for a message that does not parse. One that has no effect, such as a press on an
    // empty place, still counts as good.
    bool act(const std::string& text) {
        const std::optional<client_input> in = parse_client_input(text);
        if (!in) return false;
        panel& host = server_.host;
        frame_source& source = entry_->source;
        switch (in->what) {
        case client_input::down: {
            // Title bars are tried first, since a sub-panel's bar lies above the gauges. A press
            // taken here does not reach the gauge below.
            if (source.press_frame(in->x, in->y)) {
                server_.frame_holder = this;
                break;
            }
            const screen_point at = source.locate(in->x, in->y);
            if (at.gauge == nullptr || at.hit.child == nullptr) break;
            host.mouse_down(*at.gauge, at.gauge_x, at.gauge_y);
            // The panel decides whether the press is held. If it is not, this page holds nothing
            // and its later moves are ignored.
            held_ = host.mouse_held() ? at.gauge : nullptr;
            if (held_ != nullptr) server_.mouse_holder = this;
            break;
        }
        case client_input::move:
            if (server_.frame_holder == this) {
                source.drag_frame(in->x, in->y);
            } else if (server_.mouse_holder == this && held_ != nullptr && host.mouse_held()) {
                // Reckoned in the pixels of the gauge that was pressed, not of the one now under
                // the pointer, so a drag goes on past the gauge's edge.
                const platform::point p = source.to_gauge(*held_, in->x, in->y);
                host.mouse_move(p.x, p.y);
            }
            break;
        case client_input::up:
            release_mouse();
            break;
        case client_input::wheel: {
            // The wheel is ignored while this page drags a control or a sub-panel.
            if (server_.mouse_holder == this || server_.frame_holder == this) break;
            const screen_point at = source.locate(in->x, in->y);
            if (at.gauge != nullptr)
                wheel_knob(host, *at.gauge, at.gauge_x, at.gauge_y, in->notches);
            break;
        }
        case client_input::key_down:
            // Set before the key press, so that whatever handles the key finds Shift and Ctrl as
            // the page reported them. The two keys themselves are only modifiers and do not enter
            // keys_.
            platform::key_set_modifiers(in->shift, in->ctrl);
            if (in->key == platform::KEY_SHIFT || in->key == platform::KEY_CONTROL) break;
            platform::key_press(in->key);
            // Remembered so that the key can be released if the page goes away. A repeated key
            // down adds nothing to the set.
            keys_.insert(in->key);
            // Shift+N opens or closes window N of the whole panel, as in the panel's window.
            if (in->shift && !in->ctrl && in->key >= '1' && in->key <= '9') {
                // The held control may lie in the window about to close, so it is let go first.
                // The digits' key codes are their characters, and windows count from 0: Shift+3
                // gives '3' - '1' = 2.
                release_mouse();
                source.toggle_window(in->key - '1');
            }
            break;
        case client_input::key_up:
            if (in->key == platform::KEY_SHIFT || in->key == platform::KEY_CONTROL) {
                platform::key_set_modifiers(false, false);
                break;
            }
            // Only a key this page pressed is released, so a stray "keyup" changes nothing.
            if (keys_.erase(in->key) > 0) platform::key_release(in->key);
            break;
        case client_input::release:
            release_all();
            break;
        case client_input::drawn:
            drawing_ = false;
            // What changed while the page was drawing goes out now, without waiting for the next
            // frame.
            send();
            break;
        }
        return true;
    }

    void release_mouse() {
        // Lets go only of what this page holds; a sub-panel or control held by another page stays
        // held.
        if (server_.frame_holder == this) {
            server_.frame_holder = nullptr;
            entry_->source.release_frame();
        }
        if (server_.mouse_holder != this) return;
        server_.mouse_holder = nullptr;
        held_ = nullptr;
        server_.host.mouse_up();
    }

    void release_all() {
        // Run when the page loses the focus and when it leaves, so that no key or press of its own
        // stays down on the panel.
        release_mouse();
        for (int key : keys_)
            platform::key_release(key);
        if (!keys_.empty()) platform::key_set_modifiers(false, false);
        keys_.clear();
    }

    web_server::impl& server_;
    websocket::stream<beast::tcp_stream> ws_;
    http::request<http::empty_body> request_; // the upgrade, until it is answered
    std::shared_ptr<connection_slot> slot_;
    web_server::impl::source_entry* entry_;
    beast::flat_buffer in_;
    // The write reads straight from this string, so it must not change until writing_ is cleared.
    std::string message_;
    std::vector<platform::rect> rects_; // changed since the page was last sent
    bool whole_ = false;                // the next message is the whole picture
    bool writing_ = false, joined_ = false;
    bool drawing_ = false; // the page has not said it drew the last message
    std::chrono::steady_clock::time_point write_since_;
    double tokens_;
    std::chrono::steady_clock::time_point refilled_;
    int bad_ = 0;
    // Set while mouse_holder is this session; moves are turned into this gauge's pixels.
    gauge_instance* held_ = nullptr;
    std::set<int> keys_;
};

// One HTTP connection: requests read one after another, each answered, until it closes or asks
// for a WebSocket.
class http_session : public std::enable_shared_from_this<http_session> {
public:
    http_session(web_server::impl& server, tcp::socket socket,
                 std::shared_ptr<connection_slot> slot)
        : server_(server), stream_(std::move(socket)), buffer_(WEB_HEADER_MAX + 1024),
          slot_(std::move(slot)) {}

    void read() {
        // A parser reads one message only, so each request on the connection gets a new one. Bytes
        // already read beyond the last request stay in buffer_ and are used first.
        parser_.emplace();
        parser_->header_limit(WEB_HEADER_MAX);
        parser_->body_limit(0);
        // The time covers the wait for the next request too, so an idle connection is closed after
        // it.
        stream_.expires_after(REQUEST_TIMEOUT);
        http::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) {
                if (ec == http::error::header_limit || ec == http::error::buffer_overflow) {
                    ++self->server_.counts.refused_size;
                    // The rest of the request is still unread and would be taken for the start of
                    // the next one, so the connection is not kept after this answer.
                    return self->answer(http::status::request_header_fields_too_large,
                                        "header too large\n", false);
                }
                if (ec == http::error::body_limit || ec == http::error::unexpected_body) {
                    ++self->server_.counts.refused_size;
                    return self->answer(http::status::payload_too_large, "no body is read here\n",
                                        false);
                }
                if (ec) return self->close();
                self->handle(self->parser_->release());
            });
    }

private:
    // The checks run in a fixed order: method, host, path, token and only then what is asked for.
    // A request without the token thus learns nothing about the gauges or files.
    void handle(http::request<http::empty_body> request) {
        ++server_.counts.requests;
        web_counts& counts = server_.counts;
        const std::string host(request[http::field::host]);
        if (request.method() != http::verb::get) {
            ++counts.refused_method;
            return answer(http::status::method_not_allowed, "only GET\n", false);
        }
        // A page of another site reaching this server through a name of its own names it as the
        // Host; a server without a token answers only to the machine's own names.
        if (server_.options.token.empty() && !loopback_host(host)) {
            ++counts.refused_host;
            return answer(http::status::forbidden, "forbidden\n", false);
        }
        const request_route route =
            route_of(std::string_view(request.target().data(), request.target().size()));
        if (route.what == request_route::bad_path) {
            ++counts.refused_path;
            return answer(http::status::bad_request, "bad path\n", false);
        }
        bool token_in_query = false;
        if (!server_.options.token.empty()) {
            const std::string cookie = cookie_token(std::string(request[http::field::cookie]));
            // The token may come in the address or in the cookie. When it comes in the address, a
            // page or file answer sets the cookie, so later requests need not repeat it.
            token_in_query = same_token(route.token, server_.options.token);
            if (!token_in_query && !same_token(cookie, server_.options.token)) {
                ++counts.refused_token;
                return answer(http::status::forbidden,
                              "forbidden: open the address the panel printed, with its token\n",
                              false);
            }
        }
        std::string source;
        switch (route.what) {
        case request_route::panel_page:
            break;
        case request_route::display_page:
            if (!server_.gauge_exists(route.name)) {
                ++counts.not_found;
                return answer(http::status::not_found,
                              "no gauge " + route.name +
                                  " on this panel; it has: " + server_.gauge_names() + "\n",
                              request.keep_alive());
            }
            source = route.name;
            break;
        case request_route::page_file: {
            // Looked up in the map read at the start, never on the disk, so a path cannot lead out
            // of the page's folder.
            auto file = server_.files.find(route.name);
            if (file == server_.files.end()) {
                ++counts.not_found;
                return answer(http::status::not_found, "not found\n", request.keep_alive());
            }
            return answer(http::status::ok, file->second.body, request.keep_alive(),
                          file->second.type, token_in_query);
        }
        default:
            ++counts.not_found;
            return answer(http::status::not_found, "not found\n", request.keep_alive());
        }
        // Only the panel's page and a gauge's page get here, so the same path gives the page or,
        // with an upgrade, its WebSocket. source is empty for the whole panel.
        if (websocket::is_upgrade(request)) {
            // Browsers let a page of any site open a WebSocket to any server and only name that
            // site in Origin, so the server must compare it itself.
            if (!same_origin(std::string(request[http::field::origin]), host)) {
                ++counts.refused_host;
                return answer(http::status::forbidden, "forbidden\n", false);
            }
            // The WebSocket has timeouts of its own, set in start(); the one left from reading the
            // request would cut a long-lived connection.
            stream_.expires_never();
            // The socket moves to the new session. This one starts nothing more and goes when its
            // handler returns.
            auto socket = std::make_shared<socket_session>(server_, stream_.release_socket(), slot_,
                                                           server_.source(source));
            socket->start(std::move(request));
            return;
        }
        const page_file& page = server_.files.at("index.html");
        answer(http::status::ok, page.body, request.keep_alive(), page.type, token_in_query);
    }

    void answer(http::status status, std::string body, bool keep_alive,
                const std::string& type = "text/plain", bool set_cookie = false) {
        // The write only refers to the response, so the handler holds it until the write is done.
        auto response = std::make_shared<http::response<http::string_body>>(status, 11);
        response->set(http::field::server, "a320-panel");
        response->set(http::field::content_type, type);
        response->set(http::field::cache_control, "no-store");
        response->set("X-Content-Type-Options", "nosniff");
        response->set("Content-Security-Policy",
                      "default-src 'self'; connect-src 'self'; img-src 'self' blob:");
        if (set_cookie)
            response->set(http::field::set_cookie, std::string(TOKEN_COOKIE) + "=" +
                                                       server_.options.token +
                                                       "; Path=/; HttpOnly; SameSite=Strict");
        response->keep_alive(keep_alive);
        response->body() = std::move(body);
        response->prepare_payload();
        stream_.expires_after(REQUEST_TIMEOUT);
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response](beast::error_code ec, std::size_t) {
                              // The next request is read only after this answer is out, so answers
                              // keep the order of the requests.
                              if (ec || !response->keep_alive()) return self->close();
                              self->read();
                          });
    }

    void close() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
        stream_.close();
    }

    web_server::impl& server_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::empty_body>> parser_;
    std::shared_ptr<connection_slot> slot_;
};

void web_server::impl::accept() {
    // One accept waits at a time and starts the next when it ends, after a failure too. It holds a
    // plain this, which is sound because ~impl destroys the io_context and its handlers first.
    acceptor->async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (stopping) return;
        if (!ec) {
            // Past the limit a connection is closed without an answer. WebSockets count as well,
            // since they keep the slot of the request they came from.
            if (*connections >= options.max_connections) {
                ++counts.refused_connections;
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                // A picture's last bytes go out at once, not held back until the page's
                // acknowledgement of the ones before (Nagle's rule would wait up to 40 ms).
                beast::error_code ignored;
                socket.set_option(tcp::no_delay(true), ignored);
                auto slot = std::make_shared<connection_slot>(connections);
                std::make_shared<http_session>(*this, std::move(socket), std::move(slot))->read();
            }
        }
        accept();
    });
}

web_server::web_server(panel& host, panel_layout& layout, const web_options& options)
    : impl_(std::make_unique<impl>(host, layout, options)) {
    // Read before the port is opened, so a missing page stops the start before anyone can connect.
    impl_->files = read_page_folder(options.page_folder);
    beast::error_code ec;
    const net::ip::address address = net::ip::make_address(options.address, ec);
    if (ec) throw std::runtime_error("'" + options.address + "' is not an IP address");
    const tcp::endpoint endpoint(address, options.port);
    tcp::acceptor& acceptor = *impl_->acceptor;
    // Each step runs only if the one before it worked, so ec holds the first failure for the
    // message below.
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec)
        throw std::runtime_error("cannot listen on " + options.address + " port " +
                                 std::to_string(options.port) + ": " + ec.message());
    // Only queues the first accept; connections are taken once serve_for() runs.
    impl_->accept();
}

web_server::~web_server() {
    impl& s = *impl_;
    // Before the sockets are closed, so that handlers and destructors that run later see it.
    s.stopping = true;
    beast::error_code ec;
    s.acceptor->close(ec);
    // A copy, since close() takes each socket out of all_sockets during the loop.
    for (socket_session* socket :
         std::vector<socket_session*>(s.all_sockets.begin(), s.all_sockets.end()))
        socket->close();
    if (s.mouse_holder != nullptr) s.host.mouse_up();
}

unsigned short web_server::port() const {
    // Asked of the socket rather than the options: with port 0 the system picks one, and this
    // gives the port it picked.
    return impl_->acceptor->local_endpoint().port();
}

std::string web_server::url() const {
    const net::ip::address address = impl_->acceptor->local_endpoint().address();
    // An IPv6 address has colons of its own, so brackets keep it apart from the port.
    std::string host = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
    std::string url = "http://" + host + ":" + std::to_string(port()) + "/";
    if (!impl_->options.token.empty()) url += "?token=" + impl_->options.token;
    return url;
}

void web_server::serve_for(std::chrono::steady_clock::duration time) {
    // A context that has run out of work or been stopped stays stopped, and would return at once
    // without this.
    impl_->io->restart();
    if (time <= std::chrono::steady_clock::duration::zero())
        impl_->io->poll(); // what is ready, however little time
    else
        impl_->io->run_for(time);
}

void web_server::publish() {
    impl& s = *impl_;
    ++s.frame;
    s.frame_ms = wall_ms();
    std::vector<platform::rect> changed;
    const auto now = std::chrono::steady_clock::now();
    for (auto& [name, entry] : s.sources) {
        // A picture nobody shows is not taken, which saves composing it. A page that joins later
        // loses nothing, as its first message is the whole picture.
        if (entry->sockets.empty()) continue;
        const image& picture = entry->source.take(&changed);
        // A copy, since closing a stalled socket takes it out of the set. The session itself lives
        // on through the loop: its waiting read holds it until serve_for() runs that handler.
        const std::vector<socket_session*> sockets(entry->sockets.begin(), entry->sockets.end());
        for (socket_session* socket : sockets) {
            socket->close_if_stalled(now);
            // Added even when the page cannot be sent to yet, so no change is lost while it is
            // busy. For a socket just closed, send() does nothing.
            socket->changed(changed, picture.width, picture.height);
            socket->send();
        }
    }
}

const web_counts& web_server::counts() const {
    return impl_->counts;
}
// Plain HTTP connections and WebSockets together; sockets() gives only those whose handshake is
// done.
std::size_t web_server::connections() const {
    return *impl_->connections;
}
std::size_t web_server::sockets() const {
    return impl_->all_sockets.size();
}

std::size_t web_server::bytes_waiting() const {
    std::size_t bytes = 0;
    for (socket_session* socket : impl_->all_sockets)
        bytes += socket->bytes_waiting();
    return bytes;
}

} // namespace host
