#include "platform/message.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {
std::mutex sink_lock;
message_sink& sink() {
    static message_sink current;
    return current;
}
} // namespace

int message_box(const char* text, const char* caption, unsigned flags) {
    std::string body = text ? text : "";
    std::string title = caption ? caption : "";
    message_sink target;
    {
        std::lock_guard guard(sink_lock);
        target = sink();
    }
    if (target)
        target(body, title, flags);
    else
        std::fprintf(stderr, "[%s] %s\n", title.c_str(), body.c_str());
    return 1;
}

void message_set_sink(message_sink new_sink) {
    std::lock_guard guard(sink_lock);
    sink() = std::move(new_sink);
}

} // namespace platform
