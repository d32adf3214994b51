// Who may see the panel and what a request asks for: the random token of a server that listens
// beyond the machine, and the request targets the pages use (nothing else is served).
//
//   /                      the page of the whole panel
//   /display/NAME          the page of one gauge alone (NAME: its module, crt_pfd)
//   /page/FILE             a file of the page's own folder (FILE: letters, digits, '_', '-', one
//   '.') ?token=HEX             the token, on any of them; the page's later requests carry it as a
//   cookie
#pragma once

#include <string>
#include <string_view>

namespace host {

// 128 random bits from the operating system as 32 hexadecimal digits; throws when it has none.
std::string random_token();
// Whether two texts are equal, in a time that depends on their lengths only.
bool same_token(std::string_view a, std::string_view b);

struct request_route {
    enum kind { panel_page, display_page, page_file, not_found, bad_path } what = not_found;
    std::string name;  // display_page: the gauge; page_file: the file
    std::string token; // the token the query gives, "" for none
};

constexpr std::size_t ROUTE_NAME_MAX = 64;

// What a request target asks for. bad_path for one that could reach outside the page's folder or
// is not plain (a "..", a '%', a '\\', an empty or dot-led name, a character beyond
// [A-Za-z0-9_./-]).
request_route route_of(std::string_view target);
// The token of a Cookie header ("panel_token=HEX"), "" for none.
std::string cookie_token(std::string_view cookie);
constexpr const char* TOKEN_COOKIE = "panel_token";

// Whether a Host header names this machine's loopback (127.0.0.1, localhost, [::1], with or
// without a port): a page of another site that a name of its own led here names itself.
bool loopback_host(std::string_view host);
// Whether an Origin header (absent: "") may open a WebSocket: none, or this server's own page.
bool same_origin(std::string_view origin, std::string_view host);

} // namespace host
