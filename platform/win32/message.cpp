// Message boxes: MessageBoxA, unless the host has asked to receive them.
#include "platform/message.h"

#include <windows.h>

namespace platform {

namespace {
message_sink& sink() {
    static message_sink kept;
    return kept;
}
} // namespace

int message_box(const char* text, const char* caption, unsigned flags) {
    if (sink()) {
        sink()(text ? text : "", caption ? caption : "", flags);
        return IDOK;
    }
    return MessageBoxA(nullptr, text, caption, flags);
}

void message_set_sink(message_sink receiver) { sink() = std::move(receiver); }

} // namespace platform
