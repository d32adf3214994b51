/*
 * Makes and compares access tokens and sorts request targets and headers by strict allow rules. A
 * token comes from random_token(); one sent back is pulled from the query by route_of() or from
 * the cookie by cookie_token(), both through value_of(), and same_token() compares it. The
 * functions only report: the caller has to act on the route, the token and the header checks. They
 * share no state.
 */
#include "access.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace host {
namespace {

bool plain_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// A name of letters, digits, '_' and '-', with at most `dots` dots, not led by one.
bool plain_name(std::string_view name, int dots) {
    if (name.empty() || name.size() > ROUTE_NAME_MAX || name[0] == '.') return false;
    for (char c : name) {
        // Each dot uses up one of the allowed `dots`; the next falls through to the character
        // check, which refuses it. With one allowed, "app.js" passes and "a.b.c" does not.
        if (c == '.' && dots-- > 0) continue;
        if (!plain_name_char(c)) return false;
    }
    return true;
}

bool hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// The value of `key=` in a list of `key=value` items split by `separator` (blanks after it
// allowed).
std::string value_of(std::string_view list, std::string_view key, char separator) {
    while (!list.empty()) {
        const std::size_t end = list.find(separator);
        std::string_view item = list.substr(0, end);
        while (!item.empty() && item[0] == ' ')
            item.remove_prefix(1);
        // The '=' must follow the key directly, so "tokens=1" does not match "token"; the size
        // check keeps that index inside the item.
        if (item.size() > key.size() && item.substr(0, key.size()) == key &&
            item[key.size()] == '=') {
            std::string_view value = item.substr(key.size() + 1);
            for (char c : value)
                if (!hex_digit(c)) return {};
            return std::string(value.substr(0, 64));
        }
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return {};
}

} // namespace

std::string random_token() {
    unsigned char bytes[16];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        // A signal may interrupt the call, and it may return fewer bytes than asked for, so the
        // loop goes on until all 16 are there.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("no random numbers from the system (getrandom)");
        got += static_cast<std::size_t>(n);
    }
    static const char DIGITS[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        // The high half comes first: 0xA7 becomes "a7".
        token += DIGITS[b >> 4];
        token += DIGITS[b & 15];
    }
    return token;
}

bool same_token(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Differences are gathered over the full length instead of stopping at the first; volatile
    // keeps the compiler from cutting the loop short.
    volatile unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference = difference | static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

request_route route_of(std::string_view target) {
    request_route route;
    const std::size_t query = target.find('?');
    std::string_view path = target.substr(0, query);
    if (query != std::string_view::npos)
        route.token = value_of(target.substr(query + 1), "token", '&');
    if (path.empty() || path[0] != '/' || path.find("..") != std::string_view::npos) {
        route.what = request_route::bad_path;
        return route;
    }
    // Nothing is percent-decoded; a '%' is refused outright, so an encoded dot or slash cannot
    // slip past these checks.
    for (char c : path)
        if (!plain_name_char(c) && c != '/' && c != '.') {
            route.what = request_route::bad_path;
            return route;
        }
    auto named = [&](std::string_view prefix, request_route::kind what, int dots) {
        if (path.substr(0, prefix.size()) != prefix) return false;
        const std::string_view name = path.substr(prefix.size());
        // A matching prefix settles the route even when the name is bad: "/page/" and "/page/a/b"
        // are bad_path, not not_found.
        route.what = plain_name(name, dots) ? what : request_route::bad_path;
        if (route.what == what) route.name = std::string(name);
        return true;
    };
    if (path == "/")
        route.what = request_route::panel_page;
    else if (!named("/display/", request_route::display_page, 0) &&
             !named("/page/", request_route::page_file, 1))
        route.what = request_route::not_found;
    return route;
}

std::string cookie_token(std::string_view cookie) {
    return value_of(cookie, TOKEN_COOKIE, ';');
}

bool loopback_host(std::string_view host) {
    for (std::string_view name : {"127.0.0.1", "localhost", "[::1]"}) {
        if (host.substr(0, name.size()) != name) continue;
        std::string_view port = host.substr(name.size());
        if (port.empty()) return true;
        // The rest must be a colon and one to five digits, so "localhost:8080" passes while
        // "localhost.example" does not.
        if (port[0] != ':' || port.size() < 2 || port.size() > 6) continue;
        bool digits = true;
        for (char c : port.substr(1))
            digits = digits && c >= '0' && c <= '9';
        if (digits) return true;
    }
    return false;
}

bool same_origin(std::string_view origin, std::string_view host) {
    if (origin.empty()) return true;
    const std::string_view scheme = "http://";
    // The size is compared first, as substr would throw on an origin shorter than the scheme; the
    // rest must equal the Host text exactly, port included.
    return origin.size() == scheme.size() + host.size() &&
           origin.substr(0, scheme.size()) == scheme && origin.substr(scheme.size()) == host;
}

} // namespace host
