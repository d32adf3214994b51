// The web server's readers of a request: any bytes as the target, the Cookie header, the Host
// header and the Origin header. A page file or a display it names must be a plain name that
// cannot leave the page's folder.
#include "web/access.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const host::request_route route = host::route_of(text);
    if (route.what == host::request_route::page_file ||
        route.what == host::request_route::display_page) {
        const std::string& name = route.name;
        if (name.empty() || name[0] == '.' || name.find("..") != std::string::npos ||
            name.find('/') != std::string::npos || name.size() > host::ROUTE_NAME_MAX)
            std::abort();
    }
    if (route.token.find_first_not_of("0123456789abcdef") != std::string::npos) std::abort();
    const std::string token = host::cookie_token(text);
    if (token.find_first_not_of("0123456789abcdef") != std::string::npos) std::abort();
    host::loopback_host(text);
    const std::size_t half = size / 2;
    host::same_origin(text.substr(0, half), text.substr(half));
    host::same_token(text.substr(0, half), text.substr(half, half));
    return 0;
}
