// The web page's input messages as the server reads them: any bytes as one message. What it
// reads must be within the limits the server relies on.
#include "web/client_input.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto in = host::parse_client_input(text);
    if (!in) return 0;
    const bool within = in->x >= 0 && in->x <= host::CLIENT_COORDINATE_MAX && in->y >= 0 &&
                        in->y <= host::CLIENT_COORDINATE_MAX &&
                        in->notches >= -host::CLIENT_NOTCHES_MAX &&
                        in->notches <= host::CLIENT_NOTCHES_MAX && in->key >= 0 && in->key <= 254 &&
                        size <= host::CLIENT_MESSAGE_MAX;
    if (!within) std::abort();
    return 0;
}
