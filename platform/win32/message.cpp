// Message boxes: MessageBoxA, unless the host of the process has asked to receive them.
#include "platform/message.h"

#include "process.h"

#include <windows.h>

namespace platform {

namespace {
message_sink& sink() {
    static message_sink kept;
    return kept;
}
} // namespace

bool local_message_box(const char* text, const char* caption, unsigned flags) {
    if (!sink()) return false;
    sink()(text ? text : "", caption ? caption : "", flags);
    return true;
}

int message_box(const char* text, const char* caption, unsigned flags) {
    const process_state* host = host_process();
    if (host ? host->message_box(text, caption, flags) : local_message_box(text, caption, flags))
        return IDOK;
    return MessageBoxA(nullptr, text, caption, flags);
}

void message_set_sink(message_sink receiver) {
    sink() = std::move(receiver);
}

} // namespace platform
